#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"
#include "match/board_screen.h"
#include "match/match.h"
#include "support/rig.h"

namespace stip::test {
namespace {

std::vector<BoardPos> AllSlots() {
  std::vector<BoardPos> slots;
  ForEachLineSlot([&](int r, int c) { slots.push_back({r, c}); });
  return slots;
}

// Over random positions at both levels the program's choice is an empty line slot, and
// Board, Score, CurrentPlayer and the screen outside the selected slot come back unchanged.
TEST(ChooseComputerMoveTest, ChoosesAnEmptySlotAndLeavesTheMatchAlone) {
  std::mt19937 gen(20261220);
  std::vector<BoardPos> slots = AllSlots();
  for (int round = 0; round < 300; ++round) {
    Rig rig;
    GameState& s = rig.state;
    s.Level = 1 + round % 2;
    rig.console.SeedRandom(round);
    std::shuffle(slots.begin(), slots.end(), gen);
    const int drawn = static_cast<int>(gen() % kLineSlots);  // 0 to 201 lines
    for (int i = 0; i < drawn; ++i) s.Board[slots[i].row][slots[i].col] = 1;
    s.CursorRow = slots[0].row;
    s.CursorCol = slots[0].col;
    s.Score = {0, 17, 4};
    s.CurrentPlayer = 2;
    s.BlinkTime = static_cast<float>(rig.console.ClockSeconds());
    DrawBoardScreen(rig.program);
    int hook_calls = 0;
    const BoardGrid before = s.Board;
    const Screen screen_before = rig.screen();
    s.ComputerMove = {-1, -1};
    rig.program.hooks.computer_chose = [&] {
      ++hook_calls;
      EXPECT_NE(s.ComputerMove, (BoardPos{-1, -1})) << "the hook comes after the choice";
    };

    MatchState match;
    ChooseComputerMove(rig.program, match);

    const BoardPos m = s.ComputerMove;
    ASSERT_TRUE(IsLineSlot(m.row, m.col)) << "round " << round;
    EXPECT_EQ(s.Board[m.row][m.col], 0) << "round " << round;
    EXPECT_EQ(s.Board, before) << "round " << round;
    EXPECT_EQ(s.Score, (std::array<std::int16_t, 3>{0, 17, 4}));
    EXPECT_EQ(s.CurrentPlayer, 2);
    EXPECT_EQ(hook_calls, 1);
    const ScreenPos slot = SlotScreenPos(s.CursorRow, s.CursorCol);
    for (int row = 1; row <= 25; ++row) {
      if (row == slot.row) continue;
      EXPECT_EQ(rig.Row(row), screen_before.RowText(row)) << "round " << round << " row " << row;
    }
  }
}

// While it searches, the selected slot keeps blinking: the search calls the blink step, so
// once the clock has moved on the slot is drawn highlighted.
TEST(ChooseComputerMoveTest, KeepsTheSelectedSlotBlinking) {
  Rig rig;
  GameState& s = rig.state;
  s.Level = 2;
  s.Board = Ladders();  // the long search
  DrawBoardScreen(rig.program);
  s.BlinkTime = static_cast<float>(rig.console.ClockSeconds());
  s.BlinkPhase = 0;
  rig.backend.Advance(0.2);
  MatchState match;
  ChooseComputerMove(rig.program, match);
  EXPECT_EQ(s.BlinkPhase, 1);
}

// The search's hooks draw the blink and read the clock but never wait: the web page's
// build leaves the search out of Asyncify's instrumentation, which holds only while nothing
// under ChooseMove yields. Neither a sleep (the virtual clock would move) nor a wait for a
// key (an idle call) happens during a choice, on positions that blink many times: the long
// least-loss search, and random draws on an open field at both levels.
TEST(ChooseComputerMoveTest, ItsHooksNeverWait) {
  for (const bool ladders : {true, false}) {
    for (const int level : {1, 2}) {
      Rig rig;
      GameState& s = rig.state;
      s.Level = level;
      if (ladders) s.Board = Ladders();
      DrawBoardScreen(rig.program);
      s.BlinkTime = static_cast<float>(rig.console.ClockSeconds());
      rig.backend.Advance(0.2);  // the slot is due to blink
      int idles = 0;
      rig.backend.OnIdle([&] { ++idles; });
      const double before = rig.backend.Now();

      MatchState match;
      ChooseComputerMove(rig.program, match);

      EXPECT_EQ(rig.backend.Now(), before) << "ladders " << ladders << " level " << level;
      EXPECT_EQ(idles, 0) << "ladders " << ladders << " level " << level;
      EXPECT_EQ(s.BlinkPhase, 1) << "the hooks ran: ladders " << ladders << " level " << level;
    }
  }
}

TEST(ChooseComputerMoveTest, FullFieldKeepsTheSelectedSlot) {
  Rig rig;
  GameState& s = rig.state;
  s.Board = AllLinesExcept({});
  s.CursorRow = 7;
  s.CursorCol = 16;
  MatchState match;
  ChooseComputerMove(rig.program, match);
  EXPECT_EQ(s.ComputerMove, (BoardPos{7, 16}));
  EXPECT_EQ(s.Board, AllLinesExcept({}));
}

}  // namespace
}  // namespace stip::test
