// The master's safe-phase search on small fields whose value an exhaustive search settles:
// a block of open boxes whose safe lines decide who must open the long chains first.
#include "computer/master/safe_phase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "computer/fixtures.h"
#include "computer/master/chains.h"
#include "computer/master/position.h"
#include "computer/master/solver.h"

namespace stip {
namespace {

using master::Position;

// Three by three boxes in the bottom left corner with their twelve inner lines open: the
// middle box has no side drawn, so the four lines around it are safe, and each one drawn
// changes how many safe lines are left.
const std::vector<BoardPos> kBlock{{12, 3}, {12, 5}, {12, 7}, {14, 3}, {14, 5}, {14, 7},
                                   {11, 4}, {11, 6}, {13, 4}, {13, 6}, {15, 4}, {15, 6}};
const std::vector<BoardPos> kChainOfSeven{{2, 13},  {4, 13},  {6, 13},  {8, 13},
                                          {10, 13}, {12, 13}, {14, 13}, {16, 13}};
const std::vector<BoardPos> kChainOfThree{{3, 2}, {3, 4}, {3, 6}, {2, 7}};
const std::vector<BoardPos> kSingleBox{{16, 27}, {15, 28}};
const std::vector<BoardPos> kLoopOfFour{{3, 24}, {5, 24}, {4, 23}, {4, 25}};

Position Open(std::initializer_list<std::vector<BoardPos>> parts) {
  BoardGrid b = test::AllLinesExcept({});
  for (const auto& part : parts) {
    for (const BoardPos& l : part) b[l.row][l.col] = 0;
  }
  return master::FromBoard(b);
}

TEST(MasterSafePhase, SearchedToTheEndItKnowsWhoGetsControl) {
  const struct {
    const char* name;
    Position p;
  } cases[] = {
      {"the block and a chain of seven", Open({kBlock, kChainOfSeven})},
      {"and a single box to give", Open({kBlock, kChainOfSeven, kSingleBox})},
      {"and a chain of three", Open({kBlock, kChainOfSeven, kChainOfThree})},
      {"and a loop of four", Open({kBlock, kChainOfSeven, kLoopOfFour})},
  };
  const std::function<void()> blink;
  for (const auto& c : cases) {
    master::Solver solver(18);
    const master::SolveResult exact = solver.Solve(c.p, 50000000);
    ASSERT_TRUE(exact.complete) << c.name;
    master::ChainSearch chains(16);
    master::SafePhaseSearch search(chains, blink);
    Position p = c.p;
    int line = -1;
    int depth = 0;
    const int v = search.Search(p, master::SafeLinesOf(p), master::SafeBudgets{}, line, &depth);
    EXPECT_EQ(v, exact.value) << c.name;
    EXPECT_GT(depth, 0) << c.name;
    // The line it chose keeps that value.
    Position after = c.p;
    const int closed = after.Draw(line);
    ASSERT_EQ(closed, 0) << c.name;
    const master::SolveResult rest = solver.Solve(after, 50000000);
    ASSERT_TRUE(rest.complete) << c.name;
    EXPECT_EQ(-rest.value, exact.value) << c.name;
  }
}

}  // namespace
}  // namespace stip
