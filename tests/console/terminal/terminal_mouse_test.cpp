/*
 * Checks how a mouse position in the terminal becomes a cell of the game screen, using viewports
 * from ViewportFor(), and that positions beside the screen give no cell.
 */
#include "console/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace stip {
namespace {

TEST(TerminalMouse, ReportsLandOnTheCellShownThere) {
  const Viewport exact = ViewportFor(25, 80);
  // The screen covers terminal rows 7-31 and columns 20-99, so row 32 and column 100 are the first
  // ones outside.
  const Viewport centred = ViewportFor(40, 120);  // top 7, left 20
  const Viewport low = ViewportFor(24, 80);       // rows 1-24
  const struct {
    const char* what;
    Viewport view;
    int term_row, term_col;  // from 0, as curses reports them
    // Counted from 1: in the centred view, row 11 and column 27 give 11 - 7 + 1 = 5 and 27 - 20 +
    // 1 = 8.
    std::optional<ScreenPos> expected;
  } cases[] = {
      {"top left", exact, 0, 0, ScreenPos{1, 1}},
      {"bottom right", exact, 24, 79, ScreenPos{25, 80}},
      {"a board cell", exact, 4, 7, ScreenPos{5, 8}},
      {"centred: top left", centred, 7, 20, ScreenPos{1, 1}},
      {"centred: a board cell", centred, 11, 27, ScreenPos{5, 8}},
      {"centred: above the screen", centred, 6, 30, std::nullopt},
      {"centred: left of it", centred, 10, 19, std::nullopt},
      {"centred: right of it", centred, 10, 100, std::nullopt},
      {"centred: below it", centred, 32, 30, std::nullopt},
      {"24 rows: row 24", low, 23, 0, ScreenPos{24, 1}},
      {"size notice", ViewportFor(20, 60), 0, 0, std::nullopt},
      // Whatever numbers a report carries.
      {"centred: the largest column", centred, 10, INT_MAX, std::nullopt},
      {"centred: the smallest column", centred, 10, INT_MIN, std::nullopt},
      {"centred: the largest row", centred, INT_MAX, 30, std::nullopt},
      {"centred: the smallest row", centred, INT_MIN, 30, std::nullopt},
  };
  // The extreme reports matter because INT_MIN - 20 does not fit in an int.
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenCellAt(c.view, c.term_row, c.term_col), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace stip
