/*
 * Pins down where the 80 x 25 screen lands in a terminal of a given size, and how the notice shown
 * in its place is broken into lines when the terminal is too small.
 */
#include "console/terminal/terminal_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace stip {
namespace {

TEST(TerminalLayout, ScreenPlacementBySize) {
  struct Case {
    int rows, cols;
    Viewport expected;
  };
  // Spare room is halved: 40 x 120 leaves 15 rows and 40 columns, so top 7 and left 20.
  const Case cases[] = {
      {25, 80, {true, 0, 0, 1, 25}},    // exactly the screen
      {24, 80, {true, 0, 0, 1, 24}},    // rows 1-24, row 25 cut off
      {24, 100, {true, 0, 10, 1, 24}},  // centred across
      {40, 120, {true, 7, 20, 1, 25}},  // centred both ways
      {26, 81, {true, 0, 0, 1, 25}},    // odd spare rounds down
      {23, 80, {}},                     // too low
      {25, 79, {}},                     // too narrow
      {20, 60, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewportFor(c.rows, c.cols), c.expected) << c.rows << "x" << c.cols;
  }
}

TEST(TerminalLayout, SizeNoticeFitsTheTerminal) {
  EXPECT_EQ(SizeNoticeText(), "Het venster is te klein: maak het minstens 80 x 24 tekens groot.");
  const std::vector<std::string> one_line{SizeNoticeText()};
  EXPECT_EQ(SizeNoticeLines(79), one_line);
  // The first line has 33 characters; a space and "minstens" would make 42.
  EXPECT_EQ(SizeNoticeLines(40), (std::vector<std::string>{
                                     "Het venster is te klein: maak het",
                                     "minstens 80 x 24 tekens groot.",
                                 }));
  // A word longer than the line is cut, and its rest shares the next line: "venste", then "r is".
  EXPECT_EQ(SizeNoticeLines(6),
            (std::vector<std::string>{"Het", "venste", "r is", "te", "klein:", "maak", "het",
                                      "minste", "ns 80", "x 24", "tekens", "groot."}));
  for (int cols = 1; cols < 80; ++cols) {
    for (const std::string& line : SizeNoticeLines(cols)) {
      EXPECT_LE(static_cast<int>(line.size()), cols) << cols;
      EXPECT_FALSE(line.empty()) << cols;
    }
  }
}

}  // namespace
}  // namespace stip
