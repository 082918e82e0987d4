// Opponents for measuring the master level: players of the known plain strategies, written
// for the strength tool only.
#pragma once
#include <functional>

#include "model/field.h"

namespace stip::bench {

// Double-dealing: takes every box offered, plays a random safe line while there is one,
// then opens the smallest chain or loop, and keeps control by leaving the last two boxes
// of a long chain (four of a loop) whenever it takes one.
BoardPos DoubleDealingMove(const BoardGrid& board, const std::function<double()>& random);

// The same, but while safe lines remain it prefers one after which the long chain rule
// favours it: dots plus long chains even for the player who began, odd for the other.
// `first_player` tells whether the mover began the game.
BoardPos LongChainRuleMove(const BoardGrid& board, const std::function<double()>& random,
                           bool first_player);

}  // namespace stip::bench
