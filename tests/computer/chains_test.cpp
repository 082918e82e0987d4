// The master level's chain search against its exhaustive solver: on endgames of real games
// with up to 30 undrawn lines, on whole small boards, and on hand-made loony endgames whose
// values the theory gives.
#include "computer/master/chains.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"
#include "computer/master/loony.h"
#include "computer/master/position.h"
#include "computer/master/solver.h"

namespace stip {
namespace {

using master::ChainSearch;
using master::Position;
using master::Solver;

// The chain search's value of `p` and the value of the line it gives, both by the solver.
struct Checked {
  int chains = 0;
  int exact = 0;
  int of_line = 0;
};

Checked Check(const Position& p) {
  ChainSearch chains(18);
  const master::ChainResult c = chains.Solve(p, 50000000);
  EXPECT_TRUE(c.complete);
  Solver solver(20);
  const master::SolveResult s = solver.Solve(p, 200000000);
  EXPECT_TRUE(s.complete);
  Checked r{c.value, s.value, 0};
  Position after = p;
  const int closed = after.Draw(c.line);
  Solver rest(20);
  const int v = rest.Solve(after, 200000000).value;
  r.of_line = closed > 0 ? closed + v : -v;
  return r;
}

// The field with every line drawn but those of the boxes in the top left `rows` x `cols`
// corner, their sides shared with boxes outside drawn too: a small board of its own.
Position SmallBoard(int rows, int cols) {
  const master::Geometry& g = master::TheGeometry();
  const auto inside = [&](int box) { return box / 13 < rows && box % 13 < cols; };
  Position p;
  for (int l = 0; l < kLineSlots; ++l) {
    bool touches = false;
    bool outside = false;
    for (const int b : g.boxes_of[l]) {
      if (b == master::kNoBox) continue;
      touches = touches || inside(b);
      outside = outside || !inside(b);
    }
    if (!touches || outside) p.Draw(l);
  }
  return p;
}

TEST(MasterChains, AgreesWithTheSolverOnEndgamesOfRealGames) {
  // Games of the beginners' and the advanced level, against themselves and each other; every
  // position from 30 undrawn lines down to 14, whether a box is to be taken or not, safe
  // lines left or not.
  std::mt19937_64 gen(11);
  const std::function<double()> random = [&] {
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  int positions = 0;
  int loony = 0;
  for (int game = 0; game < 24; ++game) {
    BoardGrid b{};
    int ply = 0;
    while (kLineSlots - CountDrawnLines(b) > 14) {
      const Position p = master::FromBoard(b);
      if (p.undrawn <= 30) {
        const Checked r = Check(p);
        EXPECT_EQ(r.chains, r.exact) << "game " << game << ", " << p.undrawn << " lines";
        EXPECT_EQ(r.of_line, r.exact) << "game " << game << ", " << p.undrawn << " lines";
        ++positions;
        loony += ChainSearch::SafeCount(p) == 0 ? 1 : 0;
      }
      const int level = (game % 3 == 0 || (game % 3 == 1 && ply % 2 == 0)) ? 1 : 2;
      const BoardPos m = ChooseMove(b, level, random, {});
      b[m.row][m.col] = 1;
      ++ply;
    }
  }
  EXPECT_GT(positions, 200);
  EXPECT_GT(loony, 20) << "loony endgames among them";
}

TEST(MasterChains, AgreesWithTheSolverOnWholeSmallBoards) {
  const struct {
    int rows, cols;
  } boards[] = {{1, 1}, {1, 3}, {2, 2}, {1, 6}, {2, 3}, {3, 3}, {2, 4}, {2, 5}, {3, 4}};
  for (const auto& board : boards) {
    const Position p = SmallBoard(board.rows, board.cols);
    const Checked r = Check(p);
    const std::string name = std::to_string(board.rows) + "x" + std::to_string(board.cols);
    EXPECT_EQ(r.chains, r.exact) << name;
    EXPECT_EQ(r.of_line, r.exact) << name;
  }
}

// The solver's value of drawing `line` in `p`, for the player to move in `p`.
int LineValue(const Position& p, int line) {
  Position after = p;
  const int closed = after.Draw(line);
  Solver solver(20);
  const master::SolveResult r = solver.Solve(after, 200000000);
  EXPECT_TRUE(r.complete);
  return closed > 0 ? closed + r.value : -r.value;
}

TEST(MasterChains, ASearchCutShortKeepsTheBestLineItFinishedTheAskedOneFirst) {
  // A whole board of 3 x 3 boxes, searched with budgets too small to finish, the line
  // asked for searched first: any line given back has the value given, is worth at least
  // the line asked for (the best, where the best was asked for), and no more than the best.
  const Position p = SmallBoard(3, 3);
  ChainSearch full(18);
  const master::ChainResult whole = full.Solve(p, 50000000);
  ASSERT_TRUE(whole.complete);
  ASSERT_GE(whole.nodes, 1000);
  std::vector<int> lines;
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0) lines.push_back(l);
  }
  int given = 0;
  for (const int first : {lines.front(), lines[lines.size() / 2], lines.back(), whole.line}) {
    const int of_first = LineValue(p, first);
    for (const long budget : {whole.nodes / 8, whole.nodes / 3, whole.nodes - 1}) {
      ChainSearch cut(18);
      const master::ChainResult r = cut.Solve(p, budget, first);
      const std::string at = "first " + std::to_string(first) + ", " + std::to_string(budget);
      if (r.complete) {
        // Searching a good line first may finish sooner than the search's own order.
        EXPECT_EQ(r.value, whole.value) << at;
        continue;
      }
      if (r.line < 0) continue;
      ++given;
      EXPECT_EQ(LineValue(p, r.line), r.value) << at;
      EXPECT_GE(r.value, of_first) << at;
      EXPECT_LE(r.value, whole.value) << at;
      if (first == whole.line) {
        EXPECT_EQ(r.value, whole.value) << at;
      }
    }
  }
  EXPECT_GT(given, 0) << "no search cut short gave a line back";
  // The smallest budget that gives a line back finishes just the line asked for.
  for (const int first : {lines.back(), lines[lines.size() / 2]}) {
    long lo = 1;
    long hi = whole.nodes;
    while (lo < hi) {
      const long mid = (lo + hi) / 2;
      ChainSearch cut(18);
      if (cut.Solve(p, mid, first).line >= 0) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    ChainSearch cut(18);
    EXPECT_EQ(cut.Solve(p, lo, first).line, first) << "budget " << lo;
  }
}

// A loony endgame of a whole field: safe lines drawn at random, seeded, until none is left.
Position RandomLoonyEndgame(std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  Position p;
  while (true) {
    std::vector<int> safe;
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0 && p.Safe(l)) safe.push_back(l);
    }
    if (safe.empty()) return p;
    p.Draw(safe[gen() % safe.size()]);
  }
}

