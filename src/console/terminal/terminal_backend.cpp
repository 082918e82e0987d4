// Setting up and putting back the terminal, and the clock and sound of the terminal console.
#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "console/fault.h"
#include "console/safe_text.h"
#include "console/terminal/key_sequences.h"
#include "console/terminal/sound_route.h"
#include "console/terminal/terminal_glyphs.h"
#include "console/terminal/terminal_signals.h"
#include "console/terminal/terminal_wake.h"

namespace stip {
namespace {

// Whether the locale's character set has `c`, as one printable cell.
bool ShownByTheLocale(char32_t c) {
  const auto wide = static_cast<wchar_t>(c);
  if (wcwidth(wide) != 1) return false;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1);
}

// A terminfo string capability, or "" when the terminal lacks it.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

bool IsTerminal() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

TerminalBackend::~TerminalBackend() {
  Restore();
  // An ending signal ends the program once the terminal is back: as that signal, so that
  // whoever started it sees how it ended (a shell script stops at an interrupted command).
  if (const int sig = PendingEndSignal()) DieOfSignal(sig);
}

void TerminalBackend::Open() {
  if (curses_ != nullptr) return;
  ChooseLocale();
  have_modes_ = tcgetattr(STDOUT_FILENO, &modes_) == 0;

  // Anything printed on stderr while the screen is up would garble it.
  std::fflush(stderr);
  saved_stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_stderr_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
  if (null_fd >= 0) close(null_fd);

  // Before curses starts, so that curses leaves SIGINT and SIGTERM to us.
  InstallTerminalSignals({have_modes_ ? STDOUT_FILENO : -1, modes_, {}, saved_stderr_});
  signals_ = true;
  StartCurses();
  InstallWakeSignals();  // after curses, whose handlers it wraps
  wake_signals_ = true;
  // The card opens in the sound thread when the first tone is due: a device that hangs does
  // not hold the start, and a game that plays no tone reads nothing of the sound library.
  // The thread's word on the opening wakes the wait, for a beep that waits on it.
  remote_ = IsRemoteSession(std::getenv("SSH_CONNECTION"), std::getenv("SSH_TTY"));
  if (UsesSoundCard(settings_.sound, remote_)) {
    sound_ = SoundOutput::OpenWhenDue("default", [] { WakeNow(); });
  }
}

void TerminalBackend::ChooseLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // numbers keep their decimal point
  // The locale tells what the terminal shows: characters go out in its character set only
  // (on a Latin-1 terminal UTF-8 bytes 0x80-0x9F are control codes); the rest as the
  // terminal's line pieces or plain stand-ins. Where no locale is in effect at all, the
  // terminal is taken to be UTF-8, as nearly every terminal is today.
  const char* wanted = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      wanted = value;
      break;
    }
  }
  const char* loaded = std::setlocale(LC_CTYPE, nullptr);
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && DrawUtf8InsteadOf(loaded, wanted)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  glyphs_ = GlyphTable(ShownByTheLocale);
}

void TerminalBackend::StartCurses() {
  TakeSize();
  curses_ = newterm(nullptr, stdout, stdin);
  // A terminal that cannot put the cursor on a cell cannot show the screen.
  if (curses_ == nullptr || Capability("cup").empty()) UnusableTerminal();
  if (rows_ == 0) TakeSize();
  raw();
  noecho();
  nonl();
  // The key reader reads the bytes itself (curses would read a mouse report's rest without
  // a time limit); the keypad's application mode is set as curses' keypad() would.
  keypad(stdscr, FALSE);
  KeypadMode(true);
  nodelay(stdscr, TRUE);
  cursor_hidden_ = curs_set(0) != ERR;
  leaveok(stdscr, TRUE);
  // What curses has gathered of its start (the alternate screen, the keypad, the hidden
  // cursor) goes out, without the clear of a first refresh.
  clearok(curscr, FALSE);
  clearok(newscr, FALSE);
  clearok(stdscr, FALSE);
  refresh();
  const char* no_colour = std::getenv("NO_COLOR");
  colour_ = has_colors() && (no_colour == nullptr || no_colour[0] == '\0');
  if (colour_) {
    start_color();
    use_default_colors();
  }
  RefreshUnseen();
  DefineKeys();
  StartOutput();
  SetTerminalResetText(Capability("sgr0") + Capability("cnorm") + Capability("rmkx") +
                       MouseOffText() + Capability("rmcup"));
}

