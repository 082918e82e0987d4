// The computer player: chooses an empty line slot. It reads the field as const and keeps the
// display alive through a blink hook; it knows nothing of keys or text.
#pragma once
#include <functional>

#include "model/field.h"

namespace stip {

// What ChooseMove gives for a field without an empty line slot: no line slot at all.
inline constexpr BoardPos kNoMove{0, 0};

// The master level, offered only when the player asks for it.
inline constexpr int kMasterLevel = 3;

// Chooses a line for a field with at least one empty slot. `level` 1 plays as beginners,
// kMasterLevel as the master, any other value as advanced. `random` gives numbers 0 <= r < 1;
// `blink` (may be empty) is called at the points where the display must be kept alive. The result
// is an empty line slot; for a field with every line drawn it is kNoMove, with no random number
// drawn. The master draws exactly one number and plays ChooseMasterMove with it.
BoardPos ChooseMove(const BoardGrid& board, int level, const std::function<double()>& random,
                    const std::function<void()>& blink);

// The master's line for a field with at least one empty slot, given the one number
// 0 <= number < 1 that ChooseMove draws for it: the same field and number give the same line
// in any instance of the engine (a web worker's, say). `blink` as for ChooseMove.
BoardPos ChooseMasterMove(const BoardGrid& board, double number,
                          const std::function<void()>& blink);

}  // namespace stip
