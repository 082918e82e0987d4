/*
 * Pins down how a PC text attribute byte becomes something a terminal can show, for each colour
 * ability from direct colour down to none, and what stands in for code page 437 characters where
 * Unicode is lacking. Table rows drive the checks: each row is converted by one call and compared
 * with a whole expected struct. The tests keep no state between rows, so their order does not
 * matter.
 */
#include "console/terminal/terminal_style.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace stip {
namespace {

// PC and curses numbers hold red and blue in opposite bits, so the mapping swaps bits 0 and 2: PC
// 6 (110) becomes 3 (011), while 0, 2, 5 and 7 stay as they are.
TEST(TerminalStyle, PcColoursMapToCursesNumbers) {
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(CursesColourOfPc(pc), expected[pc]) << "PC " << pc;
}

struct StyleCase {
  std::string what;
  int fg;  // 0-15, +16 blinks
  int bg;
  ColourMode mode;
  CellStyle expected;
};

// Brightness goes to a different place in each mode. With sixteen colours it adds 8 to the mapped
// number (PC 11 gives 6 + 8 = 14); with eight it becomes bold (PC 14 gives 3 and bold). Without
// colour both numbers are -1 and attributes alone carry the contrast.
TEST(TerminalStyle, AttributeBytesBecomeColoursAndAttributes) {
  using enum ColourMode;
  const StyleCase cases[] = {
      {"light grey on black, palette", 7, 0, kPalette16, {7, 0, false, false, false, false}},
      {"bright white on red, palette", 15, 4, kPalette16, {15, 1, false, false, false, false}},
      {"bright white on brown, palette", 15, 6, kPalette16, {15, 3, false, false, false, false}},
      {"dark grey on blue, palette", 8, 1, kPalette16, {8, 4, false, false, false, false}},
      {"bright white on red, 8 colours", 15, 4, kPalette8, {7, 1, true, false, false, false}},
      {"yellow on black, 8 colours", 14, 0, kPalette8, {3, 0, true, false, false, false}},
      {"blinking bright cyan on black", 11 + 16, 0, kPalette16, {14, 0, false, true, false, false}},
      {"blinking bright cyan, 8 colours", 11 + 16, 0, kPalette8, {6, 0, true, true, false, false}},
      {"black on black stays black on black", 0, 0, kPalette8, {0, 0, false, false, false, false}},
      {"256: bright white on red", 15, 4, kFixed256, {231, 124, false, false, false, false}},
      {"256: light grey on brown", 7, 6, kFixed256, {248, 130, false, false, false, false}},
      {"256: blinking yellow on black",
       14 + 16,
       0,
       kFixed256,
       {227, 16, false, true, false, false}},
      {"256: black on black is drawn", 0, 0, kFixed256, {16, 16, false, false, false, false}},
      {"direct: bright white on red",
       15,
       4,
       kDirect,
       {0xFFFFFF, 0xAA0000, false, false, false, false}},
      {"direct: black is a colour, never palette 0",
       0,
       0,
       kDirect,
       {0x010101, 0x010101, false, false, false, false}},
      {"mono: light grey on black is plain", 7, 0, kNone, {-1, -1, false, false, false, false}},
      {"mono: black on light grey is reverse", 0, 7, kNone, {-1, -1, false, false, true, false}},
      {"mono: bright white on black is bold", 15, 0, kNone, {-1, -1, true, false, false, false}},
      {"mono: blinking bright on black", 15 + 16, 0, kNone, {-1, -1, true, true, false, false}},
      {"mono: black on black is hidden", 0, 0, kNone, {-1, -1, false, false, false, true}},
      {"mono: bright white on red", 15, 4, kNone, {-1, -1, true, false, false, false}},
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(StyleOfAttr(MakeAttr(c.fg, c.bg), c.mode), c.expected) << c.what;
  }
}

// The flag in an expected glyph selects the terminal's line-drawing set, where a letter names a
// shape. Single and double lines share a shape there, so 196 and 205 both give q.
TEST(TerminalStyle, FallbackGlyphsWithoutUnicode) {
  struct Case {
    int cp437;
    FallbackGlyph expected;
  };
  const Case cases[] = {
      {'A', {false, 'A'}}, {' ', {false, ' '}}, {0, {false, ' '}},   {130, {false, 'e'}},
      {144, {false, 'E'}}, {176, {false, ':'}}, {177, {false, '%'}}, {178, {false, '#'}},
      {196, {true, 'q'}},  {205, {true, 'q'}},  {179, {true, 'x'}},  {186, {true, 'x'}},
      {201, {true, 'l'}},  {187, {true, 'k'}},  {200, {true, 'm'}},  {188, {true, 'j'}},
      {218, {true, 'l'}},  {217, {true, 'j'}},  {206, {true, 'n'}},  {204, {true, 't'}},
      {185, {true, 'u'}},  {203, {true, 'w'}},  {202, {true, 'v'}},  {219, {true, '0'}},
      {1, {false, '?'}},   {227, {false, '?'}},
  };
  for (const Case& c : cases) {
    // The code is held as an int so that a failure prints a number; streaming the byte itself
    // would print a character.
    EXPECT_EQ(FallbackGlyphOf(static_cast<std::uint8_t>(c.cp437)), c.expected) << c.cp437;
  }
}

}  // namespace
}  // namespace stip
