// Signals while the terminal screen is up. Ending signals (SIGINT, SIGTERM, SIGHUP) only set
// a flag that the backend checks; fatal ones (SIGSEGV, SIGABRT, ...) put the terminal back
// from modes saved beforehand and then take their usual course.
#pragma once
#include <termios.h>

#include <string_view>

namespace stip {

struct TerminalRescue {
  int tty_fd = -1;         // the terminal whose modes are put back
  termios modes{};         // its modes before the screen came up
  std::string_view reset;  // bytes that leave the screen and show the cursor again
  int saved_stderr = -1;   // descriptor of the original stderr, or -1
};

// Installs the handlers; an ending signal that was ignored stays ignored. `rescue` is
// copied for the fatal path (the reset text is cut at 255 bytes). Install them before the
// curses screen starts, so that curses leaves these signals to us.
void InstallTerminalSignals(const TerminalRescue& rescue);

// Replaces the reset text of the fatal path, once the terminal's own sequences are known.
void SetTerminalResetText(std::string_view reset);

// Puts back the handlers found by InstallTerminalSignals and forgets the rescue.
void RemoveTerminalSignals();

// The ending signal that has arrived since the handlers were installed, or 0.
int PendingEndSignal();

}  // namespace stip
