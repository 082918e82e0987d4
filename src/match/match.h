// A match: the line loop, the human's and the computer's input, scoring, the winner.
#pragma once
#include "console/key.h"
#include "shell/program.h"

namespace stip {

// Plays a match from the board screen to Escape or the end of the winner line.
void PlayMatch(Program& p);

// Moves the selected slot by the zig-zag rule: an allowed step clicks at 1000 Hz, a refused
// one beeps and leaves the cursor.
void StepCursor(Program& p, const Key& key);
// The key of a computer turn that walks the cursor to ComputerMove; the arrival pause, then
// Enter (clears MoveChosen via the match state).
Key NextComputerKey(Program& p);

}  // namespace stip
