// The shaded double-line frame that the title screen and the instruction pages share.
#pragma once
#include "model/places.h"
#include "model/program.h"

namespace stip {

// Clears the screen and draws the shaded double-line frame; leaves the Window colours set.
void DrawScreenFrame(Program& p);
// Blanks rows `first` to `last` of the window inside the frame in the current colours.
void ClearWindowRows(Program& p, int first, int last);

}  // namespace stip
