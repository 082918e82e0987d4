// The PC text screen as a value: 25 rows of 80 cells, each a code page 437 byte and an
// attribute byte (foreground 0-15 in bits 0-3, background 0-7 in bits 4-6, blink in bit 7).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace stip {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// A 1-based position on the screen. Board coordinates are a different type (BoardPos).
struct ScreenPos {
  int row = 1;
  int col = 1;
  bool operator==(const ScreenPos&) const = default;
};

// A point on the screen, in cells from its top-left corner: cell (row, col) covers x from
// col - 1 to col and y from row - 1 to row. A cell is twice as high as it is wide.
struct ScreenPoint {
  double x = 0;
  double y = 0;
};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// The sixteen colours of the PC text screen, by their numbers; the background takes 0-7.
enum PcColour : int {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};
// Added to a foreground colour: the text blinks.
inline constexpr int kBlinking = 16;

constexpr std::uint8_t MakeAttr(int fg, int bg) {
  // fg 16-31 is fg-16 blinking.
  return static_cast<std::uint8_t>(((fg & 16) ? 0x80 : 0) | ((bg & 7) << 4) | (fg & 15));
}
constexpr int AttrFg(std::uint8_t a) { return a & 15; }
constexpr int AttrBg(std::uint8_t a) { return (a >> 4) & 7; }
constexpr bool AttrBlink(std::uint8_t a) { return (a & 0x80) != 0; }

class Screen {
 public:
  Cell& at(int row, int col) { return cells_[Index(row, col)]; }
  const Cell& at(int row, int col) const { return cells_[Index(row, col)]; }
  void Fill(Cell c) { cells_.fill(c); }

  // Row 1-25 as UTF-8 text, 80 glyphs.
  std::string RowText(int row) const;
  // Columns [col, col+len) of a row as UTF-8 text.
  std::string Text(int row, int col, int len) const;
  // Attribute bytes of columns [col, col+len) of a row.
  std::string Attrs(int row, int col, int len) const;

  bool operator==(const Screen&) const = default;

 private:
  static int Index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
};

}  // namespace stip
