// The computer's turn as keys: a pause, the choice, the walk to the chosen line, Enter.
#include <functional>

#include "computer/computer.h"
#include "match/board_screen.h"
#include "match/match.h"
#include "match/spoken.h"
#include "model/places.h"

namespace stip {

void ChooseComputerMove(Program& p, MatchState& m) {
  GameState& s = p.state;
  // The search keeps the slot blinking; between two readings in the same clock tick the
  // blink step would do nothing, so it is taken only once the tick has moved on.
  double tick = -1;
  const std::function<void()> blink = [&p, &tick] {
    const double now = p.console.ClockSeconds();
    if (now == tick) return;
    tick = now;
    BlinkCursor(p);
  };
  BoardPos move;
  if (s.Level == kMasterLevel && p.settings.master_search &&
      CountDrawnLines(s.Board) < kLineSlots) {
    // The same one number ChooseMove would draw, handed to the search where it runs, which
    // starts from fresh tables at the first search of the match.
    const bool new_match = !m.SearchedElsewhere;
    m.SearchedElsewhere = true;
    move = p.settings.master_search(s.Board, p.console.RandomFraction(), blink, new_match);
  } else {
    move = m.Computer.ChooseMove(
        s.Board, s.Level, [&p] { return p.console.RandomFraction(); }, blink);
  }
  s.ComputerMove = move == kNoMove ? BoardPos{s.CursorRow, s.CursorCol} : move;
  if (p.hooks.computer_chose) p.hooks.computer_chose();
}

Key ComputerStep(Program& p, MatchState& m) {
  Console& con = p.console;
  Key key;
  if (!m.MoveChosen) {
    ++m.PauseCount;
    con.Wait(0.05);
    if (m.PauseCount >= 4) {
      ChooseComputerMove(p, m);
      m.MoveChosen = true;
      m.PauseCount = 0;
      p.SetColour(p.state.ColourScheme.Bar);
      con.MoveCursor(kStatusMessagePos.row, kStatusMessagePos.col);
      con.WriteText("Dit is mijn keuze !!!");
      SayComputerChose(p);
    }
  }
  if (m.MoveChosen) {
    key = NextComputerKey(p, m);
    con.Wait(0.075);
  }
  // Keys typed during the computer's turn are lost, except Escape: every key waiting now is
  // read, so that none is left over for the next human's turn.
  for (Key typed = con.PollKey(); !typed.empty(); typed = con.PollKey()) {
    if (typed == keys::Escape) key = keys::Escape;
  }
  return key;
}

Key NextComputerKey(Program& p, MatchState& m) {
  const int r = p.state.CursorRow;
  const int c = p.state.CursorCol;
  const int tr = p.state.ComputerMove.row;
  const int tc = p.state.ComputerMove.col;
  if (r % 2 == 0) {
    // On the bottom row Left and Right would run along the row; go up into the zig-zag.
    if (tc < c - 1) return r == kLastFieldRow ? keys::Up : keys::Left;
    if (tc > c) return r == kLastFieldRow ? keys::Up : keys::Right;
  } else {
    if (tc < c) return keys::Left;
    if (tc > c + 1) return keys::Right;
  }
  if (tr > r) return keys::Down;
  if (tr < r) return keys::Up;
  // On the target: rest four passes, then press Enter.
  ++m.PauseCount;
  p.console.Wait(0.05);
  if (m.PauseCount == 4) {
    m.MoveChosen = false;
    return keys::Enter;
  }
  return keys::None;
}

}  // namespace stip
