// The master level's solver and chain count on small hand-made endgames, and its search
// against a plain minimax on endgames from real games.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"
#include "computer/master/loony.h"
#include "computer/master/position.h"
#include "computer/master/solver.h"

namespace stip {
namespace {

using master::Position;
using master::Solver;
using test::AllLinesExcept;

// Three boxes along the top left, from the left edge to the top edge.
const std::vector<BoardPos> kChainOfThree{{3, 2}, {3, 4}, {3, 6}, {2, 7}};
// One box in the bottom right corner, both its open sides on the edge.
const std::vector<BoardPos> kSingleBox{{16, 27}, {15, 28}};
// Four boxes around a point at the top right: a loop.
const std::vector<BoardPos> kLoopOfFour{{3, 24}, {5, 24}, {4, 23}, {4, 25}};
// The seventh column of boxes, top edge to bottom edge: a chain of seven.
const std::vector<BoardPos> kChainOfSeven{{2, 13},  {4, 13},  {6, 13},  {8, 13},
                                          {10, 13}, {12, 13}, {14, 13}, {16, 13}};

BoardGrid Open(std::initializer_list<std::vector<BoardPos>> parts) {
  BoardGrid b = AllLinesExcept({});
  for (const auto& part : parts) {
    for (const BoardPos& l : part) b[l.row][l.col] = 0;
  }
  return b;
}

int LineOf(BoardPos slot) {
  const auto& g = master::TheGeometry();
  for (int i = 0; i < kLineSlots; ++i) {
    if (g.slot[i] == slot) return i;
  }
  return -1;
}

TEST(MasterSolver, HandMadeEndgames) {
  const struct {
    const char* name;
    BoardGrid board;
    int value;                   // for the player to move, of the boxes still open
    std::vector<BoardPos> best;  // the best lines (empty: any)
  } cases[] = {
      // The mover must open it; the other takes all three.
      {"a chain of three", Open({kChainOfThree}), -3, {}},
      // Give the single box away; the other must then open the chain.
      {"a chain of three and a single box", Open({kChainOfThree, kSingleBox}), 2, kSingleBox},
      // Opening the loop costs one box net (the other takes four and gives three); opening
      // the chain costs three (the other keeps control and takes the loop).
      {"a loop of four and a chain of three", Open({kLoopOfFour, kChainOfThree}), -1, kLoopOfFour},
      {"a chain of seven", Open({kChainOfSeven}), -7, {}},
  };
  for (const auto& c : cases) {
    Solver solver(16);
    const master::SolveResult r = solver.Solve(master::FromBoard(c.board), 1000000);
    ASSERT_TRUE(r.complete) << c.name;
    EXPECT_EQ(r.value, c.value) << c.name;
    if (!c.best.empty()) {
      bool among = false;
      for (const BoardPos& l : c.best) among = among || LineOf(l) == r.line;
      EXPECT_TRUE(among) << c.name << ": line " << r.line;
    }
  }
}

TEST(MasterSolver, DecliningTheLastTwoBoxesWins) {
  // The other player opened the chain of three at the left edge; a chain of seven is left.
  BoardGrid b = Open({kChainOfThree, kChainOfSeven});
  b[3][2] = 1;
  Solver solver(16);
  // Take the first box, decline the last two, and the other must open the seven: 1 - 2 + 7.
  master::SolveResult r = solver.Solve(master::FromBoard(b), 1000000);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.value, 6);
  EXPECT_EQ(r.line, LineOf({3, 4}));
  b[3][4] = 1;
  r = solver.Solve(master::FromBoard(b), 1000000);
  EXPECT_EQ(r.value, 5);
  EXPECT_EQ(r.line, LineOf({2, 7})) << "the double-dealing line, not the capture (3, 6)";
  // The level itself plays the same.
  const std::function<double()> random = [] { return 0.5; };
  EXPECT_EQ(ChooseMove(b, kMasterLevel, random, {}), (BoardPos{2, 7}));
  // With nothing after the chain, the two boxes are simply taken.
  BoardGrid alone = Open({kChainOfThree});
  alone[3][2] = 1;
  alone[3][4] = 1;
  EXPECT_EQ(ChooseMove(alone, kMasterLevel, random, {}), (BoardPos{3, 6}));
}

TEST(MasterPosition, ChainsAndLoopsAreFoundAndLongOnesCounted) {
  const Position p =
      master::FromBoard(Open({kChainOfThree, kSingleBox, kLoopOfFour, kChainOfSeven}));
  std::map<std::pair<bool, int>, int> found;  // (loop, boxes) -> how many
  for (const master::Component& c : master::Components(p)) {
    ++found[{c.loop, c.boxes}];
    EXPECT_TRUE(c.isolated);
    EXPECT_EQ(c.lines.size(), static_cast<std::size_t>(c.boxes + (c.loop ? 0 : 1)));
  }
  const std::map<std::pair<bool, int>, int> expected{
      {{false, 1}, 1}, {{false, 3}, 1}, {{false, 7}, 1}, {{true, 4}, 1}};
  EXPECT_EQ(found, expected);
  EXPECT_EQ(master::CountLongChains(p), 3) << "the chains of three and seven and the loop";
  EXPECT_EQ(master::CountLongChains(master::FromBoard(Open({kSingleBox}))), 0);
  // A chain of two is short.
  EXPECT_EQ(master::CountLongChains(master::FromBoard(Open({{{2, 3}, {4, 3}, {5, 2}}}))), 0);
  // Three chains meeting at a box with three open sides: not isolated, each short.
  const Position junction =
      master::FromBoard(Open({{{4, 5}, {5, 4}, {5, 6}, {3, 4}, {7, 6}, {6, 5}}}));
  for (const master::Component& c : master::Components(junction)) EXPECT_FALSE(c.isolated);
  EXPECT_EQ(master::CountLongChains(junction), 0);
}

TEST(MasterLoony, ValuesOfSimpleLoonyEndgames) {
  master::LoonyValues v;
  using P = master::Piece;
  EXPECT_EQ(v.Value({}), 0);
  EXPECT_EQ(v.Value({{false, 3}}), -3);
  EXPECT_EQ(v.Value({{false, 3}, {false, 1}}), 2);
  EXPECT_EQ(v.Value({{true, 4}, {false, 3}}), -1);
  // Two long chains: the other player takes one box of the three, declines two and takes
  // all four: 1 - 2 + 4.
  EXPECT_EQ(v.Value({{false, 3}, {false, 4}}), -3);
  // The values agree with the exhaustive search on the same boards.
  const struct {
    BoardGrid board;
    std::vector<P> pieces;
  } boards[] = {
      {Open({kChainOfThree, kChainOfSeven}), {{false, 3}, {false, 7}}},
      {Open({kLoopOfFour, kChainOfSeven, kSingleBox}), {{true, 4}, {false, 7}, {false, 1}}},
  };
  for (const auto& c : boards) {
    Solver solver(16);
    const master::SolveResult r = solver.Solve(master::FromBoard(c.board), 5000000);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(v.Value(c.pieces), r.value);
    EXPECT_EQ(v.PositionValue(master::FromBoard(c.board)), r.value);
  }
}

// A plain minimax of the boxes still open, over every order of the undrawn lines.
int Minimax(BoardGrid& b, std::map<std::vector<std::int16_t>, int>& seen) {
  std::vector<std::int16_t> key;
  ForEachLineSlot([&](int r, int c) { key.push_back(b[r][c]); });
  if (const auto it = seen.find(key); it != seen.end()) return it->second;
  int best = -1000;
  bool any = false;
  ForEachLineSlot([&](int r, int c) {
    if (b[r][c] != 0) return;
    any = true;
    const SlotBoxes boxes = BoxesOf(r, c);
    b[r][c] = 1;
    const int closed = (BoxClosed(b, boxes.first.row, boxes.first.col) ? 1 : 0) +
                       (BoxClosed(b, boxes.second.row, boxes.second.col) ? 1 : 0);
    const int v = closed > 0 ? closed + Minimax(b, seen) : -Minimax(b, seen);
    b[r][c] = 0;
    best = std::max(best, v);
  });
  if (!any) best = 0;
  seen.emplace(std::move(key), best);
  return best;
}

TEST(MasterSolver, AgreesWithPlainMinimaxOnEndgamesOfRealGames) {
  // Endgames of 11 undrawn lines from games of the advanced level against itself.
  std::mt19937_64 gen(7);
  const std::function<double()> random = [&] {
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  for (int game = 0; game < 30; ++game) {
    BoardGrid b{};
    while (kLineSlots - CountDrawnLines(b) > 11) {
      const BoardPos m = ChooseMove(b, 2, random, {});
      b[m.row][m.col] = 1;
    }
    std::map<std::vector<std::int16_t>, int> seen;
    const int expected = Minimax(b, seen);
    Solver solver(14);
    const master::SolveResult r = solver.Solve(master::FromBoard(b), 10000000);
    ASSERT_TRUE(r.complete);
    EXPECT_EQ(r.value, expected) << "game " << game;
    // The line it gives is worth that value.
    const BoardPos line = master::TheGeometry().slot[r.line];
    const SlotBoxes boxes = BoxesOf(line.row, line.col);
    b[line.row][line.col] = 1;
    const int closed = (BoxClosed(b, boxes.first.row, boxes.first.col) ? 1 : 0) +
                       (BoxClosed(b, boxes.second.row, boxes.second.col) ? 1 : 0);
    const int rest = Minimax(b, seen);
    EXPECT_EQ(closed > 0 ? closed + rest : -rest, expected) << "game " << game;
  }
}

TEST(MasterLevel, PlaysWholeGamesThroughTheSameHooks) {
  std::mt19937_64 gen(3);
  bool master_moves = false;
  int draws = 0;  // by the master
  const std::function<double()> random = [&] {
    draws += master_moves ? 1 : 0;
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  int blinks = 0;  // by the master
  const std::function<void()> blink = [&] { blinks += master_moves ? 1 : 0; };
  BoardGrid b{};
  int moves = 0;
  while (CountDrawnLines(b) < kLineSlots) {
    const BoardGrid before = b;
    const int level = moves % 2 == 0 ? kMasterLevel : 2;
    master_moves = level == kMasterLevel;
    const BoardPos m = ChooseMove(b, level, random, blink);
    ASSERT_EQ(b, before);
    ASSERT_TRUE(IsLineSlot(m.row, m.col));
    ASSERT_EQ(b[m.row][m.col], 0);
    b[m.row][m.col] = 1;
    ++moves;
  }
  EXPECT_GT(draws, 0) << "random numbers choose among equal lines";
  EXPECT_GT(blinks, 0) << "the longer searches keep the display alive";
  EXPECT_EQ(ChooseMove(b, kMasterLevel, random, blink), kNoMove);
}

}  // namespace
}  // namespace stip