void TerminalBackend::RefreshUnseen() {
  // Curses' next refresh, in the colours just started, would clear the screen in the
  // default colours (its blank is no longer the blank it started with), only for the first
  // screen to clear it again in its own: that refresh keeps curses' books, its output is
  // dropped. The writer assumes nothing of the pen or the cursor's place after it.
  std::fflush(stdout);
  const int kept = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept >= 0 && null_fd >= 0 && dup2(null_fd, STDOUT_FILENO) >= 0) {
    refresh();
    dup2(kept, STDOUT_FILENO);
  } else {
    refresh();
  }
  if (null_fd >= 0) close(null_fd);
  if (kept >= 0) close(kept);
}

void TerminalBackend::TakeSize() {
  // The size comes from the terminal, now and after every resize; curses takes it from
  // LINES and COLUMNS, which hold it up to the bound (exported ones, left from another
  // window, say, would otherwise win for good; use_env(FALSE) is no help: curses then takes
  // the terminal description's size and ignores resizes). The program starts no other
  // program, so nothing else needs them.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    // No size known: curses takes the description's, and the layout curses' size.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    rows_ = curses_ != nullptr ? LINES : 0;
    cols_ = curses_ != nullptr ? COLS : 0;
    return;
  }
  rows_ = size.ws_row;
  cols_ = size.ws_col;
  const int rows = std::min(rows_, kCursesMaxRows);
  const int cols = std::min(cols_, kCursesMaxCols);
  setenv("LINES", std::to_string(rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(cols).c_str(), 1);
  if (curses_ != nullptr && (rows != LINES || cols != COLS)) resize_term(rows, cols);
}

void TerminalBackend::UnusableTerminal() {
  Restore();
  const char* term = std::getenv("TERM");
  std::fprintf(stderr,
               "stippelveld: het terminaltype '%s' is onbekend of kan de cursor niet "
               "plaatsen.\n",
               SafeToShow(term != nullptr ? term : "").c_str());
  throw ProgramEnd{1};
}

void TerminalBackend::DefineKeys() {
  // Every key capability of the description, found by its name.
  std::vector<std::string> key_names;
  for (int i = 0; strnames[i] != nullptr; ++i) {
    if (strnames[i][0] == 'k') key_names.emplace_back(strnames[i]);
  }
  reader_.SetSequences(TerminalKeySequences(key_names, [](const char* name) -> const char* {
    const char* value = tigetstr(name);
    return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
  }));
  reader_.SetEscapeDelay(EscapeDelayMilliseconds(std::getenv("ESCDELAY")) / 1000.0);
}

