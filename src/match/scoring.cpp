// After every placed line: the closed boxes, the turn rule, and at the end the winner line.
#include <string>

#include "console/key_wait.h"
#include "match/board_screen.h"
#include "match/match.h"
#include "match/spoken.h"
#include "model/field.h"
#include "model/places.h"

namespace stip {

void WriteTurnLine(Program& p, const MatchState& m) {
  const int player = p.state.CurrentPlayer;
  p.SetColour(p.state.ColourScheme.Bar);
  p.console.MoveCursor(kTurnLinePos.row, kTurnLinePos.col);
  // "(1) " the name "..: ", put together in place: one a line placed.
  char text[64];
  std::size_t n = 0;
  for (const char c : {'(', static_cast<char>('0' + player), ')', ' '}) text[n++] = c;
  const std::string& name = m.PaddedName[player];
  // The bound keeps four bytes free for "..: ", so at most 64 - 4 - 4 = 56 characters of a name
  // are copied. An eight-character name makes 4 + 8 + 4 = 16 cells, columns 4 to 19, ending just
  // before the message at column 20.
  n += name.copy(text + n, sizeof text - n - 4);
  for (const char c : {'.', '.', ':', ' '}) text[n++] = c;
  p.console.WriteText(std::string_view(text, n));
}

// Needs the line already stored in Board and CurrentPlayer still the one who drew it, so it has to
// run before ApplyTurnRule.
bool ScoreClosedBoxes(Program& p) {
  GameState& s = p.state;
  bool closed = false;
  // One line can close two boxes, so both are tested. For the top edge slot (2, 3) they are (1,
  // 3), a margin cell that never counts as closed, and (3, 3).
  const SlotBoxes boxes = BoxesOf(s.CursorRow, s.CursorCol);
  for (const BoardPos& box : {boxes.first, boxes.second}) {
    if (!BoxClosed(s.Board, box.row, box.col)) continue;
    DrawOwnerMark(p, box.row, box.col, s.CurrentPlayer);
    closed = true;
    ++s.Score[s.CurrentPlayer];
  }
  return closed;
}

void ApplyTurnRule(Program& p, bool box_closed) {
  GameState& s = p.state;
  if (!box_closed) {
    s.CurrentPlayer = s.CurrentPlayer == 1 ? 2 : 1;
  } else {
    DrawScore(p, s.CurrentPlayer);
  }
  p.SetColour(s.ColourScheme.Bar);
  p.console.MoveCursor(kTurnLinePos.row, kTurnLinePos.col);
  // Built once and reused; its 39 blanks cover columns 4 to 42, the turn line and the message
  // after it.
  static const std::string kBlankStatus(kStatusAreaWidth, ' ');
  p.console.WriteText(kBlankStatus);
}

void ShowWinner(Program& p) {
  GameState& s = p.state;
  Console& con = p.console;
  // A full field cannot end level: 91 boxes is an odd number, so the closest result is 46 to 45.
  const int winner = s.Score[1] > s.Score[2] ? 1 : 2;
  p.SetColour(s.ColourScheme.Bar);
  con.MoveCursor(kTurnLinePos.row, kTurnLinePos.col);
  con.WriteText("Winnaar:");
  con.WriteText(" (" + std::to_string(winner) + ") ");
  con.WriteText(s.PlayerName[winner]);
  p.SetColour(Blinking(s.ColourScheme.Bar));
  con.WriteText(" (Druk op ESCAPE)");
  con.NewLine();
  SayWinner(p);
  // A click on the finished board is no answer and no refusal either.
  const auto escape_or_click = [](const Key& k) { return k == keys::Escape || k.is_click(); };
  // A click ends the wait without a beep and the loop simply waits again; only Escape gets out.
  while (AwaitAcceptedKey(con, escape_or_click).is_click()) {
  }
}

}  // namespace stip
