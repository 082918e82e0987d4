/*
 * Asks for the computer's strength when either name marks a computer player, and leaves the answer
 * in Level, or sets AbortFlag on Escape.
 */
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
  // An empty std::function throws when called, hence the test first. The answer is kept so that
  // the menu, the spoken text and the accepted keys agree.
  const bool master = p.settings.offer_master && p.settings.offer_master();
  if (master) {
    con.MoveCursor(17, 33);
    con.WriteText("3. Meester");
    con.NewLine();
  }
  con.MoveCursor(20, 31);
  con.WriteText("Kies het spelniveau");
  con.Say(master ? "1. Beginners. 2. Gevorderden. 3. Meester. Kies het spelniveau"
                 : "1. Beginners. 2. Gevorderden. Kies het spelniveau");

  DiscardTypedKeys(con);
  const Key key = AwaitAcceptedKey(con, [master](const Key& k) {
    return k == keys::Escape || k == Key::Char('1') || k == Key::Char('2') ||
           (master && k == Key::Char('3'));
  });
  // Level keeps its earlier value here.
  if (key == keys::Escape) {
    s.AbortFlag = 1;
    return;
  }
  // Only the offered digits get this far, so '2' - '0' gives level 2.
  s.Level = key.code() - '0';
}

}  // namespace stip
