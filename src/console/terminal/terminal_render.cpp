// Drawing the screen buffer on the terminal: only changed cells, in the PC's colours, each
// update in one write. Curses keeps the terminal's modes and reads the keys; the cells go
// out through TerminalWriter, which sends no more than what changed.
#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>

#include "console/terminal/terminal_backend.h"
#include "console/terminal/terminal_codes.h"
#include "console/terminal/terminal_frame.h"
#include "console/terminal/terminal_style.h"

namespace stip {
static_assert(COLOR_BLACK == 0 && COLOR_RED == 1 && COLOR_GREEN == 2 && COLOR_YELLOW == 3 &&
                  COLOR_BLUE == 4 && COLOR_MAGENTA == 5 && COLOR_CYAN == 6 && COLOR_WHITE == 7,
              "terminal_style.cpp numbers the curses colours this way");

void TerminalBackend::StartOutput() {
  colour_mode_ = ChooseColourMode(colour_ ? COLORS : 0, colour_ && TerminalHasDirectColour(),
                                  settings_.colours == TerminalSettings::Colours::Terminal);
  // Characters in the locale's own encoding (the locale was chosen to match the terminal).
  glyph_bytes_ = GlyphBytesOf(
      glyphs_, TerminalCapability("acsc"), !TerminalCapability("smacs").empty(), [](wchar_t wide) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t n = std::wcrtomb(bytes, wide, &state);
        return n == static_cast<std::size_t>(-1) ? std::string() : std::string(bytes, n);
      });
  out_ = std::make_unique<TerminalWriter>(TerminalCodesOfTerm(), colour_mode_, glyph_bytes_);
  out_->Forget();
  if (cursor_hidden_) out_->KnowCursorHidden();
}

void TerminalBackend::Flush() {
  const std::string bytes = out_->Take();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A terminal that takes nothing: what it shows is unknown now; the next read of
      // input finds out whether it is gone.
      out_->Forget();
      in_sync_ = false;
      return;
    }
  }
}

void TerminalBackend::LeaveOutput() {
  if (!out_) return;
  out_->Normal();
  Flush();
  out_->Forget();
}

namespace {

// Every cell the same blank: a screen just cleared.
bool AllBlank(const Screen& screen) {
  const Cell first = screen.at(1, 1);
  if (first.ch != ' ') return false;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (screen.at(row, col) != first) return false;
    }
  }
  return true;
}

}  // namespace

void TerminalBackend::Present(const Screen& screen, const CursorState& cursor) {
  if (curses_ == nullptr) return;
  const bool same_cursor =
      have_screen_ && cursor.visible == cursor_.visible && cursor.pos == cursor_.pos;
  if (in_sync_ && same_cursor && screen == screen_) return;
  // The program's start clears the screen and draws its first one at once: a blank screen
  // before anything was drawn waits until the program waits, or the next screen takes its
  // place (the terminal is blank already, and painting every cell of it would be sent only
  // to be painted over).
  if (!drawn_ && AllBlank(screen)) {
    screen_ = screen;
    cursor_ = cursor;
    have_screen_ = true;
    deferred_ = true;
    return;
  }
  if (in_sync_) {
    // Draw the differences now, before screen_ takes the new cells: the cells whose look
    // changed (a blank that only changes its foreground looks the same).
    DrawChanges(*out_, view_, screen_, screen, recent_);
  }
  screen_ = screen;
  cursor_ = cursor;
  have_screen_ = true;
  Draw(false);
}

void TerminalBackend::Redraw() {
  if (curses_ == nullptr) return;
  in_sync_ = false;
  // Curses takes in a new size, or puts its modes back after a suspend; after that nothing
  // is known about what the terminal shows.
  TakeSize();
  refresh();
  out_->Forget();
  Draw(true);
}

void TerminalBackend::DrawDeferred() {
  if (deferred_ && curses_ != nullptr) Draw(false);
}

void TerminalBackend::Draw(bool all) {
  drawn_ = true;
  deferred_ = false;
  const Viewport view = ViewportFor(rows_, cols_);
  out_->SetSize(rows_, cols_);
  notice_ = !view.fits;
  if (!view.fits) {
    if (all || view_.fits || !in_sync_) DrawSizeNotice();
    view_ = view;
    in_sync_ = false;
    Flush();
    return;
  }
  if (!have_screen_) {
    Flush();
    return;
  }
  if (all || !in_sync_ || view != view_) {
    DrawWhole(*out_, view, screen_, view.rows == rows_ && cols_ == kScreenCols, recent_);
  }
  view_ = view;
  in_sync_ = true;
  PlaceCursor(view);
  Flush();
}

void TerminalBackend::DrawSizeNotice() {
  out_->Clear();
  const auto notice = SizeNoticeLines(cols_);
  const int top = std::max(0, (rows_ - static_cast<int>(notice.size())) / 2);
  for (std::size_t i = 0; i < notice.size(); ++i) {
    const int col = std::max(0, (cols_ - static_cast<int>(notice[i].size())) / 2);
    out_->DrawText(top + static_cast<int>(i), col, notice[i]);
  }
  out_->HideCursor();
}

void TerminalBackend::PlaceCursor(const Viewport& view) {
  const int row = cursor_.pos.row - view.first_row;
  if (cursor_.visible && row >= 0 && row < view.rows) {
    out_->ShowCursorAt(view.top + row, view.left + cursor_.pos.col - 1);
  } else {
    out_->HideCursor();  // where it stands: a hidden cursor needs no moving
  }
}

}  // namespace stip
