/*
 * Checks what follows a placed line: which boxes it closes, the marks and scores they bring, who
 * moves next, and the winner line. A test writes sides straight into the board, then PlaceAndScore
 * places the last line through the cursor position and keeps the scoring result in closed, which
 * ApplyTurnRule takes next. StartMatch has to run before a test sets the board, scores or player,
 * because it resets them. Results are read both from the state and from the text and attributes on
 * the virtual screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/field.h"
#include "match/match.h"
#include "support/rig.h"

namespace stip {
namespace {

struct ScoringTest : ::testing::Test {
  test::Rig rig;
  GameState& s = rig.state;
  MatchState m;
  bool closed = false;  // what the last PlaceAndScore's scoring returned
  // Built from s, so it must stay declared below it.
  std::uint8_t bar = MakeAttr(s.ColourScheme.Bar.fg, s.ColourScheme.Bar.bg);

  void SetUp() override {
    s.PlayerName = {"", "Ann     ", "COMPUTER"};
    // The names are set before this call so that the match starts with them.
    StartMatch(rig.program, m);
  }
  // Changes only the board: these sides score nothing and never reach the screen, so screen checks
  // see blanks where they lie.
  void Draw(const std::vector<BoardPos>& lines) {
    for (const BoardPos& l : lines) s.Board[l.row][l.col] = 1;
  }
  // Places a line at (r, c) and scores it, as the line loop does.
  void PlaceAndScore(int r, int c) {
    s.CursorRow = r;
    s.CursorCol = c;
    // PlaceLine takes its slot from the cursor, and scoring must come after it, since a box counts
    // as closed only with the new line on the board.
    PlaceLine(rig.program);
    closed = ScoreClosedBoxes(rig.program);
  }
  // The owner digit shown in box (r, c), or ' '.
  char DigitIn(int r, int c) const {
    // A mark is three cells wide with the digit in the middle, hence the + 1.
    return static_cast<char>(rig.screen().at(ScreenRowOf(r), OwnerMarkScreenCol(c) + 1).ch);
  }
  std::string StatusArea() const { return rig.Text(23, 2, 41); }
};

TEST_F(ScoringTest, ClosedBoxesOnTheEdgesAndInTheMiddle) {
  // The box at (r, c) has its sides at (r-1, c), (r+1, c), (r, c-1) and (r, c+1). In "box below
  // only", the line at (8, 11) completes (9, 11), whose other three sides are drawn, while (7, 11)
  // above has just (7, 10) and the new line, so it stays open.
  const struct {
    const char* what;
    std::vector<BoardPos> drawn;
    BoardPos placed;
    std::vector<BoardPos> closed;  // in the order they are marked
  } cases[] = {
      {"top row", {{3, 2}, {3, 4}, {4, 3}}, {2, 3}, {{3, 3}}},
      {"bottom row", {{15, 26}, {15, 28}, {14, 27}}, {16, 27}, {{15, 27}}},
      {"left column", {{8, 3}, {10, 3}, {9, 4}}, {9, 2}, {{9, 3}}},
      {"right column", {{8, 27}, {10, 27}, {9, 26}}, {9, 28}, {{9, 27}}},
      {"box below only", {{10, 11}, {9, 10}, {9, 12}, {7, 10}}, {8, 11}, {{9, 11}}},
      {"box left only", {{9, 8}, {8, 9}, {10, 9}, {8, 11}}, {9, 10}, {{9, 9}}},
      {"horizontal closing two",
       {{6, 11}, {7, 10}, {7, 12}, {10, 11}, {9, 10}, {9, 12}},
       {8, 11},
       {{7, 11}, {9, 11}}},
      {"vertical closing two",
       {{9, 8}, {8, 9}, {10, 9}, {9, 12}, {8, 11}, {10, 11}},
       {9, 10},
       {{9, 9}, {9, 11}}},
      {"two sides on each side", {{7, 10}, {7, 12}, {9, 10}, {9, 12}}, {8, 11}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartMatch(rig.program, m);
    // Set after StartMatch, which gives the turn to player 1. Scoring for player 2 shows that
    // points and digits follow CurrentPlayer.
    s.CurrentPlayer = 2;
    Draw(c.drawn);
    PlaceAndScore(c.placed.row, c.placed.col);

    EXPECT_EQ(closed, !c.closed.empty());
    EXPECT_EQ(s.Score[2], static_cast<int>(c.closed.size()));
    EXPECT_EQ(s.Score[1], 0);
    // Counts over all 91 boxes, so a mark in a wrong box fails even when the expected ones are
    // present.
    int marks = 0;
    for (int r = 3; r <= 15; r += 2)
      for (int col = 3; col <= 27; col += 2) marks += DigitIn(r, col) == '2' ? 1 : 0;
    EXPECT_EQ(marks, static_cast<int>(c.closed.size()));
    for (const BoardPos& box : c.closed) {
      EXPECT_EQ(DigitIn(box.row, box.col), '2') << "box (" << box.row << ", " << box.col << ")";
      EXPECT_EQ(rig.screen().Attrs(ScreenRowOf(box.row), OwnerMarkScreenCol(box.col), 3),
                std::string(3, static_cast<char>(MakeAttr(7, 0))));
    }
    if (!c.closed.empty()) {
      // The last mark written leaves the console's cursor behind it.
      const BoardPos last = c.closed.back();
      // For a line closing two boxes this also pins the order of marking: above before below, left
      // before right. The + 3 is the width of a mark.
      EXPECT_EQ(rig.console.CursorPosition(),
                (ScreenPos{ScreenRowOf(last.row), OwnerMarkScreenCol(last.col) + 3}));
    }
  }
}

TEST_F(ScoringTest, AnEdgeLineOfAFullFieldClosesOnlyItsInnerBox) {
  // One slot from each border: top, bottom, left and right.
  for (const BoardPos last : {BoardPos{2, 13}, BoardPos{16, 3}, BoardPos{7, 2}, BoardPos{13, 28}}) {
    StartMatch(rig.program, m);
    ForEachLineSlot([&](int r, int c) { s.Board[r][c] = 1; });
    s.Board[last.row][last.col] = 0;
    PlaceAndScore(last.row, last.col);
    // The other 90 boxes were closed already, so a score of 1 shows that only boxes beside the new
    // line are counted.
    EXPECT_EQ(s.Score[1], 1) << "(" << last.row << ", " << last.col << ")";
    EXPECT_TRUE(CellsWellFormed(s.Board));
  }
}

TEST_F(ScoringTest, TurnRuleKeepsTheScorerAndPassesOtherwise) {
  // Three sides each of the boxes (3, 3), (9, 9) and (9, 11). The first lacks (2, 3); the other
  // two share the missing (9, 10).
  Draw({{3, 2}, {3, 4}, {4, 3}, {9, 8}, {8, 9}, {10, 9}, {9, 12}, {8, 11}, {10, 11}});
  WriteTurnLine(rig.program, m);
  EXPECT_EQ(StatusArea(), "  (1) Ann.......:                        ");

  // One box: same player, score shown, status cleared.
  PlaceAndScore(2, 3);
  ApplyTurnRule(rig.program, closed);
  EXPECT_EQ(s.CurrentPlayer, 1);
  EXPECT_EQ(rig.Text(23, 44, 17), "  Ann......:  1  ");
  EXPECT_EQ(StatusArea(), std::string(41, ' '));
  EXPECT_EQ(rig.screen().Attrs(23, 2, 41), std::string(41, static_cast<char>(bar)));

  // A line that closes nothing passes the turn although the line before scored.
  PlaceAndScore(12, 21);
  ApplyTurnRule(rig.program, closed);
  EXPECT_EQ(s.CurrentPlayer, 2);
  EXPECT_EQ(rig.Text(23, 44, 17), "  Ann......:  1  ");

  // Two boxes at once for player 2: +2, and player 2 moves again.
  WriteTurnLine(rig.program, m);
  EXPECT_EQ(StatusArea(), "  (2) COMPUTER..:                        ");
  PlaceAndScore(9, 10);
  ApplyTurnRule(rig.program, closed);
  EXPECT_EQ(s.CurrentPlayer, 2);
  EXPECT_EQ(s.Score[2], 2);
  EXPECT_EQ(rig.Text(23, 62, 17), "  COMPUTER.:  2  ");
  EXPECT_EQ(rig.Text(6, 7, 11), "   1       ");
  // Only the placed line (9, 10) shows between the two digits; the outer sides came from Draw and
  // stay blank.
  EXPECT_EQ(rig.Text(12, 22, 11), "   2 │  2  ");
  EXPECT_EQ(StatusArea(), std::string(41, ' '));
}

TEST_F(ScoringTest, WinnerLineNamesTheWinnerAndWaitsForEscape) {
  const struct {
    // The scores add up to the 91 boxes, an odd number, so a finished match cannot end in a tie.
    int score1, score2;
    std::string status;  // columns 1 to 43
  } cases[] = {
      {46, 45, "║  Winnaar: (1) Ann      (Druk op ESCAPE) │"},
      {45, 46, "║  Winnaar: (2) COMPUTER (Druk op ESCAPE) │"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // A rig of its own for each case keeps beeps, pending keys and screen contents from carrying
    // over.
    test::Rig r;
    r.state.PlayerName = {"", "Ann     ", "COMPUTER"};
    MatchState ms;
    StartMatch(r.program, ms);
    // Comes after StartMatch, which would set the scores back to zero. Index 0 belongs to no
    // player.
    r.state.Score = {0, static_cast<std::int16_t>(c.score1), static_cast<std::int16_t>(c.score2)};
    const Screen field_before = r.screen();
    r.backend.Press({Key::Char('a'), keys::Up, keys::Enter, keys::F(1), keys::Escape});
    ShowWinner(r.program);  // returns on Escape; a missed Escape ends in ScriptEnded
    EXPECT_EQ(r.Text(23, 1, 43), c.status);
    const std::uint8_t bar_attr =
        MakeAttr(r.state.ColourScheme.Bar.fg, r.state.ColourScheme.Bar.bg);
    EXPECT_EQ(r.screen().Attrs(23, 4, 21), std::string(21, static_cast<char>(bar_attr)));
    // Bit 0x80 is the blink bit of a text-mode attribute. It covers the space before the prompt
    // and its 16 characters, columns 25 to 41, while the winner's name before it stays steady.
    EXPECT_EQ(r.screen().Attrs(23, 25, 17), std::string(17, static_cast<char>(bar_attr | 0x80)));
    // One beep for each of the four keys ahead of Escape; Enter does not end the wait.
    EXPECT_EQ(r.Beeps(), 4);
    EXPECT_EQ(r.backend.PendingKeys(), 0u);
    EXPECT_EQ(r.console.CursorPosition(), (ScreenPos{24, 1}));
    // Only the status row may change: the finished field above it stays readable.
    for (int row = 1; row <= 22; ++row) EXPECT_EQ(r.Row(row), field_before.RowText(row));
  }
}

}  // namespace
}  // namespace stip
