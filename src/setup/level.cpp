#include <string>

#include "console/key_wait.h"
#include "model/frame.h"
#include "setup/setup.h"

namespace stip {

void ChooseLevel(Program& p) {
  Console& con = p.console;
  GameState& s = p.state;
  if (!IsComputer(s.PlayerName[1]) && !IsComputer(s.PlayerName[2])) return;

  p.SetColour(s.ColourScheme.Window);
  ClearWindowRows(p, 11, kWindowLastRow);
  con.MoveCursor(15, 33);
  con.WriteText("1. Beginners");
  con.NewLine();
  con.MoveCursor(16, 33);
  con.WriteText("2. Gevorderden");
  con.NewLine();
  con.MoveCursor(20, 31);
  con.WriteText("Kies het spelniveau");
  con.Say("1. Beginners. 2. Gevorderden. Kies het spelniveau");

  DiscardTypedKeys(con);
  const Key key = AwaitAcceptedKey(con, [](const Key& k) {
    return k == keys::Escape || k == Key::Char('1') || k == Key::Char('2');
  });
  if (key == keys::Escape) {
    s.AbortFlag = 1;
    return;
  }
  s.Level = key.code() - '0';
}

}  // namespace stip
