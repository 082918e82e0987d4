/*
 * Turns the PC's sixteen colours into the numbers a terminal takes. ChooseColourMode settles the
 * mode; in the palette-free modes FixedColourOfPc then gives either the PC's RGB or the 256-colour
 * index that Nearest256 finds by measuring against Xterm256Rgb. No state is kept but one table,
 * built on first use.
 */
#include "console/terminal/terminal_colours.h"

#include <array>

namespace stip {
namespace {

// Bit 0 of the index is blue, bit 1 green, bit 2 red and bit 3 bright, so 1 is blue and 4 is red.
constexpr std::array<std::uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The levels of each axis of the 256-colour cube.
constexpr std::array<std::uint32_t, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// Direct-colour descriptions send colour numbers 0-7 as palette numbers, so black, RGB 0,
// goes out as the nearest number above them that is still black to the eye.
constexpr std::uint32_t kDirectBlack = 0x010101;

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

int Distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = Channel(a, shift) - Channel(b, shift);
    sum += d * d;
  }
  return sum;
}

}  // namespace

std::uint32_t PcRgb(int pc) { return kPcRgb[static_cast<std::size_t>(pc & 15)]; }

std::uint32_t Xterm256Rgb(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  // Three base-6 digits, red first: index 130 gives cube 114, digits 3, 1, 0, and so AF5F00.
  const int cube = index - 16;
  return kCubeLevels[static_cast<std::size_t>(cube / 36)] << 16 |
         kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)] << 8 |
         kCubeLevels[static_cast<std::size_t>(cube % 6)];
}

int Nearest256(std::uint32_t rgb) {
  int best = 16;
  for (int index = 17; index < 256; ++index) {
    // The strict comparison keeps the lower index on a tie. Light grey AAAAAA ends at 248 (A8A8A8,
    // distance 12), not at 145 (AFAFAF, distance 75).
    if (Distance(Xterm256Rgb(index), rgb) < Distance(Xterm256Rgb(best), rgb)) best = index;
  }
  return best;
}

ColourMode ChooseColourMode(int colours, bool direct, bool keep_palette) {
  if (colours <= 0) return ColourMode::kNone;
  // Must come before the counts, or a direct-colour terminal with 256 or more colours would get
  // 256-colour indices.
  if (direct) return keep_palette ? ColourMode::kPalette8 : ColourMode::kDirect;
  if (colours >= 256) return keep_palette ? ColourMode::kPalette16 : ColourMode::kFixed256;
  if (colours >= 16) return ColourMode::kPalette16;
  return ColourMode::kPalette8;
}

int FixedColourOfPc(int pc, ColourMode mode) {
  if (mode == ColourMode::kDirect) {
    const std::uint32_t rgb = PcRgb(pc);
    return static_cast<int>(rgb == 0 ? kDirectBlack : rgb);
  }
  // Worked out once: 16 searches over 240 indices.
  static const std::array<int, 16> kNearest = [] {
    std::array<int, 16> table{};
    for (int c = 0; c < 16; ++c) table[static_cast<std::size_t>(c)] = Nearest256(PcRgb(c));
    return table;
  }();
  return kNearest[static_cast<std::size_t>(pc & 15)];
}

}  // namespace stip
