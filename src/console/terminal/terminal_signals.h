// Signals while the terminal screen is up.
// - Ending signals (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, ...) set a flag that
//   the backend checks, so that the program unwinds and puts the terminal back; it then dies
//   of the signal (DieOfSignal). Should it not get that far within half a second (output
//   stalled, the program stuck), a deadline discards the output the terminal has not taken,
//   puts back what it can without blocking and ends the program with the signal all the same.
// - Fatal ones (SIGSEGV, SIGABRT, SIGQUIT, ...) put the terminal back from modes saved
//   beforehand (unsent output discarded as above) and then take their usual course, core
//   dump included.
// - SIGTSTP from outside asks the backend to suspend as Ctrl-Z does (TakeStopRequest).
// No handler touches a terminal that belongs to another process group (the program was
// stopped and the shell has the terminal again).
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

// Installs the handlers; a signal that was ignored stays ignored (SIGTSTP too: then there is
// no job control). `rescue` is copied for the fatal path (the reset text is cut at 255
// bytes). Install them before the curses screen starts, so that curses leaves these signals
// (SIGTSTP included) to us.
void InstallTerminalSignals(const TerminalRescue& rescue);

// Replaces the reset text of the fatal path, once the terminal's own sequences are known.
void SetTerminalResetText(std::string_view reset);

// Puts back the handlers found by InstallTerminalSignals and forgets the rescue. A pending
// ending signal stays pending (PendingEndSignal).
void RemoveTerminalSignals();

// The ending signal that has arrived since the handlers were installed, or 0.
int PendingEndSignal();

// Whether a SIGTSTP from outside has arrived since the last call (and clears it).
bool TakeStopRequest();

// Whether the program may stop itself: SIGTSTP was not ignored when the handlers went in.
bool HasJobControl();

// Stops the job the program belongs to (its process group), as Ctrl-Z would, and returns
// once it is continued (at once where the kernel drops the stop). Where `tty_fd` is a
// terminal, its modes are `shell_modes` only from the system call before the stop to the
// one after it, then those it had again (unless an ending signal came or the program is in
// the background now): keys typed before the stop are read in the program's modes, and
// those the terminal turns into signals meanwhile (an interrupt or quit from the keyboard,
// typed for the shell, or before the modes are back) are dropped. Stop requests that came
// meanwhile are dropped too.
void StopJob(int tty_fd, const termios& shell_modes);

// Whether the program may write to terminal `fd` or change its modes without being stopped:
// its foreground process group is the program's own, or it is not the program's controlling
// terminal at all.
bool InForeground(int fd);

// Ends the program with signal `sig` taking its default action (termination, core dump),
// as if no handler had caught it.
[[noreturn]] void DieOfSignal(int sig);

}  // namespace stip
