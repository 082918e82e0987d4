/*
 * Checks the board's drawing routines by reading back characters and attributes from a screen held
 * in memory. DrawBoardScreen lays down the title box, the dots and the score bar; the other
 * routines then repaint small parts of it. They take their input from the shared game state, so a
 * test sets the cursor, the board, the names or the clock mark first, calls the routine, and looks
 * at the cells it should have changed and at some it should not.
 */
#include "match/board_screen.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace stip {
namespace {

constexpr std::uint8_t kBright = MakeAttr(15, 0);
constexpr std::uint8_t kGrey = MakeAttr(7, 0);

std::string AttrRun(std::uint8_t attr, int n) { return std::string(n, static_cast<char>(attr)); }

// The order of the members matters, since each is initialised from those above it. The two
// attributes are computed when the fixture is built, so they do not follow a colour scheme that a
// test sets later.
struct BoardScreenTest : ::testing::Test {
  test::Rig rig;
  GameState& s = rig.state;
  std::uint8_t bar = MakeAttr(s.ColourScheme.Bar.fg, s.ColourScheme.Bar.bg);
  std::uint8_t caption = MakeAttr(s.ColourScheme.Caption.fg, s.ColourScheme.Caption.bg);
};

// The result keeps the width of eight: "Ann" loses five blanks and gains five dots. A name that
// fills the width gets no dots here; the extra dot before the colon on the score bar is added
// elsewhere.
TEST(PaddedNameOfTest, TrimsTrailingBlanksThenPadsWithDots) {
  EXPECT_EQ(PaddedNameOf("Ann     "), "Ann.....");
  EXPECT_EQ(PaddedNameOf("COMPUTER"), "COMPUTER");
  EXPECT_EQ(PaddedNameOf("Jan Piet"), "Jan Piet");
  EXPECT_EQ(PaddedNameOf(" a b    "), " a b....") << "inner and leading blanks stay";
  EXPECT_EQ(PaddedNameOf("        "), "........");
}

TEST_F(BoardScreenTest, DrawsTitleBoxDotsAndScoreBar) {
  s.PlayerName = {"", "Ann     ", "COMPUTER"};
  s.Level = 0;
  DrawBoardScreen(rig.program);

  EXPECT_EQ(rig.Row(1),
            "╔═════════════════╤═════════════════════════════════════════╤═════════════════╗ ");
  EXPECT_EQ(rig.Row(2),
            "║   STIPPELVELD   │                                         │ (c) Stippelveld ║ ");
  EXPECT_EQ(rig.Row(3),
            "╚═════════════════╧═════════════════════════════════════════╧═════════════════╝ ");
  EXPECT_EQ(rig.Row(4), std::string(80, ' '));
  const std::string dots =
      "      +    +    +    +    +    +    +    +    +    +    +    +    +    +        ";
  // Dots stand on the odd rows 5 to 19 and in every fifth column from 7 to 72, which makes 8 rows
  // of 14 dots around 7 rows of 13 boxes. The even rows between them start empty.
  for (int row = 5; row <= 19; ++row) {
    EXPECT_EQ(rig.Row(row), row % 2 == 1 ? dots : std::string(80, ' ')) << "row " << row;
  }
  EXPECT_EQ(rig.Row(20), std::string(80, ' '));
  EXPECT_EQ(rig.Row(21), std::string(80, ' '));
  EXPECT_EQ(rig.Row(22),
            "╔═════════════════════════════════════════╤═════════════════╤═════════════════╗ ");
  EXPECT_EQ(rig.Row(23),
            "║                                         │  Ann......:  0  │  COMPUTER.:  0  ║ ");
  EXPECT_EQ(rig.Row(24),
            "╚═════════════════════════════════════════╧═════════════════╧═════════════════╝ ");
  EXPECT_EQ(rig.Row(25), std::string(80, ' '));

  // Colours: the boxes in their scheme pairs, column 80 and the empty rows as cleared.
  for (int row : {1, 2, 3}) {
    EXPECT_EQ(rig.screen().Attrs(row, 1, 79), AttrRun(caption, 79)) << "row " << row;
    EXPECT_EQ(rig.screen().at(row, 80).attr, kGrey);
  }
  for (int row : {22, 23, 24}) {
    EXPECT_EQ(rig.screen().Attrs(row, 1, 79), AttrRun(bar, 79)) << "row " << row;
  }
  EXPECT_EQ(rig.screen().Attrs(4, 1, 80), AttrRun(kGrey, 80));
  EXPECT_EQ(rig.screen().at(5, 7).attr, kBright);
  EXPECT_EQ(rig.screen().at(19, 72).attr, kBright);
  // The cell beside a dot keeps the cleared grey, so the bright colour is confined to the dots.
  EXPECT_EQ(rig.screen().at(5, 8).attr, kGrey);
  EXPECT_FALSE(rig.console.CursorVisible());
}

TEST_F(BoardScreenTest, LevelLineInTheMiddleOfTheTitleBox) {
  const struct {
    int level;
    std::string middle;  // columns 20 to 60
  } cases[] = {
      {0, std::string(41, ' ')},
      {1, "           Niveau: Beginners             "},
      {2, "          Niveau: Gevorderden            "},
      {3, "            Niveau: Meester              "},
  };
  for (const auto& c : cases) {
    // The screen is drawn again for each level on the same rig, so every text must also cover the
    // one before it. Level 0 shows no text at all.
    s.Level = c.level;
    DrawBoardScreen(rig.program);
    EXPECT_EQ(rig.Text(2, 20, 41), c.middle) << "level " << c.level;
    EXPECT_EQ(rig.screen().Attrs(2, 20, 41), AttrRun(caption, 41));
  }
}

TEST_F(BoardScreenTest, MonochromeSchemeColoursTheBars) {
  // The scheme must be set before drawing, because the boxes take their colours while they are
  // drawn.
  s.ColourScheme = kMonochromeDisplayScheme;
  DrawBoardScreen(rig.program);
  EXPECT_EQ(rig.screen().at(23, 46).attr, MakeAttr(0, 7));
  EXPECT_EQ(rig.screen().at(2, 5).attr, MakeAttr(0, 7));
  EXPECT_EQ(rig.screen().at(5, 7).attr, kBright);
}

// DrawSlot takes its place from the cursor fields and its look from the board and the flag. Even
// board rows hold horizontal slots and odd ones vertical. The screen row is the board row plus 3,
// and two board columns span five screen columns: slot (16, 27) lies at row 19, column 8 + 12 * 5
// = 68. The cases are the first and last slot of each direction.
TEST_F(BoardScreenTest, DrawSlotShowsTheThreeForms) {
  DrawBoardScreen(rig.program);
  // A horizontal slot covers four cells between its dots, a vertical one the dot column.
  const struct {
    int row, col;
    int screen_row, screen_col, width;
    std::string empty, drawn, highlighted;
  } cases[] = {
      {2, 3, 5, 8, 4, "    ", "────", "════"},
      {16, 27, 19, 68, 4, "    ", "────", "════"},
      {3, 2, 6, 7, 1, " ", "│", "║"},
      {15, 28, 18, 72, 1, " ", "│", "║"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot (" << c.row << ", " << c.col << ")");
    s.CursorRow = c.row;
    s.CursorCol = c.col;
    const int w = c.width;
    // Taken before the highlight, so that the comparison below shows a highlight put on and off
    // again leaves the whole row as it was.
    const std::string before_text = rig.Row(c.screen_row);

    DrawSlot(rig.program, true);
    EXPECT_EQ(rig.Text(c.screen_row, c.screen_col, w), c.highlighted);
    EXPECT_EQ(rig.screen().Attrs(c.screen_row, c.screen_col, w), AttrRun(kBright, w));
    DrawSlot(rig.program, false);
    EXPECT_EQ(rig.Text(c.screen_row, c.screen_col, w), c.empty);
    EXPECT_EQ(rig.screen().Attrs(c.screen_row, c.screen_col, w), AttrRun(kGrey, w));
    EXPECT_EQ(rig.Row(c.screen_row), before_text) << "nothing else on the row changes";

    // From here on, taking the highlight away must show the drawn line instead of blanks, while
    // the highlight itself looks the same as over an empty slot.
    s.Board[c.row][c.col] = 1;
    DrawSlot(rig.program, false);
    EXPECT_EQ(rig.Text(c.screen_row, c.screen_col, w), c.drawn);
    EXPECT_EQ(rig.screen().Attrs(c.screen_row, c.screen_col, w), AttrRun(kGrey, w));
    DrawSlot(rig.program, true);
    EXPECT_EQ(rig.Text(c.screen_row, c.screen_col, w), c.highlighted);
  }
  // The neighbouring dots are untouched.
  EXPECT_EQ(rig.Text(5, 7, 6), "+════+");
}

TEST_F(BoardScreenTest, BlinkTogglesEverySecondTick) {
  DrawBoardScreen(rig.program);
  const double tick = 1 / kTicksPerSecond;
  rig.backend.Advance(tick / 2);  // mid-tick, clear of rounding at the tick edges
  // BlinkTime is a float, so the clock reading is narrowed before it is stored as the moment of
  // the last toggle.
  s.BlinkTime = static_cast<float>(rig.console.ClockSeconds());
  s.BlinkPhase = 0;
  std::string looks;
  for (int i = 0; i < 8; ++i) {
    rig.backend.Advance(tick);
    BlinkCursor(rig.program);
    looks += std::to_string(s.BlinkPhase);
    EXPECT_EQ(rig.Text(5, 8, 4), s.BlinkPhase == 1 ? "════" : "    ");
  }
  // The first tick is too soon, the second toggles to 1 and restarts the interval, and the same
  // two steps lead back to 0. That gives 01, 10, 01, 10.
  EXPECT_EQ(looks, "01100110");
}

TEST_F(BoardScreenTest, BlinkOverADrawnLineAlternatesWithTheLine) {
  s.CursorRow = 3;
  s.CursorCol = 2;
  s.Board[3][2] = 1;
  s.BlinkTime = 0;  // far from the clock: the first step toggles
  BlinkCursor(rig.program);
  EXPECT_EQ(rig.Text(6, 7, 1), "║");
  // The first toggle moved BlinkTime up to the clock, so it has to be set back for the next call
  // to toggle at once.
  s.BlinkTime = 0;
  BlinkCursor(rig.program);
  EXPECT_EQ(rig.Text(6, 7, 1), "│");
  EXPECT_EQ(rig.screen().at(6, 7).attr, kGrey);
}

TEST(BlinkMidnightTest, TogglesOnceWhenTheClockFallsBackAndCarriesOn) {
  // A program over a clock just before midnight.
  VirtualBackend late(86400.0 - 0.08);
  Console con(late);
  Program p(con);
  p.state.BlinkTime = static_cast<float>(con.ClockSeconds());
  const double tick = 1 / kTicksPerSecond;
  late.Advance(2 * tick);  // past midnight: the clock reads about 0.03
  BlinkCursor(p);
  EXPECT_EQ(p.state.BlinkPhase, 1);
  // The stored time must follow the clock back to the start of the day, so that the next interval
  // is measured from there and not from a value near 86400.
  EXPECT_LT(p.state.BlinkTime, 1.0f);
  late.Advance(tick);
  BlinkCursor(p);
  EXPECT_EQ(p.state.BlinkPhase, 1) << "one tick later: no toggle";
  late.Advance(tick);
  BlinkCursor(p);
  EXPECT_EQ(p.state.BlinkPhase, 0);
}

// A box is named by the board position between its four sides: (3, 3) lies on screen row 6,
// columns 8 to 11, and (15, 27) on row 18, columns 68 to 71.
TEST_F(BoardScreenTest, OwnerMarkStandsInTheBoxInGrey) {
  DrawBoardScreen(rig.program);
  DrawOwnerMark(rig.program, 3, 3, 1);
  DrawOwnerMark(rig.program, 15, 27, 2);
  // The digit in the third of the four interior columns: 10 for the leftmost boxes.
  EXPECT_EQ(rig.Text(5, 7, 6), "+    +");
  EXPECT_EQ(rig.Text(6, 7, 6), "   1  ");
  EXPECT_EQ(rig.Text(18, 67, 6), "   2  ");
  EXPECT_EQ(rig.screen().Attrs(6, 9, 3), AttrRun(kGrey, 3));
}

// The number ends in column 58 for player 1 and 76 for player 2, so a single digit leaves the
// column before it blank. The value 91 is the highest possible score, all 7 * 13 boxes.
TEST_F(BoardScreenTest, ScoreIsRightAlignedInTwoColumns) {
  s.PlayerName = {"", "COMPUTER", "Bo      "};
  DrawBoardScreen(rig.program);
  const struct {
    int player, score;
    std::string section;  // columns 44 to 60 or 62 to 78
  } cases[] = {
      {1, 7, "  COMPUTER.:  7  "},
      {1, 46, "  COMPUTER.: 46  "},
      {2, 5, "  Bo.......:  5  "},
      {2, 91, "  Bo.......: 91  "},
  };
  for (const auto& c : cases) {
    s.Score[c.player] = static_cast<std::int16_t>(c.score);
    DrawScore(rig.program, c.player);
    EXPECT_EQ(rig.Text(23, c.player == 1 ? 44 : 62, 17), c.section);
    EXPECT_EQ(rig.screen().Attrs(23, c.player == 1 ? 57 : 75, 2), AttrRun(bar, 2));
  }
}

}  // namespace
}  // namespace stip
