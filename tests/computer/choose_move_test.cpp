#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"

namespace stip::test {
namespace {

struct Counter {
  int blinks = 0;
  std::function<void()> Hook() {
    return [this] { ++blinks; };
  }
};

// ---- Closing a box: the first closing line in scan order, no random draw at all ----

struct CloseCase {
  std::string name;
  BoardGrid board;
  BoardPos expected;
};
void PrintTo(const CloseCase& t, std::ostream* os) { *os << t.name; }

class CloseBoxTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseBoxTest, TakesFirstClosingLineAtBothLevels) {
  const CloseCase& t = GetParam();
  for (int level : {1, 2}) {
    Counter counter;
    const BoardPos move = ChooseMove(
        t.board, level,
        [] {
          ADD_FAILURE() << "no random draw expected";
          return 0.0;
        },
        counter.Hook());
    EXPECT_EQ(move, t.expected) << "level " << level;
    // One blink after each row scanned without a find.
    EXPECT_EQ(counter.blinks, t.expected.row - 2) << "level " << level;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseBoxTest,
    testing::Values(
        CloseCase{"BoxAt3_3", WithLines({{2, 3}, {3, 2}, {3, 4}}), {4, 3}},
        // Box (5,5) lacks (6,5), box (3,9) lacks (3,10): row 3 comes first.
        CloseCase{"EarlierRowFirst",
                  WithLines({{4, 5}, {5, 4}, {5, 6}, {2, 9}, {4, 9}, {3, 8}}),
                  {3, 10}},
        // Box (7,11) lacks (7,12), box (7,5) lacks (7,4): leftmost in the row first.
        CloseCase{"LeftmostInRowFirst",
                  WithLines({{6, 11}, {8, 11}, {7, 10}, {6, 5}, {8, 5}, {7, 6}}),
                  {7, 4}},
        // (4,5) closes (3,5) and (5,5) at once; the single closer (9,10) comes later.
        CloseCase{
            "DoubleBeforeSingle",
            WithLines({{2, 5}, {3, 4}, {3, 6}, {6, 5}, {5, 4}, {5, 6}, {8, 11}, {10, 11}, {9, 12}}),
            {4, 5}},
        // The single closer (3,20) comes before the double closer (4,5).
        CloseCase{
            "SingleBeforeDouble",
            WithLines({{2, 5}, {3, 4}, {3, 6}, {6, 5}, {5, 4}, {5, 6}, {2, 21}, {4, 21}, {3, 22}}),
            {3, 20}},
        // An edge line closes the one box inside the field.
        CloseCase{"TopEdge", WithLines({{4, 7}, {3, 6}, {3, 8}}), {2, 7}},
        CloseCase{"BottomEdge", WithLines({{14, 9}, {15, 8}, {15, 10}}), {16, 9}},
        CloseCase{"LeftEdge", WithLines({{8, 3}, {10, 3}, {9, 4}}), {9, 2}},
        CloseCase{"RightEdge", WithLines({{10, 27}, {12, 27}, {11, 26}}), {11, 28}}),
    [](const auto& param_info) { return param_info.param.name; });

// ---- Random draws: which draw is taken, and how many numbers are used ----

struct DrawCase {
  std::string name;
  BoardGrid board;
  int level;
  std::vector<BoardPos> draws;  // exactly the draws the choice must make
  BoardPos expected;
};
void PrintTo(const DrawCase& t, std::ostream* os) { *os << t.name; }

class RandomDrawTest : public testing::TestWithParam<DrawCase> {};

TEST_P(RandomDrawTest, TakesTheRightDraw) {
  const DrawCase& t = GetParam();
  ASSERT_FALSE(HasThreeSidedBox(t.board));
  ScriptedRandom random(t.draws);
  Counter counter;
  const BoardPos move = ChooseMove(
      t.board, t.level, [&] { return random.Next(); }, counter.Hook());
  EXPECT_EQ(move, t.expected);
  EXPECT_EQ(random.calls, 2 * t.draws.size());
  if (t.draws.size() < 50) {
    // Fifteen row blinks of the box search, then one per draw.
    EXPECT_EQ(counter.blinks, 15 + static_cast<int>(t.draws.size()));
  }
}

std::vector<BoardPos> Repeat(BoardPos s, int n) { return std::vector<BoardPos>(n, s); }
std::vector<BoardPos> Concat(std::initializer_list<std::vector<BoardPos>> parts) {
  std::vector<BoardPos> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
// Nine different empty lines of the ladders, each giving a chain away.
const std::vector<BoardPos> kNineUnsafe{{2, 5},  {4, 7},  {6, 9},   {8, 13}, {10, 15},
                                        {12, 3}, {14, 5}, {16, 25}, {2, 27}};
// (2,3) and (3,2) drawn: box (3,3) has two sides.
const BoardGrid kCorner = WithLines({{2, 3}, {3, 2}});

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomDrawTest,
    testing::Values(
        DrawCase{"EmptyFieldBeginners", BoardGrid{}, 1, {{9, 14}}, {9, 14}},
        DrawCase{"EmptyFieldAdvanced", BoardGrid{}, 2, {{16, 27}}, {16, 27}},
        // Giving box (3,3) its third side is unsafe; a line far from it is safe.
        DrawCase{"UnsafeVerticalPassedOver", kCorner, 2, {{3, 4}, {9, 14}}, {9, 14}},
        DrawCase{"UnsafeHorizontalPassedOver", kCorner, 2, {{4, 3}, {9, 14}}, {9, 14}},
        // The third side can be the far side of the box, two rows or columns away.
        DrawCase{
            "UnsafeFarSideHorizontal", WithLines({{3, 2}, {3, 4}}), 2, {{4, 3}, {9, 14}}, {9, 14}},
        DrawCase{
            "UnsafeFarSideVertical", WithLines({{2, 3}, {4, 3}}), 2, {{3, 4}, {9, 14}}, {9, 14}},
        DrawCase{"OccupiedPassedOver", kCorner, 2, {{2, 3}, {9, 14}}, {9, 14}},
        DrawCase{"LineNextToTwoSidedBoxSafe", kCorner, 2, {{2, 5}}, {2, 5}},
        DrawCase{"BeginnersHoldToSafeForNineDraws",
                 kCorner,
                 1,
                 Concat({Repeat({3, 4}, 9), {{9, 14}}}),
                 {9, 14}},
        // Ladders: every empty line is unsafe, every vertical is occupied.
        DrawCase{"BeginnersTakeFirstEmptyFromTenthDraw",
                 Ladders(),
                 1,
                 Concat({kNineUnsafe, {{3, 2}, {8, 11}}}),
                 {8, 11}},
        DrawCase{"BeginnersTakeTenthDrawWhenEmpty",
                 Ladders(),
                 1,
                 Concat({kNineUnsafe, {{8, 11}}}),
                 {8, 11}},
        // No empty draw before the 50th: the least loss decides, ties to the first line.
        DrawCase{"BeginnersNoEmptyBeforeFiftieth",
                 Ladders(),
                 1,
                 Concat({kNineUnsafe, Repeat({3, 2}, 40), {{8, 11}}}),
                 {2, 3}},
        DrawCase{"AdvancedNeverTakeUnsafe",
                 Ladders(),
                 2,
                 Concat({kNineUnsafe, Repeat({8, 11}, 41)}),
                 {2, 3}},
        DrawCase{"LevelZeroPlaysAsAdvanced",
                 Ladders(),
                 0,
                 Concat({kNineUnsafe, Repeat({8, 11}, 41)}),
                 {2, 3}},
        // A safe 50th draw is not taken; the least loss picks (2,5), the first line that
        // loses nothing.
        DrawCase{"SafeFiftiethNotTakenBeginners",
                 WithLines({{2, 3}}),
                 1,
                 Concat({Repeat({2, 3}, 49), {{16, 27}}}),
                 {2, 5}},
        DrawCase{"SafeFiftiethNotTakenAdvanced",
                 WithLines({{2, 3}}),
                 2,
                 Concat({Repeat({2, 3}, 49), {{16, 27}}}),
                 {2, 5}}),
    [](const auto& param_info) { return param_info.param.name; });

// ---- Least loss: reached with fifty draws of the line (2,3) ----

struct LossCase {
  std::string name;
  BoardGrid board;
  BoardPos expected;
};
void PrintTo(const LossCase& t, std::ostream* os) { *os << t.name; }

class LeastLossTest : public testing::TestWithParam<LossCase> {};

TEST_P(LeastLossTest, ChoosesLineLosingFewestBoxes) {
  const LossCase& t = GetParam();
  ASSERT_FALSE(HasThreeSidedBox(t.board));
  ASSERT_TRUE(CellsWellFormed(t.board));
  for (int level : {1, 2}) {
    // Level 1 would take an empty (2,3) at the tenth draw; these boards draw it.
    if (level == 1 && t.board[2][3] == 0) continue;
    int calls = 0;
    const BoardPos move = ChooseMove(
        t.board, level,
        [&] {
          ++calls;
          return 0.0;
        },
        nullptr);
    EXPECT_EQ(move, t.expected) << "level " << level;
    EXPECT_EQ(calls, 100) << "level " << level;
  }
}

// Box (9,27) has only its left side: (9,28) gives nothing away, the chains above and below
// it lose three boxes each, and every other column loses seven.
BoardGrid LaddersWithSafeLine() {
  BoardGrid b = Ladders();
  b[9][28] = 0;
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeastLossTest,
    testing::Values(
        // Every candidate loses seven: the first in scan order.
        LossCase{"TieGoesToFirst", Ladders(), {2, 3}},
        // Row 2 loses 7, then (2,27) loses 3, then (9,28) loses 0; (10,27) later loses 3.
        LossCase{"ZeroLossReachedLater", LaddersWithSafeLine(), {9, 28}},
        // Boxes (13,3), (13,5), (15,3), (15,5), (15,7), (15,9) are open, every other box is
        // closed. (13,4) sets off two chains that meet in box (15,5) and lose all six; all
        // other lines are drawn in its simulation, so (15,6), which alone would lose only
        // (15,7) and (15,9), is no candidate any more.
        LossCase{"SimulatedLinesAreNoCandidates",
                 AllLinesExcept({{16, 9}, {15, 4}, {15, 6}, {15, 8}, {14, 3}, {14, 5}, {13, 4}}),
                 {13, 4}},
        // A ring of four boxes (3,3), (3,5), (5,3), (5,5) loses 4, its last line closing two
        // boxes at once; the chain (15,3), (15,5), (15,7) loses 3 and wins. Counting the
        // double box once would tie the ring at 3 and choose (3,4).
        LossCase{
            "DoubleBoxCountsTwo",
            AllLinesExcept({{3, 4}, {4, 3}, {4, 5}, {5, 4}, {15, 2}, {15, 4}, {15, 6}, {16, 7}}),
            {15, 2}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(LeastLossTest, SimulatesOnlyLinesNoEarlierSimulationDrew) {
  // On the ladders each line of row 2 takes two passes (the chain, then nothing) and draws
  // its whole column for the opponent, so no line below row 2 is simulated: 13 x 2 passes
  // after 15 row blinks and 50 draws.
  Counter counter;
  ChooseMove(
      Ladders(), 2, [] { return 0.0; }, counter.Hook());
  EXPECT_EQ(counter.blinks, 15 + 50 + 26);
}

TEST(LeastLossTest, BlinksOncePerSimulationPassWhereverTheChainRuns) {
  // One chain through all 91 boxes, row by row, turning at the ends: in the rows it runs
  // against the scan order a pass draws one line, so the simulation of (3, 2), its open
  // end, takes 35 passes, the last drawing nothing; it draws every other line, so no other
  // candidate is left. A column chain open at both ends runs with the scan order: two
  // passes for (2, 3).
  BoardGrid snake = AllLinesExcept({{3, 2}, {15, 28}});
  for (int r = 3; r <= 15; r += 2) {
    for (int c = 4; c <= 26; c += 2) snake[r][c] = 0;
    if (r < 15) snake[r + 1][(r - 3) % 4 == 0 ? 27 : 3] = 0;
  }
  const BoardGrid column =
      AllLinesExcept({{2, 3}, {4, 3}, {6, 3}, {8, 3}, {10, 3}, {12, 3}, {14, 3}, {16, 3}});
  struct Case {
    const char* name;
    BoardGrid board;
    BoardPos move;
    int passes;
  };
  for (const Case& c : {Case{"snake", snake, {3, 2}, 35}, Case{"column", column, {2, 3}, 2}}) {
    Counter counter;
    EXPECT_EQ(ChooseMove(
                  c.board, 2, [] { return 0.0; }, counter.Hook()),
              c.move)
        << c.name;
    EXPECT_EQ(counter.blinks, 15 + 50 + c.passes) << c.name;
  }
}

// ---- Full field ----

TEST(ChooseMoveTest, FullFieldGivesNoMoveWithoutDrawing) {
  int calls = 0;
  EXPECT_EQ(ChooseMove(
                AllLinesExcept({}), 2,
                [&] {
                  ++calls;
                  return 0.0;
                },
                nullptr),
            kNoMove);
  EXPECT_EQ(calls, 0);
}

// A source that strays out of 0 <= r < 1 still gives a slot of the field, at the nearest end.
TEST(ChooseMoveTest, StrayRandomNumbersStayInTheField) {
  EXPECT_EQ(ChooseMove(
                BoardGrid{}, 2, [] { return 1.0; }, nullptr),
            (BoardPos{16, 27}));
  EXPECT_EQ(ChooseMove(
                BoardGrid{}, 2, [] { return -3.0; }, nullptr),
            (BoardPos{2, 3}));
  EXPECT_EQ(ChooseMove(
                BoardGrid{}, 2, [] { return 1e300; }, nullptr),
            (BoardPos{16, 27}));
}

}  // namespace
}  // namespace stip::test
