// Keys on the terminal: get_wch without waiting, the bytes framed by the key reader.
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "console/fault.h"
#include "console/terminal/process_group.h"
#include "console/terminal/terminal_backend.h"
#include "console/terminal/terminal_signals.h"
#include "console/terminal/terminal_wake.h"

namespace stip {

[[noreturn]] void TerminalBackend::LostTerminal() const { throw ProgramEnd{128 + SIGHUP}; }

std::optional<Key> TerminalBackend::ReadKey() {
  CheckSignals();
  if (curses_ == nullptr) return std::nullopt;
  for (;;) {
    const TerminalInput input = reader_.Next();
    switch (input.kind) {
      case TerminalInput::kKey:
        if (notice_) {
          QueueBeep();
          break;
        }
        return input.key;
      case TerminalInput::kMouse:
        if (std::optional<Key> click = ClickOf(input.mouse)) return click;
        break;
      case TerminalInput::kRedraw:  // Ctrl-L: the terminal may show anything now
      case TerminalInput::kResize:
        Redraw();
        break;
      case TerminalInput::kSuspend:
        // Where nothing could stop the program, Ctrl-Z is a key without a use here.
        if (!Suspend()) {
          if (!notice_) return keys::Unknown;
          QueueBeep();
        }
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

bool TerminalBackend::Suspend() {
  // Started without job control, or in an orphaned process group (setsid, a pseudo-terminal
  // of its own, `ssh -t host game`), where the kernel drops the stop: nobody could resume
  // it. The screen and the modes stay as they are.
  if (!HasJobControl() || OwnGroupOrphaned()) return false;
  // Leave the screen before anything stops, so that the shell's "Stopped" lands on the
  // normal screen (not from the background: the terminal is the shell's there). The modes
  // stay the program's until the stop itself (StopJob): endwin is told that they are the
  // shell's.
  const bool ours = curses_ != nullptr && InForeground(STDOUT_FILENO);
  if (ours) {
    LeaveOutput();
    KeypadMode(false);
    def_prog_mode();
    def_shell_mode();
    endwin();
    std::fflush(stdout);
  }
  StopJob(ours && have_modes_ ? STDOUT_FILENO : -1, modes_);
  // Keys read behind the Ctrl-Z were typed for whoever has the terminal after it.
  reader_.Discard();
  // Going on. A signal that came while stopped ends the program here, before anything
  // touches the terminal: bash's `kill %1` sends SIGTERM, then SIGCONT.
  if (const int sig = PendingEndSignal()) throw ProgramEnd{128 + sig};
  KeypadMode(true);
  Redraw();  // the first refresh after endwin puts curses' own state back
  return true;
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

}  // namespace stip
