// Mouse reporting: switched through curses, on only while the game asks for clicks; the
// key reader reads the reports, presses of the first button are clicks on screen cells,
// every other report is dropped.
#include "console/terminal/terminal_mouse.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "console/terminal/mouse_report.h"
#include "console/terminal/terminal_backend.h"
#include "console/terminal/terminal_signals.h"

namespace stip {

std::optional<ScreenPos> ScreenCellAt(const Viewport& view, int term_row, int term_col) {
  if (!view.fits) return std::nullopt;
  // Bounds first: a report may carry any int, and the differences could overflow.
  if (term_row < view.top || term_row >= view.top + view.rows) return std::nullopt;
  if (term_col < view.left || term_col >= view.left + kScreenCols) return std::nullopt;
  return ScreenPos{term_row - view.top + view.first_row, term_col - view.left + 1};
}

void TerminalBackend::SetPointerWanted(bool wanted) {
  const bool on = wanted && settings_.mouse && curses_ != nullptr;
  if (on == pointer_on_) return;
  // From the background (ended while stopped, and unwinding) the terminal is the shell's:
  // curses would write and set modes there and be stopped again. The screen and its mouse
  // reporting were left when the program stopped.
  if (!InForeground(STDOUT_FILENO)) return;
  // Every button's press and release (and the wheel): curses chooses the terminal's report
  // form and switches it on. Only the first button's press counts (ClickOf). No click
  // interval, so that a press is reported at once.
  mouseinterval(0);
  mousemask(on ? ALL_MOUSE_EVENTS : 0, nullptr);
  pointer_on_ = on;
  refresh();  // sends the switch now, not with the next change on the screen
  // What curses sent may have changed the pen or the cursor's place: assume nothing.
  if (out_) out_->Forget();
}

std::optional<Key> TerminalBackend::ClickOf(const MouseReport& report) const {
  if (!IsFirstButtonPress(report) || !pointer_on_ || !in_sync_) return std::nullopt;
  const std::optional<ScreenPos> cell = ScreenCellAt(view_, report.row, report.col);
  if (!cell) return std::nullopt;
  return Key::Click(*cell);
}

std::string TerminalBackend::MouseOffText() const {
  // The sequence curses sends to stop mouse reports on a terminal that has them, for the
  // fatal path that cannot ask curses.
  if (!settings_.mouse) return {};
  const char* xm = tigetstr("XM");
  if (xm != nullptr && xm != reinterpret_cast<const char*>(-1)) {
    const char* off = tiparm(xm, 0);
    return off != nullptr ? off : "";
  }
  const char* kmous = tigetstr("kmous");
  if (kmous == nullptr || kmous == reinterpret_cast<const char*>(-1)) return {};
  return "\033[?1000l";
}

}  // namespace stip
