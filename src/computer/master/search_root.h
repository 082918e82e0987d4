// What the master's searches to the end of the game share: their result, the bounds kept in
// their tables, and the loop over the moves at the root.
#pragma once
#include <cstdint>

#include "computer/master/position.h"

namespace stip::master {

struct SearchResult {
  bool complete = false;  // false: the node budget ran out before the search ended
  int value = 0;          // boxes still open won by the mover minus those won by the other
  int line = -1;          // a best line (numbered as in Geometry), -1 when none is left
  long nodes = 0;
};

// Beyond any margin of boxes.
inline constexpr int kSearchInfinity = 1000;

// What a table entry's value is: nothing yet, exact, or a lower or upper bound.
enum SearchBound : std::uint8_t { kEmpty = 0, kExact = 1, kLower = 2, kUpper = 3 };

// Tries the `n` lines of `moves` at the root of `p` in order and keeps the first best one in
// `r` (the root's own loop keeps it, where a table entry could lose it to another);
// `search(p, alpha, beta)` values a position for its mover, and once `out_of_budget` is set
// no line counts. A line that closes a box leaves the same player to move. `p` comes back as
// it was.
template <typename Search>
void SearchRoot(Position& p, const std::uint8_t* moves, int n, const bool& out_of_budget,
                Search&& search, SearchResult& r) {
  int alpha = -kSearchInfinity;
  for (int i = 0; i < n && !out_of_budget; ++i) {
    const int l = moves[i];
    const int closed = p.Draw(l);
    const int v = closed > 0 ? closed + search(p, alpha - closed, kSearchInfinity - closed)
                             : -search(p, -kSearchInfinity, -alpha);
    p.Undraw(l);
    if (!out_of_budget && v > alpha) {
      alpha = v;
      r.line = l;
    }
  }
  r.value = alpha;
  r.complete = !out_of_budget;
}

}  // namespace stip::master
