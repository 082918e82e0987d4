// After every placed line: the closed boxes, the turn rule, and at the end the winner line.
#include <string>

#include "console/key_wait.h"
#include "match/board_screen.h"
#include "match/match.h"
#include "model/field.h"

namespace stip {

void WriteTurnLine(Program& p, const MatchState& m) {
  const int player = p.state.CurrentPlayer;
  p.SetColour(p.state.ColourScheme.Bar);
  p.console.MoveCursor(23, 4);
  p.console.WriteText("(" + std::to_string(player) + ") " + m.PaddedName[player] + "..: ");
}

void ScoreClosedBoxes(Program& p, MatchState& m) {
  GameState& s = p.state;
  m.BoxClosed = false;
  const SlotBoxes boxes = BoxesOf(s.CursorRow, s.CursorCol);
  for (const BoardPos& box : {boxes.first, boxes.second}) {
    if (!BoxClosed(s.Board, box.row, box.col)) continue;
    DrawOwnerMark(p, box.row, box.col, s.CurrentPlayer);
    m.BoxClosed = true;
    ++s.Score[s.CurrentPlayer];
  }
}

void ApplyTurnRule(Program& p, const MatchState& m) {
  GameState& s = p.state;
  if (!m.BoxClosed) {
    s.CurrentPlayer = s.CurrentPlayer == 1 ? 2 : 1;
  } else {
    DrawScore(p, s.CurrentPlayer);
  }
  p.SetColour(s.ColourScheme.Bar);
  p.console.MoveCursor(23, 4);
  p.console.WriteText(std::string(39, ' '));
}

void ShowWinner(Program& p, MatchState& m) {
  GameState& s = p.state;
  Console& con = p.console;
  m.Winner = s.Score[1] > s.Score[2] ? 1 : 2;
  p.SetColour(s.ColourScheme.Bar);
  con.MoveCursor(23, 4);
  con.WriteText("Winnaar:");
  con.WriteText(" (" + std::to_string(m.Winner) + ") ");
  con.WriteText(s.PlayerName[m.Winner]);
  con.SetColour(s.ColourScheme.Bar.fg + 16, s.ColourScheme.Bar.bg);
  con.WriteText(" (Druk op ESCAPE)");
  con.NewLine();
  m.KeyPressed = AwaitAcceptedKey(con, [](const Key& k) { return k == keys::Escape; });
}

}  // namespace stip
