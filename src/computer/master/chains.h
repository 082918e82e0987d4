// The master level's chain search: the endgame searched with whole chains and loops as single
// moves. Where no line (or only a few) is safe, the player to move opens a chain or loop and
// the other player takes it all or declines its last two boxes (four of a loop); the search
// is exact, it only leaves out moves that are never better than one it tries:
// - a chain or loop is opened at one line only (a chain of two in its middle, which leaves
//   nothing to decline): wherever it is opened, all its boxes go and each junction at its
//   ends loses a side; of chains alike (the same length between the same ends) only one;
// - of the boxes to take, one that can be taken without loss is taken at once, and where
//   only the last two boxes of a chain (four of a loop) remain, the choice is to take them
//   or to leave them;
// - chains and loops apart from the rest (no junction, no safe line) are valued by their
//   sizes alone.
// The safe lines are moves too, so that positions with a few safe lines left are searched
// the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "computer/master/budgets.h"
#include "computer/master/loony.h"
#include "computer/master/position.h"
#include "computer/master/search_root.h"

namespace stip::master {

// The positions the master's chain search may visit for one move (at effort 1).
inline constexpr long kRootChainBudget = Budgets{}.root_chain;

using ChainResult = SearchResult;

class ChainSearch {
 public:
  // A table of 2^table_bits entries; `blink` (may be empty) is called every few thousand
  // positions searched. With `structures`, a position where every line gives boxes away is
  // valued by LoonyValues::StructureValue instead of being searched line by line.
  // `structure_bits` sizes the table of structure values.
  explicit ChainSearch(int table_bits, std::function<void()> blink = {}, bool structures = true,
                       int structure_bits = kStructureTableBits);
  // Calls `blink` from now on instead, here and in the structure values.
  void SetBlink(const std::function<void()>& blink) {
    blink_ = blink;
    loony_.SetBlink(blink);
  }

  // The safe lines of `p` (lines that neither close a box nor give one its third side).
  static int SafeCount(const Position& p);

  // Searches `p` to the end, giving up after `node_budget` positions. Meant for positions
  // with few safe lines: each safe line is a move of its own. `first` (-1: the table's best)
  // is searched first. Where the budget runs out, `line` and `value` are still those of the
  // best of the lines searched to the end before (`line` -1 when none was).
  ChainResult Solve(const Position& p, long node_budget, int first = -1);

  // The values of loony endgames this search keeps, for others to share (they are the same
  // whoever asks, and their table is large).
  LoonyValues& Loony() { return loony_; }

  // The lines worth trying in `p`, best first after `first` (-1: none): at most kLineSlots.
  int Moves(const Position& p, int first, std::uint8_t* out) const;

 private:
  using Entry = SearchEntry;
  // The value of `p` for its mover, the boxes taken without a choice first.
  int Search(Position& p, int alpha, int beta);
  // The same once they are taken; `choice` holds the `n_choice` lines TakeForced left to
  // choose from (2: take or leave the last boxes; 0: no box to take).
  int Choose(Position& p, int alpha, int beta, const std::uint8_t* choice, int n_choice);
  // Moves for a position with a box to take: one line that loses nothing, or the two lines
  // of taking or leaving the last boxes; 0 when there is no box to take.
  int CaptureMoves(const Position& p, std::uint8_t* out) const;
  // Takes the boxes that are taken without a choice; returns the boxes taken and adds the
  // lines drawn to `drawn` (`count` of them). What is left to choose goes to `choice` as
  // CaptureMoves gives it (`n_choice` lines, 0 or 2).
  int TakeForced(Position& p, std::uint8_t* drawn, int& count, std::uint8_t* choice,
                 int& n_choice) const;
  // The exact value of a position of chains and loops apart (no junction, no safe line, no
  // box to take), else nullopt.
  std::optional<int> SimpleValue(const Position& p);

  LoonyValues loony_;
  std::vector<Entry> table_;
  std::uint64_t mask_ = 0;
  std::function<void()> blink_;
  long nodes_ = 0;
  long budget_ = 0;
  bool out_of_budget_ = false;
  bool structures_ = true;
};

}  // namespace stip::master
