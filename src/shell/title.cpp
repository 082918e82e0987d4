#include "shell/title.h"

#include <string>

#include "console/cp437.h"
#include "console/key_wait.h"
#include "model/frame.h"
#include "shell/error_handler.h"

namespace stip {
namespace {

// The title word in block letters, "#" for a shade block: five rows of 68 columns.
constexpr const char* kBanner[5] = {
    "###### ###### ## ##### ##### ###### ##    ##  ## ###### ##    ##### ",
    "##       ##   ## ## ## ## ## ##     ##    ##  ## ##     ##    ##  ##",
    "######   ##   ## ##### ##### ####   ##    ##  ## ####   ##    ##  ##",
    "    ##   ##   ## ##    ##    ##     ##     ####  ##     ##    ##  ##",
    "######   ##   ## ##    ##    ###### #####   ##   ###### ##### ##### ",
};

// The maker's notice at the foot of the title screen: 26 characters.
constexpr const char* kTitleScreenNotice = "Stippelveld 1.0 - (c) 2026";

}  // namespace

void DrawBanner(Program& p) {
  Console& con = p.console;
  p.SetColour(p.state.ColourScheme.Window);
  const std::string block = "▓"_cp;
  for (int i = 0; i < 5; ++i) {
    std::string line = kBanner[i];
    for (char& ch : line) ch = ch == '#' ? block[0] : ' ';
    con.MoveCursor(5 + i, 6);
    con.WriteText(line);
  }
}

void DrawMakerNotice(Program& p) {
  p.console.SetColour(kWhite, kBlack);
  p.console.MoveCursor(24, 27);
  p.console.WriteText(kTitleScreenNotice);
}

void ShowTitleScreen(Program& p) {
  DrawScreenFrame(p);
  DrawBanner(p);
  DrawMakerNotice(p);
}

void MainMenu(Program& p) {
  Console& con = p.console;
  GameState& s = p.state;
  ShowTitleScreen(p);
  p.SetColour(s.ColourScheme.Window);
  ClearWindowRows(p, 10, kWindowLastRow);
  con.MoveCursor(15, 31);
  con.WriteText("1. Stippelveld spelen");
  con.MoveCursor(16, 31);
  con.WriteText("2. Instrukties");
  con.MoveCursor(17, 31);
  con.WriteText("9. Einde programma");
  con.MoveCursor(20, 30);
  con.WriteText("Kies een mogelijkheid");
  con.Say(
      "Stippelveld. 1. Stippelveld spelen. 2. Instrukties. 9. Einde programma. "
      "Kies een mogelijkheid");
  if (s.UnshownFault) {
    // A step ended by a fault: its report stays on row 25 under the menu it returned to.
    const Fault fault = *s.UnshownFault;
    s.UnshownFault.reset();
    con.SetColour(kLightGrey, kBlack);
    ErrorHandler(p, fault);
  }
  DiscardTypedKeys(con);
  const Key key = AwaitAcceptedKey(con, [](const Key& k) {
    return k == Key::Char('1') || k == Key::Char('2') || k == Key::Char('9');
  });
  s.MenuChoice = static_cast<std::int16_t>(key.code() - '0');
}

}  // namespace stip
