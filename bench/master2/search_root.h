// What the master's searches to the end of the game share: their result, the bounds kept in
// their tables, and the loop over the moves at the root.
#pragma once
#include <cstdint>

#include "master2/position.h"

namespace stip::master2 {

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

// An entry of a search table: the value of a position for its mover, what kind of bound it
// is, and the best line found there (255: none).
struct SearchEntry {
  std::uint64_t key = 0;
  std::int8_t value = 0;
  std::uint8_t bound = kEmpty;
  std::uint8_t best = 255;
};

// Looks `p` up in `e`: sets `tt_best` to the line stored for it (else leaves it), and returns
// true with `value` where the stored bound settles the window (alpha, beta).
inline bool ProbeEntry(const SearchEntry& e, const Position& p, int alpha, int beta, int& tt_best,
                       int& value) {
  if (e.key != p.hash || e.bound == kEmpty) return false;
  tt_best = e.best;
  value = e.value;
  return e.bound == kExact || (e.bound == kLower && e.value >= beta) ||
         (e.bound == kUpper && e.value <= alpha);
}

// Searches the `n` lines of `moves` (n >= 1) of a node with the window (alpha, beta),
// `search` valuing each position after a line as SearchRoot's does, and stores the result in
// `slot`; returns the node's value, 0 once `out_of_budget` is set (nothing stored then).
template <typename Search>
int SearchNode(Position& p, const std::uint8_t* moves, int n, int alpha, int beta,
               const bool& out_of_budget, Search&& search, SearchEntry& slot) {
  const int alpha0 = alpha;
  int best = -kSearchInfinity;
  int best_line = moves[0];
  for (int i = 0; i < n; ++i) {
    const int l = moves[i];
    const int closed = p.Draw(l);
    const int v =
        closed > 0 ? closed + search(p, alpha - closed, beta - closed) : -search(p, -beta, -alpha);
    p.Undraw(l);
    if (out_of_budget) return 0;
    if (v > best) {
      best = v;
      best_line = l;
    }
    if (v > alpha) alpha = v;
    if (alpha >= beta) break;
  }
  slot.key = p.hash;
  slot.value = static_cast<std::int8_t>(best);
  slot.best = static_cast<std::uint8_t>(best_line);
  slot.bound = best <= alpha0 ? kUpper : best >= beta ? kLower : kExact;
  return best;
}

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

}  // namespace stip::master2
