// Clicks on the terminal: where a mouse report lands on the 80x25 screen.
#pragma once
#include <optional>

#include "console/screen.h"
#include "console/terminal/terminal_layout.h"

namespace stip {

// The screen cell shown at terminal row `term_row` and column `term_col` (both from 0) when
// the screen is laid out as `view`; nothing outside the screen or while the size notice shows.
std::optional<ScreenPos> ScreenCellAt(const Viewport& view, int term_row, int term_col);

}  // namespace stip
