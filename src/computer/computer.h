// The computer player: chooses an empty line slot. It reads the field as const and keeps the
// display alive through a blink hook; it knows nothing of keys or text.
#pragma once
#include <functional>

#include "match/field.h"
#include "shell/program.h"

namespace stip {

// Chooses a line for a field with at least one empty slot. `level` 1 plays as beginners,
// any other value as advanced. `random` gives numbers 0 <= r < 1; `blink` is called at the
// points where the display must be kept alive.
BoardPos ChooseMove(const BoardGrid& board, int level, const std::function<double()>& random,
                    const std::function<void()>& blink);

// Chooses the computer's line for the program's field and stores it in ComputerMove, keeping
// the selected slot blinking while it searches.
void ChooseComputerMove(Program& p);

}  // namespace stip
