#include "shell/title.h"

#include <string>

#include "console/cp437.h"
#include "shell/error_handler.h"

namespace stip {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The title word in block letters, "#" for a shade block: five rows of 68 columns.
constexpr const char* kBanner[5] = {
    "###### ###### ## ##### ##### ###### ##    ##  ## ###### ##    ##### ",
    "##       ##   ## ## ## ## ## ##     ##    ##  ## ##     ##    ##  ##",
    "######   ##   ## ##### ##### ####   ##    ##  ## ####   ##    ##  ##",
    "    ##   ##   ## ##    ##    ##     ##     ####  ##     ##    ##  ##",
    "######   ##   ## ##    ##    ###### #####   ##   ###### ##### ##### ",
};

// The maker's notice at the foot of the title screen: 26 characters.
constexpr const char* kMakerNotice = "Stippelveld 1.0 - (c) 2026";

}  // namespace

void DrawScreenFrame(Program& p) {
  Console& con = p.console;
  const ColourSchemeT& cs = p.state.ColourScheme;
  con.SetColour(15, 0);
  con.ClearScreen();
  if (p.state.DisplayKind == DisplayKindT::Monochrome) {
    con.SetColour(15, 0);
  } else {
    p.SetColour(cs.Bar);
  }
  const std::string shade = Repeat("░"_cp, 79);
  const std::string three = Repeat("░"_cp, 3);
  const std::string rule = Repeat("═"_cp, 71);
  con.MoveCursor(1, 1);
  con.WriteText(shade);
  con.MoveCursor(2, 1);
  con.WriteText(three + "╔"_cp + rule + "╗"_cp + three);
  for (int row = 3; row <= 22; ++row) {
    con.MoveCursor(row, 1);
    con.WriteText(three + "║"_cp);
    con.MoveCursor(row, 76);
    con.WriteText("║"_cp + three);
  }
  con.MoveCursor(23, 1);
  con.WriteText(three + "╚"_cp + rule + "╝"_cp + three);
  con.MoveCursor(24, 1);
  con.WriteText(shade);
  p.SetColour(cs.Window);
  const std::string blanks(71, ' ');
  for (int row = 3; row <= 22; ++row) {
    con.MoveCursor(row, 5);
    con.WriteText(blanks);
  }
}

}  // namespace stip

namespace stip {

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
  p.console.SetColour(15, 0);
  p.console.MoveCursor(24, 27);
  p.console.WriteText(kMakerNotice);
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
  const std::string blanks(71, ' ');
  for (int row = 10; row <= 22; ++row) {
    con.MoveCursor(row, 5);
    con.WriteText(blanks);
  }
  con.MoveCursor(15, 31);
  con.WriteText("1. Stippelveld spelen");
  con.MoveCursor(16, 31);
  con.WriteText("2. Instrukties");
  con.MoveCursor(17, 31);
  con.WriteText("9. Einde programma");
  con.MoveCursor(20, 30);
  con.WriteText("Kies een mogelijkheid");
  if (s.UnshownFault) {
    // A step ended by a fault: its report stays on row 25 under the menu it returned to.
    const Fault fault = *s.UnshownFault;
    s.UnshownFault.reset();
    con.SetColour(7, 0);
    ErrorHandler(p, fault);
  }
  while (!con.PollKey().empty()) {
  }
  for (;;) {
    const Key key = con.PollKey();
    if (key.empty()) continue;
    if (key == Key::Char('1') || key == Key::Char('2') || key == Key::Char('9')) {
      s.MenuChoice = static_cast<std::int16_t>(key.code() - '0');
      return;
    }
    con.Beep();
  }
}

}  // namespace stip
