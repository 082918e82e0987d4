// Clicks on the board: a line slot is selected with the step click, the selected one drawn
// as Enter draws it; clicks beside the slots and on the computer's turn do nothing.
#include <gtest/gtest.h>

#include <optional>

#include "match/match.h"
#include "model/field.h"
#include "support/rig.h"

namespace stip {
namespace {

Key ClickOn(int r, int c, int offset = 0) {
  const ScreenPos at = SlotScreenPos(r, c);
  return Key::Click({at.row, at.col + offset});
}

TEST(SlotAtScreenPos, FindsTheSlotUnderACellAndNothingBesideThem) {
  const struct {
    ScreenPos cell;
    std::optional<BoardPos> slot;
  } cases[] = {
      {{5, 8}, BoardPos{2, 3}},      // first cell of the top-left line
      {{5, 11}, BoardPos{2, 3}},     // its last cell
      {{5, 7}, std::nullopt},        // the dot left of it
      {{5, 12}, std::nullopt},       // the dot right of it
      {{6, 7}, BoardPos{3, 2}},      // the left side of the first box
      {{6, 8}, std::nullopt},        // inside the box
      {{19, 71}, BoardPos{16, 27}},  // the bottom-right line
      {{18, 72}, BoardPos{15, 28}},  // the right side of the last box
      {{4, 8}, std::nullopt},        // above the field
      {{20, 8}, std::nullopt},       // below it
      {{2, 5}, std::nullopt},        // the title box
      {{23, 20}, std::nullopt},      // the status line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotAtScreenPos(c.cell), c.slot) << c.cell.row << "," << c.cell.col;
  }
  // Every cell of every slot leads back to it, and no other cell leads anywhere.
  int slot_cells = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::optional<BoardPos> slot = SlotAtScreenPos({row, col});
      if (!slot) continue;
      ++slot_cells;
      const ScreenPos at = SlotScreenPos(slot->row, slot->col);
      EXPECT_EQ(at.row, row);
      EXPECT_GE(col, at.col);
      EXPECT_LT(col, at.col + SlotScreenWidth(slot->row));
    }
  }
  EXPECT_EQ(slot_cells, 104 * 4 + 98);
}

struct ClickTest : ::testing::Test {
  test::Rig rig;
  GameState& s = rig.state;
  void SetUp() override { s.PlayerName = {"", "Ann     ", "Bob     "}; }
};

TEST_F(ClickTest, AClickSelectsASlotAndASecondClickDrawsIt) {
  BoardPos at_first_wait{};
  int waits = 0;
  rig.backend.OnIdle([&] {
    if (++waits == 2) at_first_wait = {s.CursorRow, s.CursorCol};
  });
  rig.backend.Press({ClickOn(16, 27, 2), ClickOn(16, 27), keys::Escape});
  PlayMatch(rig.program);
  EXPECT_EQ(at_first_wait, (BoardPos{16, 27})) << "the first click moved the selection";
  EXPECT_EQ(rig.TonesOf(1000), 1) << "one step click";
  EXPECT_EQ(s.Board[16][27], 1) << "the second click drew the line";
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(rig.TonesOf(1250), 1) << "with the tones of Enter";
  EXPECT_EQ(rig.Beeps(), 0);
  EXPECT_EQ(s.CurrentPlayer, 2);
  EXPECT_EQ(rig.Text(19, 68, 4), "────");
  EXPECT_EQ(rig.Text(5, 8, 4), "    ") << "the slot left behind shows it is empty";
}

TEST_F(ClickTest, ClicksBesideTheSlotsDoNothingAndADrawnSelectedSlotBeeps) {
  rig.backend.Press({Key::Click({5, 7}), Key::Click({6, 9}), Key::Click({2, 10}),
                     Key::Click({23, 30}), Key::Click({1, 1}), Key::Click({25, 80})});
  rig.backend.Press({keys::Enter, keys::Down, ClickOn(2, 3), ClickOn(2, 3), keys::Escape});
  PlayMatch(rig.program);
  EXPECT_EQ(s.Board[2][3], 1);
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(rig.TonesOf(1000), 2) << "Down, then the click back onto the drawn line";
  EXPECT_EQ(rig.Beeps(), 1) << "the click on the drawn selected line, as Enter there";
  EXPECT_EQ(s.CurrentPlayer, 2);
}

TEST_F(ClickTest, ClicksOnTheComputersTurnAreDroppedSilently) {
  s.PlayerName = {"", "COMPUTER", "Bob     "};
  rig.program.hooks.computer_chose = [&] {
    s.ComputerMove = {16, 27};
    rig.backend.TypeAhead({ClickOn(2, 3), ClickOn(9, 10), ClickOn(9, 10)});
  };
  rig.backend.Press(keys::Escape);  // once Bob's turn idles
  BoardPos cursor_at_bobs_turn{};
  rig.backend.OnIdle([&] { cursor_at_bobs_turn = {s.CursorRow, s.CursorCol}; });
  PlayMatch(rig.program);
  EXPECT_EQ(s.Board[16][27], 1);
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(cursor_at_bobs_turn, (BoardPos{16, 27}));
  EXPECT_EQ(rig.Beeps(), 0);
}

TEST_F(ClickTest, ClicksAreWantedOnlyWhileTheBoardIsShown) {
  EXPECT_FALSE(rig.backend.pointer_wanted());
  bool wanted_in_match = false;
  rig.backend.OnIdle([&] { wanted_in_match = rig.backend.pointer_wanted(); });
  rig.backend.Press(keys::Escape);
  PlayMatch(rig.program);
  EXPECT_TRUE(wanted_in_match);
  EXPECT_FALSE(rig.backend.pointer_wanted()) << "off again after Escape";

  // And off when the match is left by an exception (the end of the script here).
  test::Rig other;
  other.state.PlayerName = {"", "Ann     ", "Bob     "};
  test::RunUntilScriptEnds([&] { PlayMatch(other.program); });
  EXPECT_FALSE(other.backend.pointer_wanted());
}

TEST_F(ClickTest, AClickAtTheWinnerLineIsNoAnswerAndNoRefusal) {
  s.PlayerName = {"", "COMPUTER", "COMPUTER"};
  s.Level = 1;
  rig.console.SeedRandom(7);
  rig.backend.Press({Key::Click({23, 10}), ClickOn(2, 3), keys::Escape});
  PlayMatch(rig.program);
  EXPECT_EQ(CountDrawnLines(s.Board), 202);
  EXPECT_EQ(rig.Beeps(), 0);
  EXPECT_EQ(rig.backend.PendingKeys(), 0u);
}

}  // namespace
}  // namespace stip
