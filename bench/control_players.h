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

// Sacrificing: plays for the long chain parity of a field of 112 dots, where the player who
// began wants the long chains and the double-crosses so far to add up to an even number, the
// other player to an odd one. Once fewer than kSacrificeSafeLines safe lines remain and no
// safe line gives it the parity, it gives away one or two boxes where that does; offered two
// boxes in the safe phase it declines them (leaving them by double-dealing) when taking them
// loses the parity and declining wins it. Otherwise it plays as GreedyMove. `first_player`
// tells whether the mover began the game; `double_crosses` counts the lines so far that
// closed two boxes at once.
BoardPos SacrificeMove(const BoardGrid& board, const std::function<double()>& random,
                       bool first_player, int double_crosses);

inline constexpr int kSacrificeSafeLines = 30;
// From this many safe lines down, the safe phase is searched to its end instead (within a
// budget of positions a move).
inline constexpr int kSearchSafeLines = 14;
inline constexpr long kSearchBudget = 30000;

}  // namespace stip::bench
