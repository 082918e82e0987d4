#include "selfplay_match.h"

#include <string>

#include "console/console.h"
#include "console/virtual/virtual_backend.h"
#include "match/match.h"
#include "model/field.h"
#include "model/program.h"

namespace stip::bench {
namespace {

// Ends a match whose computer player broke a promise; the match could not go on soundly.
struct MatchAborted {};

std::string Pos(const BoardPos& p) {
  return "(" + std::to_string(p.row) + ", " + std::to_string(p.col) + ")";
}

}  // namespace

SelfPlayResult PlaySelfMatch(int level1, int level2, double seed) {
  SelfPlayResult result;
  VirtualBackend backend;
  Console console(backend);
  Program p(console);
  GameState& s = p.state;
  console.SeedRandom(seed);
  s.PlayerName = {"", kComputerName, kComputerName};
  // The game has one level for both players; the tool sets it before every turn to the
  // level of the player whose turn it is. Player 1 begins.
  const int level_of[3] = {0, level1, level2};
  s.Level = level1;

  int fault_count = 0;
  const auto fail = [&](const std::string& what) {
    if (++fault_count <= 10) {
      result.faults.push_back("move " + std::to_string(result.moves + 1) + ": " + what);
    }
  };
  BoardGrid before_choice{};
  int mover = 0;
  int closed_before = 0;

  p.hooks.computer_chose = [&] {
    const int faults_before = fault_count;
    if (s.Board != before_choice) fail("the computer player changed the field");
    const BoardPos m = s.ComputerMove;
    if (!IsLineSlot(m.row, m.col) || s.Board[m.row][m.col] != 0) {
      fail("chose " + Pos(m) + ", which is no empty line slot");
    }
    if (s.Level != level_of[s.CurrentPlayer]) fail("played at the other player's level");
    if (fault_count != faults_before) throw MatchAborted{};
    mover = s.CurrentPlayer;
  };
  p.hooks.line_scored = [&] {
    ++result.moves;
    const BoardPos cursor{s.CursorRow, s.CursorCol};
    if (cursor != s.ComputerMove) {
      fail("placed " + Pos(cursor) + " instead of the chosen " + Pos(s.ComputerMove));
    }
    if (!CellsWellFormed(s.Board)) fail("field cells out of form");
    if (CountDrawnLines(s.Board) != result.moves) fail("lines drawn differ from lines placed");
    const int closed = CountClosedBoxes(s.Board);
    if (closed != s.Score[1] + s.Score[2]) fail("scores do not add up to the closed boxes");
    const int next = closed > closed_before ? mover : 3 - mover;
    if (s.CurrentPlayer != next) fail("turn rule: player " + std::to_string(s.CurrentPlayer));
    closed_before = closed;
    before_choice = s.Board;
    s.Level = level_of[s.CurrentPlayer];
  };

  // Released at the winner line, the first time the program waits for a key.
  backend.Press(keys::Escape);
  try {
    PlayMatch(p);
  } catch (const MatchAborted&) {
    return result;
  } catch (const ScriptEnded&) {
    fail("the match did not end at Escape");
  } catch (const Fault& f) {
    fail("fault " + std::to_string(f.code) + " at line " + std::to_string(f.place));
  }
  if (result.moves != kLineSlots) {
    result.faults.push_back("the match ended after " + std::to_string(result.moves) + " lines");
  }
  if (s.Score[1] + s.Score[2] != kBoxes) result.faults.push_back("final scores do not add to 91");
  result.score[1] = s.Score[1];
  result.score[2] = s.Score[2];
  return result;
}

}  // namespace stip::bench
