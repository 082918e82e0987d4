// Drawing the screen buffer on the terminal: only changed cells, through one colour table.
#include <curses.h>

#include <string>

#include "console/terminal/terminal_backend.h"
#include "console/terminal/terminal_style.h"

namespace stip {

static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
                  COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7,
              "terminal_style.cpp numbers the curses colours this way");

void TerminalBackend::Present(const Screen& screen, const CursorState& cursor) {
  if (curses_ == nullptr) return;
  const bool same_cursor =
      have_screen_ && cursor.visible == cursor_.visible && cursor.pos == cursor_.pos;
  if (in_sync_ && same_cursor && screen == screen_) return;
  if (in_sync_) {
    // Draw the differences now, before screen_ takes the new cells.
    for (int row = view_.first_row; row < view_.first_row + view_.rows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const Cell& cell = screen.at(row, col);
        if (cell != screen_.at(row, col)) {
          DrawCell(view_.top + row - view_.first_row, view_.left + col - 1, cell);
        }
      }
    }
  }
  screen_ = screen;
  cursor_ = cursor;
  have_screen_ = true;
  Draw(false);
}

void TerminalBackend::Redraw() {
  if (curses_ == nullptr) return;
  in_sync_ = false;
  clearok(curscr, TRUE);  // the terminal may show anything now: paint every cell
  Draw(true);
}

void TerminalBackend::Draw(bool all) {
  const Viewport view = ViewportFor(LINES, COLS);
  if (!view.fits) {
    if (all || view_.fits || !in_sync_) DrawSizeNotice();
    view_ = view;
    in_sync_ = false;
    refresh();
    return;
  }
  if (!have_screen_) {
    refresh();
    return;
  }
  if (all || !in_sync_ || view != view_) {
    erase();
    for (int row = view.first_row; row < view.first_row + view.rows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        DrawCell(view.top + row - view.first_row, view.left + col - 1, screen_.at(row, col));
      }
    }
  }
  view_ = view;
  in_sync_ = true;
  PlaceCursor(view);
  refresh();
}

void TerminalBackend::DrawCell(int term_row, int term_col, const Cell& cell) {
  const CellStyle style = StyleOfAttr(cell.attr, colour_ ? colours_ : 0);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.blink) attrs |= A_BLINK;
  if (style.reverse) attrs |= A_REVERSE;
  const short pair = colour_ ? PairFor(style.fg, style.bg) : 0;
  const TerminalGlyph& glyph = glyphs_[style.hidden ? ' ' : cell.ch];
  // The bottom right cell gives ERR but is drawn.
  switch (glyph.kind) {
    case TerminalGlyph::kChar: {
      const wchar_t text[2] = {glyph.wide, L'\0'};
      cchar_t wide;
      setcchar(&wide, text, attrs, pair, nullptr);
      mvadd_wch(term_row, term_col, &wide);
      break;
    }
    case TerminalGlyph::kLineDrawing:
      mvaddch(term_row, term_col, NCURSES_ACS(glyph.ch) | attrs | COLOR_PAIR(pair));
      break;
    case TerminalGlyph::kPlain:
      mvaddch(term_row, term_col,
              static_cast<chtype>(static_cast<unsigned char>(glyph.ch)) | attrs | COLOR_PAIR(pair));
      break;
  }
}

short TerminalBackend::PairFor(int fg, int bg) {
  short& pair = pairs_[static_cast<std::size_t>((fg + 1) * 8 + bg)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS && next_pair_ < 256) {
    if (init_pair(next_pair_, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
      pair = next_pair_++;
    }
  }
  return pair;
}

void TerminalBackend::DrawSizeNotice() {
  erase();
  const auto lines = SizeNoticeLines(COLS);
  const int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int col = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
    mvaddstr(top + static_cast<int>(i), col, lines[i].c_str());
  }
  if (cursor_shown_) {
    curs_set(0);
    cursor_shown_ = false;
  }
  leaveok(stdscr, TRUE);
}

void TerminalBackend::PlaceCursor(const Viewport& view) {
  const int row = cursor_.pos.row - view.first_row;
  const bool show = cursor_.visible && row >= 0 && row < view.rows;
  if (show != cursor_shown_) {
    curs_set(show ? 1 : 0);
    cursor_shown_ = show;
  }
  leaveok(stdscr, show ? FALSE : TRUE);
  if (show) move(view.top + row, view.left + cursor_.pos.col - 1);
}

}  // namespace stip
