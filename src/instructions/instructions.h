// The three pages of rules inside the title screen's frame.
#pragma once
#include "model/program.h"

namespace stip {

// Shows the pages from page 1; PgUp and PgDn turn, Escape returns.
void ShowInstructions(Program& p);
// Writes the text lines of page n (1-3) in the colours that are set, and says them.
void DrawInstructionPage(Program& p, int n);

}  // namespace stip
