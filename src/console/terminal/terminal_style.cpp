#include "console/terminal/terminal_style.h"

#include <array>
#include <string_view>

#include "console/screen.h"

namespace stip {
namespace {

// PC order black, blue, green, cyan, red, magenta, brown, light grey in curses numbers
// (curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white).
constexpr std::array<int, 8> kPcToCurses = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int CursesColourOfPc(int pc) { return kPcToCurses[pc & 7]; }

CellStyle StyleOfAttr(std::uint8_t attr, ColourMode mode) {
  const int fg = AttrFg(attr);
  const int bg = AttrBg(attr);
  CellStyle style;
  style.blink = AttrBlink(attr);
  switch (mode) {
    case ColourMode::kNone:
      style.hidden = fg == bg;
      style.reverse = bg == 7;
      style.bold = fg >= 8;
      return style;
    case ColourMode::kFixed256:
    case ColourMode::kDirect:
      style.fg = FixedColourOfPc(fg, mode);
      style.bg = FixedColourOfPc(bg, mode);
      return style;
    case ColourMode::kPalette8:
    case ColourMode::kPalette16:
      break;
  }
  style.bg = CursesColourOfPc(bg);
  if (fg < 8) {
    style.fg = CursesColourOfPc(fg);
  } else if (mode == ColourMode::kPalette16) {
    style.fg = 8 + CursesColourOfPc(fg);
  } else {
    style.fg = CursesColourOfPc(fg);
    style.bold = true;
  }
  return style;
}

}  // namespace stip

namespace stip {
namespace {

// Line pieces 179-218 as acsc letters, double lines drawn single.
constexpr std::string_view kLinePieces = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
static_assert(kLinePieces.size() == 218 - 179 + 1);
// Letters 128-165 without their accents.
constexpr std::string_view kPlainLetters = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
static_assert(kPlainLetters.size() == 165 - 128 + 1);

}  // namespace

FallbackGlyph FallbackGlyphOf(std::uint8_t b) {
  if (b >= 32 && b < 127) return {false, static_cast<char>(b)};
  if (b == 0 || b == 255) return {false, ' '};
  if (b >= 128 && b <= 165) return {false, kPlainLetters[b - 128]};
  // Shades as plain characters of growing weight: the line-drawing set has one shade at most.
  if (b == 176) return {false, ':'};
  if (b == 177) return {false, '%'};
  if (b == 178) return {false, '#'};
  if (b >= 179 && b <= 218) return {true, kLinePieces[b - 179]};
  if (b >= 219 && b <= 223) return {true, '0'};
  switch (b) {
    case 241:
      return {true, 'g'};  // plus-minus
    case 242:
      return {true, 'z'};  // greater or equal
    case 243:
      return {true, 'y'};  // less or equal
    case 248:
      return {true, 'f'};  // degree
    case 249:
    case 250:
      return {true, '~'};  // bullet
    case 254:
      return {false, '#'};
    default:
      return {false, '?'};
  }
}

}  // namespace stip
