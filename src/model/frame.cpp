/*
 * Paints the border row by row as text and then blanks the inside through ClearWindowRows, which
 * also serves alone when a screen replaces only part of the window.
 */
#include "model/frame.h"

#include "console/cp437.h"

namespace stip {

void DrawScreenFrame(Program& p) {
  Console& con = p.console;
  const ColourSchemeT& cs = p.state.ColourScheme;
  con.SetColour(kWhite, kBlack);
  con.ClearScreen();
  // The monochrome Bar pair is black on light grey, so the border takes white on black there
  // instead.
  if (p.state.DisplayKind == DisplayKindT::Monochrome) {
    con.SetColour(kWhite, kBlack);
  } else {
    p.SetColour(cs.Bar);
  }
  const std::string shade = Repeat("░"_cp, 79);
  const std::string three = Repeat("░"_cp, 3);
  const std::string rule = Repeat("═"_cp, kWindowWidth);
  con.MoveCursor(1, 1);
  con.WriteText(shade);
  con.MoveCursor(2, 1);
  // 3 + 1 + 71 + 1 + 3 = 79 cells, which puts the right border in column 76, where the loop below
  // draws it.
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
  ClearWindowRows(p, kWindowFirstRow, kWindowLastRow);
}

// Both end rows are included; the border in columns 4 and 76 stays untouched.
void ClearWindowRows(Program& p, int first, int last) {
  const std::string blanks(kWindowWidth, ' ');
  for (int row = first; row <= last; ++row) {
    p.console.MoveCursor(row, kWindowFirstCol);
    p.console.WriteText(blanks);
  }
}

}  // namespace stip
