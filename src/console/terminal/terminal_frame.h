// Which cells of the screen go out to the terminal: those whose look changed, or after a
// clear those that differ from the cleared cell. Works on a TerminalWriter alone, so that
// tests can replay its bytes on a model of the terminal.
#pragma once
#include <bitset>

#include "console/screen.h"
#include "console/terminal/terminal_layout.h"
#include "console/terminal/terminal_output.h"

namespace stip {

// The cells the last change drew, by (row - 1) * 80 + col - 1.
using RecentCells = std::bitset<kScreenRows * kScreenCols>;

// Draws the cells of `now` that differ from `was`, laid out as `view`. A glyph that `recent`
// holds as drawn by the change before and that now goes blank keeps its foreground on the
// terminal where the look is the same (the blinking slot then needs no colours); `recent`
// then holds the cells this change drew.
void DrawChanges(TerminalWriter& out, const Viewport& view, const Screen& was, const Screen& now,
                 RecentCells& recent);

// Clears the terminal and draws `screen` laid out as `view`. When the view fills the whole
// terminal (`fills_terminal`), the clear takes the background of most blanks, where the
// terminal can, and those blanks are not drawn again. Empties `recent`.
void DrawWhole(TerminalWriter& out, const Viewport& view, const Screen& screen, bool fills_terminal,
               RecentCells& recent);

}  // namespace stip
