// Where the 80x25 screen goes on a terminal of a given size, and the notice shown when the
// terminal is too small. Pure functions of the size.
#pragma once
#include <string>
#include <vector>

namespace stip {

inline constexpr int kMinTerminalRows = 24;
inline constexpr int kMinTerminalCols = 80;

// The largest size curses is told of. It keeps windows of the size it knows (some 80 bytes a
// cell), though the game draws its 80x25 screen itself; beyond these, curses sees the bound
// and only the layout the real size.
inline constexpr int kCursesMaxRows = 256;
inline constexpr int kCursesMaxCols = 512;

struct Viewport {
  bool fits = false;  // false: show the size notice instead of the screen
  int top = 0;        // terminal row (0-based) of screen row `first_row`
  int left = 0;       // terminal column (0-based) of screen column 1
  int first_row = 1;  // first screen row shown (1-based)
  int rows = 0;       // number of screen rows shown
  bool operator==(const Viewport&) const = default;
};

// The whole screen centred at 25 rows or more, rows 1-24 at 24 rows, nothing when smaller
// than 24 x 80.
Viewport ViewportFor(int term_rows, int term_cols);

// The notice for a terminal that is too small.
std::string SizeNoticeText();

// The notice broken into lines no wider than `term_cols` (at least one line, words kept
// whole where they fit), to be centred on the terminal.
std::vector<std::string> SizeNoticeLines(int term_cols);

}  // namespace stip
