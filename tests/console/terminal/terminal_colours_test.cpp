/*
 * Checks how the 16 PC colours are turned into colour numbers for a terminal, and which colour
 * mode is chosen for it. The expected palette indices are held against a written table and then
 * against a search through the fixed indices.
 */
#include "console/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace stip {
namespace {

// Squared distance between two 0xRRGGBB colours, summed over the three channels. The largest
// result, 3 * 255 * 255 = 195075, fits an int easily.
int Distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// A cube index is 16 + 36r + 6g + b with levels 0 to 5. For 0xAA5500 the nearest levels are AF, 5F
// and 00, so 16 + 108 + 6 + 0 = 130.
TEST(TerminalColours, PcColoursGoOutAsTheNearestFixedIndices) {
  struct Case {
    std::uint32_t rgb;
    int index;  // worked out by hand from the cube levels 00 5F 87 AF D7 FF and greys 08+10n
  };
  const Case expected[16] = {
      {0x000000, 16},  {0x0000AA, 19},  {0x00AA00, 34},  {0x00AAAA, 37},
      {0xAA0000, 124}, {0xAA00AA, 127}, {0xAA5500, 130}, {0xAAAAAA, 248},
      {0x555555, 240}, {0x5555FF, 63},  {0x55FF55, 83},  {0x55FFFF, 87},
      {0xFF5555, 203}, {0xFF55FF, 207}, {0xFFFF55, 227}, {0xFFFFFF, 231},
  };
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(PcRgb(pc), expected[pc].rgb) << "PC " << pc;
    EXPECT_EQ(FixedColourOfPc(pc, ColourMode::kFixed256), expected[pc].index) << "PC " << pc;
    // No other fixed index lies nearer, whatever way the table was made.
    const int chosen = Distance(Xterm256Rgb(expected[pc].index), PcRgb(pc));
    // Starts at 16 because the lower indices are palette colours, whose RGB is not fixed.
    for (int index = 16; index < 256; ++index) {
      // Equal distance is allowed, so this proves that nothing is nearer, not that the choice is
      // the sole nearest.
      EXPECT_LE(chosen, Distance(Xterm256Rgb(index), PcRgb(pc))) << "PC " << pc << " " << index;
    }
  }
}

// Tests both ends of the cube, 16 and 231, and of the grey ramp, 232 and 255. Grey 248 is step 16:
// 8 + 160 = 168, or 0xA8.
TEST(TerminalColours, TheFixedIndicesHaveXtermsRgb) {
  EXPECT_EQ(Xterm256Rgb(16), 0x000000u);
  EXPECT_EQ(Xterm256Rgb(130), 0xAF5F00u);
  EXPECT_EQ(Xterm256Rgb(231), 0xFFFFFFu);
  EXPECT_EQ(Xterm256Rgb(232), 0x080808u);
  EXPECT_EQ(Xterm256Rgb(248), 0xA8A8A8u);
  EXPECT_EQ(Xterm256Rgb(255), 0xEEEEEEu);
}

TEST(TerminalColours, DirectColourIsThePcsOwnRgb) {
  // Black is left out because it alone differs from its PC value.
  for (int pc = 1; pc < 16; ++pc) {
    EXPECT_EQ(FixedColourOfPc(pc, ColourMode::kDirect), static_cast<int>(PcRgb(pc))) << pc;
  }
  // Numbers 0-7 would be palette colours again; black stays black to the eye.
  EXPECT_EQ(FixedColourOfPc(0, ColourMode::kDirect), 0x010101);
  EXPECT_EQ(FixedColourOfPc(15, ColourMode::kDirect), 0xFFFFFF);  // never 00000F
}

// No colours at all outweighs the direct flag. Keeping the palette turns 256 colours into
// kPalette16, but direct colour into kPalette8.
TEST(TerminalColours, ModeFollowsTheTerminalAndTheUsersChoice) {
  struct Case {
    int colours;
    bool direct;
    bool keep_palette;
    ColourMode expected;
  };
  using enum ColourMode;
  const Case cases[] = {
      {0, false, false, kNone},          {0, true, false, kNone},
      {8, false, false, kPalette8},      {8, false, true, kPalette8},
      {16, false, false, kPalette16},    {88, false, false, kPalette16},
      {256, false, false, kFixed256},    {256, false, true, kPalette16},
      {0x1000000, true, false, kDirect}, {0x1000000, true, true, kPalette8},
      {256, true, false, kDirect},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.colours, c.direct, c.keep_palette), c.expected)
        << c.colours << " direct " << c.direct << " keep " << c.keep_palette;
  }
}

}  // namespace
}  // namespace stip
