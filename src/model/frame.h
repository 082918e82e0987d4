// The shaded double-line frame that the title screen and the instruction pages share.
#pragma once
#include "model/program.h"

namespace stip {

// Clears the screen and draws the shaded double-line frame; leaves the Window colours set.
void DrawScreenFrame(Program& p);

}  // namespace stip
