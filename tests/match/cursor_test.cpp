/*
 * Drives StepCursor and NextComputerKey over a virtual console and checks where the cursor lands
 * and which tone sounds. A table pins single steps, a search then shows that the arrows connect
 * all slots, and a last test lets the computer's keys walk between each pair of slots. The tests
 * share the rig's state, whose CursorRow and CursorCol are both input and result of a step, and
 * its tone record, which has to be cleared before tones are counted.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/field.h"
#include "match/match.h"
#include "support/rig.h"

namespace stip {
namespace {

// 0.2 tick is 6.4 steps of 1/32; the fraction is dropped, which leaves 6/32 = 0.1875.
const RecordedTone kClick{1000, 6.0 / 32};  // 0.2 tick, kept to 1/32
const RecordedTone kBeep{200, 1};

std::vector<BoardPos> AllLineSlots() {
  std::vector<BoardPos> slots;
  ForEachLineSlot([&](int r, int c) { slots.push_back({r, c}); });
  return slots;
}

struct CursorTest : ::testing::Test {
  test::Rig rig;
  // Refers into rig, so it must stay declared after it: members are initialised in order of
  // declaration.
  GameState& s = rig.state;
  // Steps from `from` with `key`; returns the new position.
  BoardPos StepFrom(BoardPos from, const Key& key) {
    // Setting the cursor first makes each step independent of the one before, so callers may try
    // slots in whatever order they like.
    s.CursorRow = from.row;
    s.CursorCol = from.col;
    StepCursor(rig.program, key);
    return {s.CursorRow, s.CursorCol};
  }
};

TEST_F(CursorTest, StepTable) {
  // (0, 0) can stand for a refusal because line slots start at row 2 and column 2, so no real step
  // ends there.
  constexpr BoardPos kRefused{0, 0};
  const struct {
    BoardPos from;
    Key key;
    BoardPos to;  // kRefused: the cursor stays and a beep sounds
  } cases[] = {
      // The start slot on the top row.
      {{2, 3}, keys::Up, kRefused},
      {{2, 3}, keys::Left, {3, 2}},
      {{2, 3}, keys::Down, {3, 2}},
      {{2, 3}, keys::Right, {3, 4}},
      // Top row, right end: Right drops into the rightmost column.
      {{2, 27}, keys::Up, kRefused},
      {{2, 27}, keys::Right, {3, 28}},
      // A horizontal slot in the middle.
      {{8, 11}, keys::Up, {7, 10}},
      {{8, 11}, keys::Down, {9, 10}},
      {{8, 11}, keys::Left, {9, 10}},
      {{8, 11}, keys::Right, {9, 12}},
      // A vertical slot in the middle.
      {{9, 10}, keys::Up, {8, 11}},
      {{9, 10}, keys::Right, {8, 11}},
      {{9, 10}, keys::Down, {10, 11}},
      {{9, 10}, keys::Left, {8, 9}},
      // The bottom row runs along itself.
      {{16, 3}, keys::Left, kRefused},
      {{16, 3}, keys::Right, {16, 5}},
      {{16, 3}, keys::Up, {15, 2}},
      {{16, 11}, keys::Down, kRefused},
      {{16, 11}, keys::Left, {16, 9}},
      {{16, 27}, keys::Right, kRefused},
      {{16, 27}, keys::Down, kRefused},
      {{16, 27}, keys::Up, {15, 26}},
      {{16, 27}, keys::Left, {16, 25}},
      // The leftmost column.
      {{3, 2}, keys::Left, kRefused},
      {{3, 2}, keys::Up, {2, 3}},
      {{9, 2}, keys::Left, kRefused},
      {{15, 2}, keys::Left, kRefused},
      {{15, 2}, keys::Down, {16, 3}},
      // The rightmost column runs along itself.
      {{3, 28}, keys::Up, kRefused},
      {{3, 28}, keys::Right, kRefused},
      {{3, 28}, keys::Down, {5, 28}},
      {{3, 28}, keys::Left, {2, 27}},
      {{9, 28}, keys::Up, {7, 28}},
      {{9, 28}, keys::Right, kRefused},
      {{15, 28}, keys::Down, kRefused},
      {{15, 28}, keys::Left, {14, 27}},
      {{15, 28}, keys::Up, {13, 28}},
      // Next to the rightmost column.
      {{14, 27}, keys::Right, {15, 28}},
      {{14, 27}, keys::Down, {15, 26}},
      {{13, 26}, keys::Right, {12, 27}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "(" << c.from.row << ", " << c.from.col << ") " << c.key.Name());
    rig.backend.ClearTones();
    const BoardPos to = StepFrom(c.from, c.key);
    if (c.to == kRefused) {
      EXPECT_EQ(to, c.from);
      // Comparing the whole record, not just looking for a beep, also fails when a refused step
      // clicks as well or beeps twice.
      EXPECT_EQ(rig.backend.tones(), std::vector<RecordedTone>{kBeep});
    } else {
      EXPECT_EQ(to, c.to);
      EXPECT_EQ(rig.backend.tones(), std::vector<RecordedTone>{kClick});
    }
  }
}

TEST_F(CursorTest, ArrowsReachEverySlotFromEverySlotAndStayOnLineSlots) {
  const std::vector<BoardPos> slots = AllLineSlots();
  // Horizontal slots: 8 even rows of 13, or 104. Vertical slots: 7 odd rows of 14, or 98. Together
  // 202.
  ASSERT_EQ(slots.size(), 202u);
  for (const BoardPos start : slots) {
    std::set<std::pair<int, int>> seen{{start.row, start.col}};
    std::vector<BoardPos> todo{start};
    while (!todo.empty()) {
      const BoardPos from = todo.back();
      todo.pop_back();
      for (const Key& key : {keys::Up, keys::Down, keys::Left, keys::Right}) {
        const BoardPos to = StepFrom(from, key);
        ASSERT_TRUE(IsLineSlot(to.row, to.col))
            << "(" << from.row << ", " << from.col << ") " << key.Name() << " gives (" << to.row
            << ", " << to.col << ")";
        if (seen.insert({to.row, to.col}).second) todo.push_back(to);
      }
      // Tones are not checked here; clearing them keeps the record from growing over some 163,000
      // steps (202 starts x 202 slots x 4 keys).
      rig.backend.ClearTones();
    }
    EXPECT_EQ(seen.size(), 202u) << "from (" << start.row << ", " << start.col << ")";
  }
}

TEST_F(CursorTest, ComputerKeysWalkFromEverySlotToEveryOtherWithoutARefusal) {
  const std::vector<BoardPos> slots = AllLineSlots();
  MatchState m;
  for (const BoardPos start : slots) {
    for (const BoardPos target : slots) {
      s.CursorRow = start.row;
      s.CursorCol = start.col;
      s.ComputerMove = target;
      // Marking the move as chosen makes NextComputerKey walk to the target set above instead of
      // choosing one itself. The pause count is reset too, since the rests counted below depend on
      // it.
      m.MoveChosen = true;
      m.PauseCount = 0;
      rig.backend.ClearTones();
      int steps = 0;
      int rests = 0;
      Key key;
      do {
        key = NextComputerKey(rig.program, m);
        if (key == keys::Enter) break;
        // An empty key means a pass without a step, which is allowed only once the cursor has
        // arrived.
        if (key.empty()) {
          ++rests;
          ASSERT_EQ((BoardPos{s.CursorRow, s.CursorCol}), target) << "rests only on the target";
        } else {
          StepCursor(rig.program, key);
          ++steps;
        }
        // Turns a walk that circles for ever into a failure instead of a hang.
        ASSERT_LT(steps, 60) << "no arrival from (" << start.row << ", " << start.col << ") to ("
                             << target.row << ", " << target.col << ")";
      } while (true);
      ASSERT_EQ((BoardPos{s.CursorRow, s.CursorCol}), target);
      // The count holds for start == target too: no steps, three rests, then Enter.
      EXPECT_EQ(rests, 3);
      EXPECT_FALSE(m.MoveChosen);
      ASSERT_EQ(rig.Beeps(), 0) << "refused step from (" << start.row << ", " << start.col
                                << ") to (" << target.row << ", " << target.col << ")";
      // One click for each step, so a step that stayed silent or sounded twice would show up here.
      ASSERT_EQ(rig.TonesOf(1000), steps);
    }
  }
}

}  // namespace
}  // namespace stip
