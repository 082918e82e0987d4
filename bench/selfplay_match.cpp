#include "selfplay_match.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "computer/computer.h"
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
  backend.SetListener(false);  // as on the terminal: no screen reader takes the sentences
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
    const BoardPos m = s.ComputerMove;
    if (!IsLineSlot(m.row, m.col) || s.Board[m.row][m.col] != 0) {
      fail("chose " + Pos(m) + ", which is no empty line slot");
    }
    if (s.Level != level_of[s.CurrentPlayer]) fail("played at the other player's level");
    if (fault_count != faults_before) throw MatchAborted{};
    mover = s.CurrentPlayer;
  };
  // Checked move by move against the field before it: exactly the chosen slot drawn, and the
  // boxes closed by it added; the whole field is counted again at the end.
  p.hooks.line_scored = [&] {
    ++result.moves;
    const BoardPos cursor{s.CursorRow, s.CursorCol};
    if (cursor != s.ComputerMove) {
      fail("placed " + Pos(cursor) + " instead of the chosen " + Pos(s.ComputerMove));
    }
    // The field before, with the line: cells compared around the one that changed.
    using CellT = std::remove_reference_t<decltype(s.Board[0][0])>;
    const CellT* now = &s.Board[0][0];
    const CellT* was = &before_choice[0][0];
    const auto at = static_cast<std::size_t>(&s.Board[cursor.row][cursor.col] - now);
    const std::size_t cells = sizeof(BoardGrid) / sizeof(CellT);
    if (!IsLineSlot(cursor.row, cursor.col) || now[at] != 1 || was[at] != 0 ||
        std::memcmp(now, was, at * sizeof(CellT)) != 0 ||
        std::memcmp(now + at + 1, was + at + 1, (cells - at - 1) * sizeof(CellT)) != 0) {
      fail("the computer player or the match changed the field");
    }
    int closed = closed_before;
    const SlotBoxes boxes = BoxesOf(cursor.row, cursor.col);
    for (const BoardPos& box : {boxes.first, boxes.second}) {
      if (InField(box.row, box.col) && BoxClosed(s.Board, box.row, box.col)) ++closed;
    }
    if (closed != s.Score[1] + s.Score[2]) fail("scores do not add up to the closed boxes");
    const int next = closed > closed_before ? mover : 3 - mover;
    if (s.CurrentPlayer != next) fail("turn rule: player " + std::to_string(s.CurrentPlayer));
    closed_before = closed;
    before_choice[cursor.row][cursor.col] = s.Board[cursor.row][cursor.col];
    if (fault_count > 0) before_choice = s.Board;
    s.Level = level_of[s.CurrentPlayer];
    backend.ClearTones();  // the tones are not looked at: the record stays small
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
  if (!CellsWellFormed(s.Board)) result.faults.push_back("field cells out of form");
  if (CountDrawnLines(s.Board) != result.moves) {
    result.faults.push_back("lines drawn differ from lines placed");
  }
  if (CountClosedBoxes(s.Board) != s.Score[1] + s.Score[2]) {
    result.faults.push_back("scores do not add up to the closed boxes");
  }
  if (result.moves != kLineSlots) {
    result.faults.push_back("the match ended after " + std::to_string(result.moves) + " lines");
  }
  if (s.Score[1] + s.Score[2] != kBoxes) result.faults.push_back("final scores do not add to 91");
  result.score[1] = s.Score[1];
  result.score[2] = s.Score[2];
  return result;
}

SelfPlayResult PlayBareMatch(int level1, int level2, double seed) {
  SelfPlayResult result;
  // The console's generator, seeded as Console::SeedRandom seeds it.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  std::mt19937_64 random(bits);
  const auto fraction = [&random] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
  BoardGrid board{};
  const int level_of[3] = {0, level1, level2};
  int player = 1;
  ComputerPlayer computer;  // kept for the match, as the match keeps its own
  for (int line = 0; line < kLineSlots; ++line) {
    const BoardPos m = computer.ChooseMove(board, level_of[player], fraction, {});
    if (m == kNoMove) break;
    board[m.row][m.col] = 1;
    ++result.moves;
    int closed = 0;
    for (const BoardPos& box : {BoxesOf(m.row, m.col).first, BoxesOf(m.row, m.col).second}) {
      if (InField(box.row, box.col) && BoxClosed(board, box.row, box.col)) ++closed;
    }
    result.score[player] += closed;
    if (closed == 0) player = 3 - player;
  }
  return result;
}

}  // namespace stip::bench