void TerminalBackend::Restore() {
  // Sound goes before stderr comes back: closing the device must print nothing.
  sound_.reset();
  // A program in the background (stopped by Ctrl-Z, then sent SIGTERM and SIGCONT by the
  // shell's `kill %1`) left the screen when it stopped, and the terminal is the shell's
  // now: it writes nothing and changes no mode (either would stop it again on SIGTTOU).
  const bool ours = InForeground(STDOUT_FILENO);
  if (wake_signals_) {
    RemoveWakeSignals();  // before curses takes out the handlers it wraps
    wake_signals_ = false;
  }
  if (curses_ != nullptr) {
    if (ours) SetPointerWanted(false);
    if (ours) LeaveOutput();
    if (ours) KeypadMode(false);
    int kept_stdout = -1;
    if (!ours) {
      kept_stdout = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
      const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
      if (null_fd >= 0) {
        dup2(null_fd, STDOUT_FILENO);
        close(null_fd);
      }
    }
    curs_set(1);
    endwin();
    std::fflush(stdout);
    delscreen(curses_);
    curses_ = nullptr;
    out_.reset();
    if (kept_stdout >= 0) {
      dup2(kept_stdout, STDOUT_FILENO);
      close(kept_stdout);
    }
  }
  if (have_modes_) {
    if (ours) tcsetattr(STDOUT_FILENO, TCSANOW, &modes_);
    have_modes_ = false;
  }
  if (signals_) {
    RemoveTerminalSignals();
    signals_ = false;
  }
  if (saved_stderr_ >= 0) {
    dup2(saved_stderr_, STDERR_FILENO);
    close(saved_stderr_);
    saved_stderr_ = -1;
  }
}

void TerminalBackend::CheckSignals() {
  if (const int sig = PendingEndSignal()) throw ProgramEnd{128 + sig};
  SettleBeep();
  if (TakeStopRequest()) Suspend();  // SIGTSTP from outside: as Ctrl-Z
}

double TerminalBackend::MonotonicSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double TerminalBackend::SecondsSinceMidnight() {
  CheckSignals();
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

void TerminalBackend::QueueTone(double hz, double ticks) { RouteSound(false, hz, ticks); }

void TerminalBackend::QueueBeep() { RouteSound(true, 200, 1); }

void TerminalBackend::SettleBeep() {
  if (beep_waits_since_ < 0 || sound_ == nullptr) return;
  const double waited = MonotonicSeconds() - beep_waits_since_;
  // The card played it, or it still may; or the bell answers it, once: the card failed,
  // opens too slowly (it drops the beep should it open at last), or dropped it as late.
  const BeepFate fate =
      SettleWaitingBeep(sound_->IsSilent(), sound_->Failed(), waited, tones_ahead_of_beep_,
                        sound_->DroppedLate() - late_before_beep_);
  if (fate == BeepFate::kWaits) return;
  beep_waits_since_ = -1;
  if (fate == BeepFate::kBell) RingBellForBeep(waited);
}

void TerminalBackend::RingBellForBeep(double waited) {
  // Where the setting would ring the bell without a card, unless the bell would come so late
  // that it answers nothing the player still sees.
  constexpr double kLatestBell = 2 * kLatestTone;
  const bool rings = RouteTone(settings_.sound, remote_, true, false) == ToneRoute::kBell;
  if (rings && curses_ != nullptr && waited <= kLatestBell) ::beep();
}

double TerminalBackend::BeepDeadline(double seconds) {
  if (beep_waits_since_ < 0) return seconds;
  const double left = std::max(beep_waits_since_ + kLatestTone - MonotonicSeconds(), 0.0);
  return seconds == kNoTimeout ? left : std::min(seconds, left);
}

void TerminalBackend::RouteSound(bool beep, double hz, double ticks) {
  SettleBeep();
  // A card still opening counts as open: its tones wait in its queue.
  const bool card_open = sound_ != nullptr && !sound_->Failed();
  switch (RouteTone(settings_.sound, remote_, beep, card_open)) {
    case ToneRoute::kCard:
      if (!sound_) break;
      if (sound_->IsSilent()) {
        if (beep && beep_waits_since_ < 0) {
          beep_waits_since_ = MonotonicSeconds();
          late_before_beep_ = sound_->DroppedLate();
          tones_ahead_of_beep_ = tones_while_opening_;
        }
        ++tones_while_opening_;
      }
      sound_->Queue(hz, ticks);
      break;
    case ToneRoute::kBell:
      // BEL through the terminal's own output, in turn with what the screen writes.
      if (curses_ != nullptr) ::beep();
      break;
    case ToneRoute::kNone:
      break;
  }
}

}  // namespace stip
