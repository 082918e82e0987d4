#include "model/frame.h"

#include "console/cp437.h"

namespace stip {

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
