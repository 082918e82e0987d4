// Keys and waits on the terminal: get_wch without waiting, poll() for every wait.
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>

#include "console/fault.h"
#include "console/terminal/terminal_backend.h"
#include "console/terminal/terminal_signals.h"
#include "console/terminal/terminal_wake.h"

namespace stip {
namespace {

// The timeout of poll(): -1 waits without a deadline.
int Milliseconds(double seconds) {
  if (seconds == kNoTimeout) return -1;
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::min(std::ceil(seconds * 1000.0), static_cast<double>(INT_MAX)));
}

constexpr short kLostEvents = POLLHUP | POLLERR | POLLNVAL;

}  // namespace

[[noreturn]] void TerminalBackend::LostTerminal() const { throw ProgramEnd{128 + SIGHUP}; }

std::optional<Key> TerminalBackend::ReadKey() {
  CheckSignals();
  if (curses_ == nullptr) return std::nullopt;
  for (;;) {
    const TerminalInput input = reader_.Next();
    switch (input.kind) {
      case TerminalInput::kKey:
        return input.key;
      case TerminalInput::kMouse:
        if (std::optional<Key> click = ClickOf(input.mouse)) return click;
        break;
      case TerminalInput::kRedraw:  // Ctrl-L: the terminal may show anything now
      case TerminalInput::kResize:
        Redraw();
        break;
      case TerminalInput::kSuspend:
        Suspend();
        break;
      case TerminalInput::kInterrupt:
        throw ProgramEnd{128 + SIGINT};
      case TerminalInput::kNothing:
        return std::nullopt;
    }
  }
}

int TerminalBackend::NextByte() {
  // Bytes, not get_wch's characters: get_wch reads on behind an invalid byte and takes the
  // next key with it; the reader decodes the characters itself.
  errno = 0;
  const int in = getch();
  if (in == ERR) {
    if (errno == EIO) LostTerminal();
    CheckSignals();
  }
  return in;
}

void TerminalBackend::Suspend() {
  if (!HasJobControl()) return;  // started without job control: nobody could resume it
  // Leave the screen before anything stops, so that the shell's "Stopped" lands on the
  // normal screen (not from the background: the terminal is the shell's there).
  if (curses_ != nullptr && InForeground(STDOUT_FILENO)) {
    LeaveOutput();
    KeypadMode(false);
    def_prog_mode();
    endwin();
    std::fflush(stdout);
  }
  StopJob();
  // Going on. A signal that came while stopped ends the program here, before anything
  // touches the terminal: bash's `kill %1` sends SIGTERM, then SIGCONT.
  if (const int sig = PendingEndSignal()) throw ProgramEnd{128 + sig};
  KeypadMode(true);
  Redraw();  // the first refresh after endwin puts the program's modes back
}

void TerminalBackend::AfterSignal() {
  DrainWake();
  CheckSignals();
}

void TerminalBackend::KeypadMode(bool on) {
  const char* mode = tigetstr(on ? "smkx" : "rmkx");
  if (mode == nullptr || mode == reinterpret_cast<const char*>(-1)) return;
  putp(mode);
  std::fflush(stdout);  // putp writes to stdout's buffer, which curses does not flush
}

void TerminalBackend::WaitForKey(double seconds) { WaitForInput(seconds); }

void TerminalBackend::Sleep(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(seconds, 0.0)));
  for (;;) {
    CheckSignals();
    const double left = std::chrono::duration<double>(until - Clock::now()).count();
    if (left <= 0) return;
    // No events asked of the terminal: poll() wakes for a hang-up, an error or a signal.
    pollfd fds[2] = {{STDIN_FILENO, 0, 0}, {WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, Milliseconds(left));
    if (ready < 0 && errno != EINTR) LostTerminal();
    if (ready > 0 && (fds[0].revents & kLostEvents)) LostTerminal();
    if (ready < 0 || (ready > 0 && fds[1].revents != 0)) AfterSignal();
  }
}

}  // namespace stip
