// The master's search of the safe phase: negamax over the safe lines and the gifts of one or
// two boxes, each end of the safe phase valued as the loony endgame it leaves, each position
// where the search stops short valued by an estimate of the end it leads to.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "computer/master/chains.h"
#include "computer/master/loony.h"
#include "computer/master/position.h"

namespace stip::master {

// What one safe-phase search may spend.
struct SafeBudgets {
  long nodes = 120000;       // positions of the search
  long leaf_chain = 3000;    // the chain search at one end of the safe phase
  long chain_pool = 180000;  // the same at all the ends of one search
  long leaf = 20000;         // structures searched at one end
  long leaf_pool = 300000;   // the same at all the ends of one search
  int max_depth = 99;        // safe lines deep at most
};

// A chain of one or two boxes that can be given away: the line that opens it (a chain of
// two in its middle, so that it cannot be declined) and all its lines, as drawn once the
// other player has taken it.
struct Sacrifice {
  int play = -1;
  int boxes = 0;
  std::array<int, 3> lines{};
  int line_count = 0;
};
std::vector<Sacrifice> Sacrifices(const Position& p);

// The safe lines of `p`, in line order.
std::vector<int> SafeLinesOf(const Position& p);

class SafePhaseSearch {
 public:
  // `chains` is shared with the caller (its table and its structure values); `blink` (may
  // be empty) is called every few hundred positions.
  SafePhaseSearch(ChainSearch& chains, const std::function<void()>& blink, int table_bits = 16);

  // The value of `p` (no box to take, at least one safe line) for its mover, searched
  // deeper and deeper within `b`; `order` (the safe lines of `p`, in the order to try them)
  // decides among lines of equal value. `best_line` gets the best line, `depth_reached` (may
  // be null) the depth of the last search that finished.
  int Search(Position& p, const std::vector<int>& order, const SafeBudgets& b, int& best_line,
             int* depth_reached = nullptr);

  // Forgets every value found: they are estimates under the budgets of one search.
  void Clear();

  // The value for the player to move of a position without safe lines or boxes to take.
  int EndOfSafePhase(const Position& p);

  // An estimate, for the player to move, of where the safe phase of `p` (no box to take)
  // leads: its safe lines drawn in the order of `safe`, the end valued by EndOfSafePhase (or
  // with `quick`, by the quick count of its pieces).
  int PlayOut(const Position& p, const std::vector<int>& safe, bool quick);

 private:
  struct Entry {
    std::uint64_t key = 0;
    std::int16_t value = 0;
    std::int8_t depth = -1;
    std::uint8_t bound = 0;   // 1 exact, 2 lower, 3 upper
    std::uint8_t best = 255;  // the best line found, tried first next time
  };
  int Safe(Position& p, const std::vector<int>& parent_safe, int depth, int alpha, int beta);
  int SacrificedValue(Position& p, const Sacrifice& s, const std::vector<int>& safe, int depth,
                      int alpha, int beta);
  static int Store(Entry& e, std::uint64_t key, int depth, int value, int bound);

  ChainSearch& chains_;
  LoonyValues& loony_;
  const std::function<void()>& blink_;
  std::vector<Entry> table_;
  SafeBudgets budgets_;
  long nodes_ = 0;
  long leaf_pool_ = 0;
  long chain_pool_ = 0;
  bool out_of_budget_ = false;
  bool hit_horizon_ = false;
};

}  // namespace stip::master
