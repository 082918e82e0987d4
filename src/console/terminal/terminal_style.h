// How a screen cell looks on a terminal: the colours and attributes a cell's attribute byte
// asks for, worked out without a terminal so that the rules can be tested as tables.
#pragma once
#include <cstdint>

#include "console/terminal/terminal_colours.h"

namespace stip {

// Curses colour number of a PC colour 0-7 (PC 1 is blue, curses 1 is red).
int CursesColourOfPc(int pc);

struct CellStyle {
  int fg = -1;  // terminal colour number (see ColourMode), -1 without colours
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool hidden = false;  // foreground equals background: draw a blank
  bool operator==(const CellStyle&) const = default;
};

// The style of attribute byte `attr` in colour mode `mode`. Palette modes give curses colour
// numbers, bright foregrounds as 8-15 (kPalette16) or as bold (kPalette8); kFixed256 and
// kDirect give the colour numbers of FixedColourOfPc. Without colours: reverse on a light
// grey background, bold for bright foregrounds.
CellStyle StyleOfAttr(std::uint8_t attr, ColourMode mode);

}  // namespace stip

namespace stip {

// A stand-in for a code page 437 glyph on a terminal without Unicode: either an ASCII
// character or the letter of an alternate-character-set line piece (the acsc letters:
// 'q' horizontal line, 'x' vertical line, 'l' top left corner, 'a' shade, ...).
struct FallbackGlyph {
  bool acs = false;
  char ch = ' ';
  bool operator==(const FallbackGlyph&) const = default;
};

// Double lines become single ones, shades ':', '%' and '#', accented letters their plain
// letter; anything else without a stand-in becomes '?'.
FallbackGlyph FallbackGlyphOf(std::uint8_t cp437);

}  // namespace stip
