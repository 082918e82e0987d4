// The master level of January 2027, frozen as a baseline for the strength tool (the files of
// this folder are its copy, renamed into their own namespace): it plays the endgame exactly
// and fights for control before it.
#pragma once
#include <functional>

#include "model/field.h"

namespace stip::master2 {

// The master's line for a field with at least one empty slot. `random` gives numbers
// 0 <= r < 1 (drawn only to choose among lines of equal value); `blink` (may be empty) is
// called every few thousand positions searched.
BoardPos MasterMove(const BoardGrid& board, const std::function<double()>& random,
                    const std::function<void()>& blink);

}  // namespace stip::master2
