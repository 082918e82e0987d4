#include "console/terminal/terminal_frame.h"

#include <algorithm>
#include <array>

namespace stip {
namespace {

// Draws the cells of `screen` for which `changed(row, col)` holds, each as `shown(row,
// col)` gives it, row by row. A gap of a few unchanged cells between two changes is drawn
// again: cheaper than a cursor move.
template <typename Changed, typename Shown>
void DrawCells(TerminalWriter& out, const Viewport& view, const Screen& screen, Changed changed,
               Shown shown) {
  constexpr int kLongestGap = 3;
  for (int row = view.first_row; row < view.first_row + view.rows; ++row) {
    const int term_row = view.top + row - view.first_row;
    int drawn = -kScreenCols;  // the last column drawn in this row
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!changed(row, col)) continue;
      if (col - drawn - 1 <= kLongestGap) {
        for (int gap = drawn + 1; gap < col; ++gap) {
          out.DrawCell(term_row, view.left + gap - 1, screen.at(row, gap));
        }
      }
      out.DrawCell(term_row, view.left + col - 1, shown(row, col));
      drawn = col;
    }
  }
}

std::size_t CellIndex(int row, int col) {
  return static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
}

bool IsBlank(const CellLook& look) { return !look.glyph->acs && look.glyph->bytes == " "; }

// The blank cell that fills most of the screen.
Cell CommonestBlank(const Screen& screen) {
  std::array<int, 256> count{};
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = screen.at(row, col);
      if (cell.ch == ' ') ++count[cell.attr];
    }
  }
  const auto most = std::max_element(count.begin(), count.end());
  return Cell{' ', static_cast<std::uint8_t>(most - count.begin())};
}

}  // namespace

void DrawChanges(TerminalWriter& out, const Viewport& view, const Screen& was, const Screen& now,
                 RecentCells& recent) {
  RecentCells drawn;
  DrawCells(
      out, view, now,
      [&](int row, int col) {
        const bool changed = was.at(row, col) != now.at(row, col);
        if (changed) drawn.set(CellIndex(row, col));
        return changed;
      },
      [&](int row, int col) {
        // A glyph drawn by the last change that goes blank again (a blink, a cursor passing)
        // keeps its foreground where that looks the same: the blank needs no colour of its
        // own, nor the glyph when it comes back.
        const Cell& a = was.at(row, col);
        const Cell& b = now.at(row, col);
        if (!recent.test(CellIndex(row, col)) || IsBlank(out.LookOf(a))) return b;
        Cell kept = b;
        kept.attr = static_cast<std::uint8_t>((b.attr & 0xF0) | (a.attr & 0x0F));
        return out.LookOf(kept) == out.LookOf(b) ? kept : b;
      });
  recent = drawn;
}

void DrawWhole(TerminalWriter& out, const Viewport& view, const Screen& screen, bool fills_terminal,
               RecentCells& recent) {
  recent.reset();
  const bool whole = fills_terminal && view.top == 0 && view.left == 0 && view.first_row == 1;
  const Cell blank = CommonestBlank(screen);
  const CellLook cleared = out.ClearTo(whole ? &blank : nullptr);
  // After a clear in the default colours every cell is drawn: a cell written differs from
  // one only cleared in what some terminals record of it (tmux shows its default colours).
  const bool coloured = cleared.style.bg >= 0;
  DrawCells(
      out, view, screen,
      [&](int row, int col) { return !coloured || out.LookOf(screen.at(row, col)) != cleared; },
      [&](int row, int col) { return screen.at(row, col); });
}

}  // namespace stip
