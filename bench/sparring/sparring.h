// A sparring partner for the strength tool, of another design than the master level: one
// alpha-beta search over whole turns. A turn is a safe line, or a line that offers boxes
// (a gift in the safe phase, the opening of a chain or loop in the loony phase), which the
// other player answers by taking everything offered or by declining the last two boxes (four
// of a loop); either way the same lines end up drawn, so an offer is one move whose value is
// -max(g + v, g - d - v), with g the boxes taken, v the value of what is left for the taker
// and d 4 (8 for a loop; 0 where nothing can be declined). Iterative deepening counts only
// safe-phase turns, with a transposition table kept from move to move: once no safe line is
// left the search goes to the end of the game, simple loony endgames (separate chains and
// loops) valued by Berlekamp's recursion. An end of the search with safe lines left is valued
// by who draws the last safe line (the Grundy value of the safe lines, safe_game.h) and by the
// loony endgame that filling the safe lines in a few orders leaves, for whoever opens it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "master2/position.h"
#include "model/field.h"
#include "sparring/safe_game.h"

namespace stip::sparring {

struct Scan;

struct Settings {
  long nodes = 20000;        // turn nodes searched a move (the budget; at least 1)
  int sacrifice_boxes = 2;   // gifts of at most this many boxes are tried while safe lines remain
  int fills = 2;             // orders of filling the safe lines at an end valued by estimate
  int open_safe_lines = 24;  // with more safe lines than this a move gets a twentieth of the budget
};

class Engine {
 public:
  explicit Engine(Settings s = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The line to draw on `board` (at least one empty slot). `random` (0 <= r < 1) orders the
  // root's safe lines, so that games vary.
  BoardPos Move(const BoardGrid& board, const std::function<double()>& random);

  // The net boxes still to come for the mover of `p` (no box on offer), searched to the end
  // of the game without a depth limit or budget: for positions with few lines.
  int ExactValue(const master2::Position& p);

  // The value for the player who must open one of separate chains and loops (no safe line
  // left): Berlekamp's recursion, the smallest piece of each kind opened first.
  int SimpleLoonyValue(std::vector<int> chains, std::vector<int> loops);

  long nodes_searched() const { return nodes_total_; }

 private:
  struct Entry;
  struct Turn;

  int Search(master2::Position& p, int depth, int alpha, int beta);
  int Estimate(const master2::Position& p);
  int SimpleLoonyValue(const Scan& scan);
  void Turns(master2::Position& p, const Scan& scan, std::vector<Turn>& out);
  int ValueOffer(master2::Position& after, const Turn& t, int depth, int alpha, int beta);
  int RootMove(master2::Position p, const std::function<double()>& random);
  int Answer(const master2::Position& p);

  Settings settings_;
  std::vector<Entry> table_;
  SafeGame safe_game_;
  std::vector<int> simple_;
  std::vector<int> chains_, loops_;  // the values of the simple endgame being counted
  long budget_ = 0;
  long nodes_total_ = 0;
  long horizon_ = 0;  // ends valued by estimate: nonzero means a subtree is not exact
  bool out_of_budget_ = false;
};

// One engine per thread, kept from move to move (its table with it); the strength tool's
// opponent. `nodes` is the node budget of a move.
BoardPos SparringMove(const BoardGrid& board, const std::function<double()>& random, long nodes);

}  // namespace stip::sparring
