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

// An entry of a search table in one word, so that a table of a given size holds twice as
// many: the value of a position for its mover, what kind of bound it is, the best line found
// there (255: none), and the upper kCheckBits bits of the position's hash (its lower bits
// choose the entry in tables of up to 2^(64 - kCheckBits) entries).
class SearchEntry {
 public:
  static constexpr int kCheckBits = 38;
  // True when the entry holds something for the position of `hash`.
  bool Holds(std::uint64_t hash) const {
    return bound() != kEmpty && (word_ >> (64 - kCheckBits)) == (hash >> (64 - kCheckBits));
  }
  int value() const { return static_cast<std::int8_t>(static_cast<std::uint8_t>(word_ >> 8)); }
  SearchBound bound() const { return static_cast<SearchBound>(word_ >> 16 & 3); }
  int best() const { return static_cast<int>(word_ & 0xFF); }
  void Store(std::uint64_t hash, int value, SearchBound bound, int best) {
    word_ = (hash >> (64 - kCheckBits) << (64 - kCheckBits)) |
            std::uint64_t{static_cast<std::uint8_t>(bound)} << 16 |
            std::uint64_t{static_cast<std::uint8_t>(static_cast<std::int8_t>(value))} << 8 |
            static_cast<std::uint8_t>(best);
  }

 private:
  std::uint64_t word_ = 0;  // check | bound << 16 | value << 8 | best
};

// Looks `p` up in `e`: sets `tt_best` to the line stored for it (else leaves it), and returns
// true with `value` where the stored bound settles the window (alpha, beta).
inline bool ProbeEntry(const SearchEntry& e, const Position& p, int alpha, int beta, int& tt_best,
                       int& value) {
  if (!e.Holds(p.hash)) return false;
  tt_best = e.best();
  value = e.value();
  const SearchBound bound = e.bound();
  return bound == kExact || (bound == kLower && value >= beta) ||
         (bound == kUpper && value <= alpha);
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
  slot.Store(p.hash, best, best <= alpha0 ? kUpper : best >= beta ? kLower : kExact, best_line);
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

}  // namespace stip::master
