// Opponents that fight for control of the long chains, written for the strength tool apart
// from the master level: a greedy player of the usual hard kind, and one that gives boxes
// away and refuses them to win the long chain parity.
#pragma once
#include <functional>

#include "model/field.h"

namespace stip::bench {

// Greedy: takes every box it is offered, plays a random safe line while there is one, then
// opens the smallest chain or loop; when no safe line is left it keeps control by leaving
// the last two boxes of a chain (four of a loop) whenever a further long chain or loop
// remains.
BoardPos GreedyMove(const BoardGrid& board, const std::function<double()>& random);

// Sacrificing: plays for control of the long chains. Near the end of the safe phase (from
// kSearchSafeLines safe lines down) it searches the safe lines to the end of the phase, each
// end valued by the loony endgame of its chains (bench/loony_count.h), and gives away one or
// two boxes where that is worth more than any safe line; offered the last two boxes of a
// chain it takes or declines them (leaving them by double-dealing) as the same count says.
// Further from the end it steers by the long chain rule for 112 dots (the player who began
// wants the long chains and the double-crosses so far to add up to an even number), giving
// boxes away once fewer than kSacrificeSafeLines safe lines remain and no safe line gives it
// the parity. In the loony endgame it opens the piece the count values best. `first_player`
// tells whether the mover began the game; `double_crosses` counts the lines so far that
// closed two boxes at once.
BoardPos SacrificeMove(const BoardGrid& board, const std::function<double()>& random,
                       bool first_player, int double_crosses);

inline constexpr int kSacrificeSafeLines = 30;
// From this many safe lines down the safe phase is searched to its end instead, within a
// budget of positions a move (past it, the rule above decides).
inline constexpr int kSearchSafeLines = 16;
inline constexpr long kSearchBudget = 20000;

}  // namespace stip::bench
