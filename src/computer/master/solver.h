// The master level's exhaustive endgame search: the line that wins the most of the boxes
// still open, for the player to move, found by negamax with alpha-beta pruning over a
// transposition table of the drawn lines.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "computer/master/position.h"
#include "computer/master/search_root.h"

namespace stip::master {

using SolveResult = SearchResult;

class Solver {
 public:
  // A table of 2^table_bits entries; `blink` (may be empty) is called every few thousand
  // positions searched.
  explicit Solver(int table_bits, std::function<void()> blink = {});
  // Calls `blink` from now on instead.
  void SetBlink(std::function<void()> blink) { blink_ = std::move(blink); }

  // Searches `p` to the end, giving up after `node_budget` positions.
  SolveResult Solve(const Position& p, long node_budget);

 private:
  using Entry = SearchEntry;
  int Search(Position& p, int alpha, int beta);
  // The lines to try, best first: one forced capture where taking is never worse, else
  // captures, then safe lines, then the others.
  int Moves(const Position& p, int tt_best, std::uint8_t* out) const;

  // The undrawn lines and open boxes of the position searched, so that a search of an
  // endgame looks at its few lines only.
  void Prepare(const Position& p);
  std::vector<std::uint8_t> open_lines_;
  std::vector<std::uint8_t> open_boxes_;
  std::vector<Entry> table_;
  std::uint64_t mask_ = 0;
  std::function<void()> blink_;
  long nodes_ = 0;
  long budget_ = 0;
  bool out_of_budget_ = false;
};

}  // namespace stip::master
