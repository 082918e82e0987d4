// Clicks on the board: a line slot is selected with the step click, the selected one drawn
// as Enter draws it; clicks beside the field and on the computer's turn do nothing.
#include <gtest/gtest.h>

#include <optional>

#include "match/match.h"
#include "model/field.h"
#include "support/rig.h"

namespace stip {
namespace {

// Turns a board slot into a click on the screen cell where the slot begins, moved right by
// `offset` cells. Slot (16, 27) begins at row 19, column 68, so an offset of 2 clicks column 70,
// still on the same four-cell line.
Key ClickOn(int r, int c, int offset = 0) {
  const ScreenPos at = SlotScreenPos(r, c);
  return Key::Click({at.row, at.col + offset});
}

// A click at `x256`, `y256` 256ths into the screen cell (row, col).
Key ClickAt(int row, int col, int x256, int y256) {
  // Both fractions must lie in 0-255: the narrowing cast would wrap 256 to 0, the near edge of the
  // same cell instead of the next one. 128 is the middle of a cell.
  return Key::Click({row, col}, static_cast<std::uint8_t>(x256), static_cast<std::uint8_t>(y256));
}

// The corner cases pin the click area to rows 4-20 and columns 5-74, one row and two columns
// beyond the field. The last 256th of column 4 is already outside, while 255, 255 in cell (20, 74)
// is still inside.
TEST(NearestSlot, TakesTheSlotWhoseCentreIsNearestAndNothingBesideTheField) {
  const struct {
    // The cases are built as keys and read back through point(), so the step from a clicked cell
    // to a screen point is tested along with the search.
    Key click;
    std::optional<BoardPos> slot;
    const char* what;
  } cases[] = {
      {Key::Click({5, 8}), BoardPos{2, 3}, "first cell of the top-left line"},
      {Key::Click({5, 11}), BoardPos{2, 3}, "its last cell"},
      {Key::Click({6, 7}), BoardPos{3, 2}, "the left side of the first box"},
      {Key::Click({5, 7}), BoardPos{3, 2}, "the top-left dot: the side below it is nearer"},
      {Key::Click({7, 7}), BoardPos{3, 2}, "a dot between two sides: the upper one first"},
      {Key::Click({6, 8}), BoardPos{3, 2}, "inside the box, beside its left side"},
      {Key::Click({6, 11}), BoardPos{3, 4}, "inside the box, beside its right side"},
      {ClickAt(6, 10, 0, 128), BoardPos{2, 3},
       "the box's centre: top and bottom nearest, top first"},
      {ClickAt(6, 10, 0, 200), BoardPos{4, 3}, "a little below the centre"},
      {Key::Click({6, 10}), BoardPos{3, 4}, "right of the centre"},
      {Key::Click({19, 71}), BoardPos{16, 27}, "the bottom-right line"},
      {Key::Click({18, 72}), BoardPos{15, 28}, "the right side of the last box"},
      {ClickAt(4, 5, 0, 0), BoardPos{3, 2}, "the click area's top-left corner"},
      {ClickAt(20, 74, 255, 255), BoardPos{15, 28}, "its bottom-right corner"},
      {Key::Click({4, 40}), BoardPos{2, 15}, "the empty row above the field"},
      {Key::Click({20, 40}), BoardPos{16, 15}, "the empty row below it"},
      {ClickAt(12, 4, 255, 128), std::nullopt, "left of the click area"},
      {Key::Click({12, 75}), std::nullopt, "right of it"},
      {Key::Click({3, 40}), std::nullopt, "the title box"},
      {Key::Click({21, 40}), std::nullopt, "below the click area"},
      {Key::Click({23, 20}), std::nullopt, "the status line"},
      {Key::Click({25, 80}), std::nullopt, "the last cell"},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestSlot(c.click.point()), c.slot) << c.what;
  // Every slot's own cells and centre lead to it.
  ForEachLineSlot([](int r, int c) {
    // The table above samples edges and ties; this sweep makes sure that no slot is out of reach.
    // Slot (2, 3), for example, is tried at columns 8 to 11 of row 5 and then at its exact centre.
    const ScreenPos at = SlotScreenPos(r, c);
    for (int col = at.col; col < at.col + SlotScreenWidth(r); ++col) {
      EXPECT_EQ(NearestSlot(Key::Click({at.row, col}).point()), (BoardPos{r, c}));
    }
    EXPECT_EQ(NearestSlot(SlotCentre(r, c)), (BoardPos{r, c}));
  });
}

// A finger's tap at `point` (in cells), scattered by a cell and a third (8 CSS px on a small
// phone's cells of 6).
constexpr std::uint8_t kFinger = 85;
// Undoes the numbering of cells: points count from 0 and clicked cells from 1. An x of 9.7 becomes
// column 10 with 179 of 256ths, as 0.7 * 256 is cut down. The casts cut toward zero, so the point
// must not be negative.
Key TapAt(ScreenPoint point) {
  const int col = static_cast<int>(point.x);
  const int row = static_cast<int>(point.y);
  return Key::Click({row + 1, col + 1}, static_cast<std::uint8_t>((point.x - col) * 256),
                    static_cast<std::uint8_t>((point.y - row) * 256), kFinger);
}

// Calls the choice directly, without a match: board, selected slot, centre of the taps, their
// number and their scatter go in. In the result, false means that the slot is only selected and
// true that its line is to be drawn.
TEST(ChooseByTaps, AnExactClickSelectsTheNearestAndDrawsTheSelectedFingersNeedClearTaps) {
  BoardGrid open{};
  BoardGrid around = open;  // every slot drawn but the top-left line's
  ForEachLineSlot([&](int r, int c) { around[r][c] = 1; });
  around[2][3] = 0;
  const BoardPos top_left{2, 3};
  const BoardPos left_side{3, 2};
  const ScreenPoint on_it = SlotCentre(2, 3);
  // Between the top-left line and the side below its left end, a little nearer the line.
  const ScreenPoint between{0.55 * SlotCentre(2, 3).x + 0.45 * SlotCentre(3, 2).x,
                            0.55 * SlotCentre(2, 3).y + 0.45 * SlotCentre(3, 2).y};
  // The key carries the scatter in 64ths of a cell, whereas ChooseByTaps is given cells: 85 / 64
  // is about 1.33. The cases for an exact pointer pass 0.
  const double finger = kFinger / 64.0;
  // Six parts of the side to four of the line, so the side is nearer. On `around` the side is
  // drawn already, which shows that a finger is led to the open line instead.
  const ScreenPoint near_side{0.6 * SlotCentre(3, 2).x + 0.4 * SlotCentre(2, 3).x,
                              0.6 * SlotCentre(3, 2).y + 0.4 * SlotCentre(2, 3).y};
  const struct {
    const BoardGrid* board;
    BoardPos selected;
    ScreenPoint centre;
    int taps;
    double scatter;
    std::optional<TapChoice> choice;
    const char* what;
  } cases[] = {
      {&open, left_side, on_it, 1, 0, TapChoice{top_left, false}, "a pointer selects"},
      {&open, top_left, on_it, 1, 0, TapChoice{top_left, true}, "and draws the selected"},
      {&open, top_left, between, 1, 0, TapChoice{top_left, true}, "anywhere nearest it"},
      {&open, left_side, on_it, 1, finger, TapChoice{top_left, false}, "a finger selects"},
      {&open, top_left, on_it, 1, finger, TapChoice{top_left, false},
       "one tap is not clear enough beside open neighbours: selected again"},
      {&open, top_left, on_it, 2, finger, TapChoice{top_left, true}, "two taps on it are"},
      {&open, top_left, between, 6, finger, TapChoice{top_left, false},
       "taps between two lines are never clear"},
      {&around, top_left, on_it, 1, finger, TapChoice{top_left, true},
       "among drawn lines one tap is clear"},
      {&around, left_side, near_side, 1, finger, TapChoice{top_left, false},
       "a finger's tap nearest a drawn line takes the open one about as near"},
      {&around, left_side, SlotCentre(3, 2), 1, 0, TapChoice{left_side, true},
       "a pointer takes the drawn line (drawing it is refused)"},
      {&around, left_side, SlotCentre(16, 27), 1, finger, TapChoice{BoardPos{16, 27}, false},
       "far from any open line a finger takes the drawn one"},
      {&open, top_left, ScreenPoint{1, 12}, 1, finger, std::nullopt, "beside the field"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseByTaps(*c.board, c.selected, c.centre, c.taps, c.scatter), c.choice) << c.what;
  }
}

struct ClickTest : ::testing::Test {
  test::Rig rig;
  // Must stay below `rig`: members are initialised in the order of declaration, and this refers
  // into it.
  GameState& s = rig.state;
  // Players are numbered from 1, so entry 0 stays empty.
  void SetUp() override { s.PlayerName = {"", "Ann     ", "Bob     "}; }
};

TEST_F(ClickTest, AClickSelectsASlotAndASecondClickDrawsIt) {
  BoardPos at_first_wait{};
  int waits = 0;
  rig.backend.OnIdle([&] {
    // Looks at the cursor between the two clicks. At the end of the match it could not be told
    // which of them had moved it.
    if (++waits == 2) at_first_wait = {s.CursorRow, s.CursorCol};
  });
  // The two clicks hit different cells of one line, columns 70 and 68: the second counts because
  // it leads to the selected slot, not because it repeats the place.
  rig.backend.Press({ClickOn(16, 27, 2), ClickOn(16, 27), keys::Escape});
  PlayMatch(rig.program);
  EXPECT_EQ(at_first_wait, (BoardPos{16, 27})) << "the first click moved the selection";
  EXPECT_EQ(rig.TonesOf(1000), 1) << "one step click";
  EXPECT_EQ(s.Board[16][27], 1) << "the second click drew the line";
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(rig.TonesOf(1250), 1) << "with the tones of Enter";
  EXPECT_EQ(rig.Beeps(), 0);
  // A single line closes no box, so the turn passes.
  EXPECT_EQ(s.CurrentPlayer, 2);
  EXPECT_EQ(rig.Text(19, 68, 4), "────");
  EXPECT_EQ(rig.Text(5, 8, 4), "    ") << "the slot left behind shows it is empty";
}

TEST_F(ClickTest, AFingersTapsAtOnePlaceAreTakenTogetherAndAFarTapStartsAfresh) {
  const ScreenPoint line = SlotCentre(9, 10);
  const ScreenPoint off{line.x + 0.7, line.y + 0.2};  // a finger's miss, still nearest it
  // Tapped between the two taps at `off`, so that the third cannot join the first.
  const ScreenPoint far = SlotCentre(16, 27);
  // Each of the first three starts a group of its own and selects; the fourth, with the
  // third, is clearly on the line and draws it.
  rig.backend.Press({TapAt(off), TapAt(far), TapAt(off), TapAt(line), keys::Escape});
  PlayMatch(rig.program);
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(s.Board[9][10], 1);
  EXPECT_EQ(rig.TonesOf(1000), 3) << "the step click of each tap that did not draw";
  EXPECT_EQ(rig.Beeps(), 0);
}

TEST_F(ClickTest, ClicksBesideTheFieldDoNothingAndADrawnSelectedSlotBeeps) {
  // None of these may move the selection: the Enter that follows draws at the starting slot (2,
  // 3), and a moved cursor would put the line elsewhere.
  rig.backend.Press({Key::Click({12, 4}), Key::Click({12, 75}), Key::Click({2, 10}),
                     Key::Click({21, 30}), Key::Click({1, 1}), Key::Click({25, 80})});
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
    // Replaces the computer's choice with a known slot, so that the expectations do not hang on
    // its play.
    s.ComputerMove = {16, 27};
    // Had these clicks been kept for Bob's turn, the pair on (9, 10) would have selected and drawn
    // a second line.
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
  // PlayMatch returns only after the match, so the state during it has to be read from the idle
  // callback.
  rig.backend.OnIdle([&] { wanted_in_match = rig.backend.pointer_wanted(); });
  rig.backend.Press(keys::Escape);
  PlayMatch(rig.program);
  EXPECT_TRUE(wanted_in_match);
  EXPECT_FALSE(rig.backend.pointer_wanted()) << "off again after Escape";

  // And off when the match is left by an exception (the end of the script here).
  test::Rig other;
  other.state.PlayerName = {"", "Ann     ", "Bob     "};
  // No keys are scripted for this rig, so the match runs out of script while the board is shown.
  test::RunUntilScriptEnds([&] { PlayMatch(other.program); });
  EXPECT_FALSE(other.backend.pointer_wanted());
}

TEST_F(ClickTest, AClickAtTheWinnerLineIsNoAnswerAndNoRefusal) {
  // With the computer on both sides the board fills without a key, and the clicks are met only at
  // the end.
  s.PlayerName = {"", "COMPUTER", "COMPUTER"};
  s.Level = 1;
  rig.console.SeedRandom(7);
  rig.backend.Press({Key::Click({23, 10}), ClickOn(2, 3), keys::Escape});
  PlayMatch(rig.program);
  // The full board: 8 rows of 13 horizontal lines and 7 rows of 14 sides, 104 + 98 = 202.
  EXPECT_EQ(CountDrawnLines(s.Board), 202);
  EXPECT_EQ(rig.Beeps(), 0);
  // All three keys were taken: the clicks were read and passed over, and Escape gave the answer.
  EXPECT_EQ(rig.backend.PendingKeys(), 0u);
}

}  // namespace
}  // namespace stip
