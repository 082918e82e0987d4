// An exhaustive endgame solver written apart from the master level, to check it: plain
// negamax with alpha-beta over every undrawn line, no reductions, a table of the positions
// seen. Meant for positions with few undrawn lines (at most 64).
#pragma once
#include "model/field.h"

namespace stip::bench {

// The best net result, boxes won by the mover minus boxes won by the other, of the boxes not
// yet closed on `board`, with the mover to play.
int ExhaustiveValue(const BoardGrid& board);

// The net result for the mover of drawing `line` on `board` and both sides then playing
// perfectly.
int ExhaustiveLineValue(const BoardGrid& board, BoardPos line);

}  // namespace stip::bench