TEST(MasterChains, StructureValuesAgreeWithTheSearchOnLoonyEndgamesOfWholeFields) {
  // Endgames of 99-103 undrawn lines, each searched line by line and valued as a structure
  // of chains between junctions. Among them: a chain that runs from a junction back to it
  // (seeds 52, 216: once it is taken the junction has one side left, and the taker goes on
  // through it into the chain beyond), and chains of different lengths between the same two
  // junctions, where opening the shortest is not best (286, 300).
  for (const std::uint64_t seed : {52, 216, 286, 300, 7, 8, 9, 10, 17, 24, 29, 34, 35, 38}) {
    const Position p = RandomLoonyEndgame(seed);
    ASSERT_EQ(ChainSearch::SafeCount(p), 0);
    ChainSearch lines(18, {}, false);
    const master::ChainResult r = lines.Solve(p, 3000000);
    ASSERT_TRUE(r.complete) << "seed " << seed;
    master::LoonyValues values;
    EXPECT_EQ(values.StructureValue(master::LoonyValues::StructureOf(p, nullptr, nullptr, nullptr),
                                    10000000),
              r.value)
        << "seed " << seed;
    ChainSearch structures(18);
    EXPECT_EQ(structures.Solve(p, 10000000).value, r.value) << "seed " << seed;
  }
}

TEST(MasterChains, SolvesLoonyEndgamesFarBeyondTheSolver) {
  // Thirteen columns, each a chain of seven from edge to edge, 104 lines undrawn. The other
  // player keeps control by all-but-two: 12 x (5 - 2) + 7 = 43 boxes ahead of the opener.
  ChainSearch chains(16);
  const master::ChainResult r = chains.Solve(master::FromBoard(test::Ladders()), 100000);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.value, -43);
  // One chain opened: the other takes five, leaves two, and the opener must open the next
  // of twelve (-40 for the opener): 5 - 2 + 40.
  BoardGrid b = test::Ladders();
  b[2][3] = 1;  // the top of the first column
  const Position opened = master::FromBoard(b);
  const master::ChainResult answer = chains.Solve(opened, 100000);
  ASSERT_TRUE(answer.complete);
  EXPECT_EQ(answer.value, 43);
}

}  // namespace
}  // namespace stip
