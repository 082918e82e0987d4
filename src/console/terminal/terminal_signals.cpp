#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

namespace stip {
namespace {

// Signals whose default action ends the program: it ends in order, restoring the terminal.
constexpr std::array kEndSignals = {
    SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,   SIGALRM, SIGUSR1,
    SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// Signals of a fault or a request for a core dump: the terminal is put back at once and
// the signal takes its course where it struck.
constexpr std::array kFatalSignals = {SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,
                                      SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};

// How long an ending signal waits for the program to end in order, and how long the
// rescue then tries to get the reset text out to a terminal that is slow to take it.
constexpr long kEndDeadlineMs = 500;
constexpr int kRescueWriteMs = 200;

// Signal-handler state: written before the handlers go in (or with rescue_armed clear),
// read by them.
volatile sig_atomic_t end_signal = 0;
volatile sig_atomic_t stop_request = 0;
volatile sig_atomic_t rescue_armed = 0;
volatile sig_atomic_t have_timer = 0;
bool job_control = false;
timer_t deadline_timer;
int deadline_signal = 0;
struct {
  int tty_fd;
  int write_fd;  // the terminal opened again, non-blocking, for the rescue's writes; or -1
  termios modes;
  char reset[256];
  std::size_t reset_len;
  int saved_stderr;
} rescue_state{-1, -1, {}, {}, 0, -1};

// The handlers put in, with what they replaced.
struct Replaced {
  int sig;
  struct sigaction previous;
};
std::array<Replaced, kEndSignals.size() + kFatalSignals.size() + 2> replaced;
std::size_t replaced_count = 0;

// Everything below up to the end of this namespace runs in signal handlers: only
// async-signal-safe calls (clock_gettime, poll, write, tcgetpgrp, getpgrp, tcflush,
// tcsetattr, dup2, sigaction, sigprocmask, raise, _exit, timer_settime), and errno kept.

long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes as much of `data` as the terminal takes within `ms` milliseconds. On a blocking
// descriptor it writes only while poll() says there is room.
void WriteWithin(int fd, bool nonblocking, const char* data, std::size_t len, int ms) {
  const long long deadline = NowMs() + ms;
  while (len > 0) {
    if (nonblocking) {
      const ssize_t n = write(fd, data, len);
      if (n > 0) {
        data += n;
        len -= static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return;
    }
    const long long left = deadline - NowMs();
    if (left <= 0) return;
    pollfd out{fd, POLLOUT, 0};
    const int ready = poll(&out, 1, static_cast<int>(left));
    if (ready > 0 && (out.revents & (POLLERR | POLLHUP | POLLNVAL))) return;
    if (ready > 0 && !nonblocking) {
      const ssize_t n = write(fd, data, len);
      if (n < 0 && errno != EINTR) return;
      if (n > 0) {
        data += n;
        len -= static_cast<std::size_t>(n);
      }
    }
  }
}

bool ForegroundNow(int fd) {
  const int saved_errno = errno;
  const pid_t group = tcgetpgrp(fd);
  // ENOTTY: a terminal that is not the program's controlling terminal (setsid) has no
  // foreground for it, and job control never stops it for using that terminal.
  const bool ours = group == -1 ? errno == ENOTTY : group == getpgrp();
  errno = saved_errno;
  return ours;
}

// Puts back the terminal's modes and leaves the screen, without ever blocking for long and
// only when the terminal is still the program's; gives stderr back. Once only.
void Rescue() {
  if (!rescue_armed) return;
  rescue_armed = 0;
  const int fd = rescue_state.tty_fd;
  if (fd >= 0 && ForegroundNow(fd)) {
    // Output the terminal has not taken yet (it may have stopped reading) is a screen that
    // is being left anyway: dropped, so that the reset text finds room.
    tcflush(fd, TCOFLUSH);
    tcsetattr(fd, TCSANOW, &rescue_state.modes);
    if (rescue_state.reset_len > 0) {
      const bool own = rescue_state.write_fd >= 0;
      WriteWithin(own ? rescue_state.write_fd : fd, own, rescue_state.reset, rescue_state.reset_len,
                  kRescueWriteMs);
    }
  }
  if (rescue_state.saved_stderr >= 0) dup2(rescue_state.saved_stderr, STDERR_FILENO);
}

[[noreturn]] void Die(int sig) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  sigaction(sig, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);  // a signal whose default action does not end the program
}

extern "C" void OnEndSignal(int sig) {
  const int saved_errno = errno;
  if (end_signal == 0) {
    end_signal = sig;
    if (have_timer) {
      itimerspec when{};
      when.it_value.tv_sec = kEndDeadlineMs / 1000;
      when.it_value.tv_nsec = (kEndDeadlineMs % 1000) * 1000000;
      timer_settime(deadline_timer, 0, &when, nullptr);
    }
  }
  errno = saved_errno;
}

// The program has not ended in order in time (a write to a stalled terminal, say).
extern "C" void OnEndDeadline(int) {
  Rescue();
  Die(end_signal != 0 ? static_cast<int>(end_signal) : SIGTERM);
}

extern "C" void OnFatalSignal(int sig) {
  Rescue();
  Die(sig);  // the core dump, at the place the signal struck
}

extern "C" void OnStopSignal(int) { stop_request = 1; }

// Opens the terminal of `fd` again as a description of our own, non-blocking, so that the
// rescue can write to it without blocking and without changing the shared description.
int OpenPrivateWriter(int fd) {
  if (fd < 0) return -1;
  char name[256];
  if (ttyname_r(fd, name, sizeof name) != 0) return -1;
  return open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void Replace(int sig, void (*handler)(int), int flags, bool keep_ignored) {
  struct sigaction previous {};
  sigaction(sig, nullptr, &previous);
  if (keep_ignored && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  sigfillset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  if (sigaction(sig, &action, nullptr) == 0 && replaced_count < replaced.size()) {
    replaced[replaced_count++] = {sig, previous};
  }
}

}  // namespace

void InstallTerminalSignals(const TerminalRescue& rescue) {
  rescue_armed = 0;
  rescue_state.tty_fd = rescue.tty_fd;
  rescue_state.write_fd = OpenPrivateWriter(rescue.tty_fd);
  rescue_state.modes = rescue.modes;
  SetTerminalResetText(rescue.reset);
  rescue_state.saved_stderr = rescue.saved_stderr;
  end_signal = 0;
  stop_request = 0;
  replaced_count = 0;

  deadline_signal = SIGRTMIN;
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = deadline_signal;
  have_timer = timer_create(CLOCK_MONOTONIC, &event, &deadline_timer) == 0;
  if (have_timer) Replace(deadline_signal, OnEndDeadline, 0, false);
  rescue_armed = 1;

  // Ending signals: no SA_RESTART, so that a waiting poll() returns at once; only the
  // signal's own bit is blocked while the handler runs.
  for (const int sig : kEndSignals) {
    struct sigaction previous {};
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnEndSignal;
    action.sa_flags = 0;
    if (sigaction(sig, &action, nullptr) == 0) replaced[replaced_count++] = {sig, previous};
  }
  for (const int sig : kFatalSignals) {
    Replace(sig, OnFatalSignal, SA_RESETHAND, sig == SIGQUIT);
  }
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  job_control = stop.sa_handler != SIG_IGN;
  if (job_control) Replace(SIGTSTP, OnStopSignal, 0, true);
}

void SetTerminalResetText(std::string_view reset) {
  const sig_atomic_t armed = rescue_armed;
  rescue_armed = 0;
  rescue_state.reset_len = std::min(reset.size(), sizeof rescue_state.reset - 1);
  if (rescue_state.reset_len > 0) {
    std::memcpy(rescue_state.reset, reset.data(), rescue_state.reset_len);
  }
  rescue_armed = armed;
}

void RemoveTerminalSignals() {
  rescue_armed = 0;
  // A deadline that has just run out must not reach the default action of its signal.
  sigset_t deadline, old_mask;
  sigemptyset(&deadline);
  if (have_timer) sigaddset(&deadline, deadline_signal);
  sigprocmask(SIG_BLOCK, &deadline, &old_mask);
  if (have_timer) {
    have_timer = 0;
    timer_delete(deadline_timer);
    const timespec now{};
    while (sigtimedwait(&deadline, nullptr, &now) > 0) {
    }
  }
  for (std::size_t i = replaced_count; i-- > 0;) {
    sigaction(replaced[i].sig, &replaced[i].previous, nullptr);
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  replaced_count = 0;
  job_control = false;
  if (rescue_state.write_fd >= 0) {
    close(rescue_state.write_fd);
    rescue_state.write_fd = -1;
  }
}

int PendingEndSignal() { return end_signal; }

bool TakeStopRequest() {
  if (stop_request == 0) return false;
  stop_request = 0;
  return true;
}

bool HasJobControl() { return job_control; }

void StopJob(int tty_fd, const termios& shell_modes) {
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  // The keyboard's interrupt and quit while the terminal has the shell's modes are held,
  // to be told apart from those that other programs send.
  sigset_t keyboard, old_mask;
  sigemptyset(&keyboard);
  sigaddset(&keyboard, SIGINT);
  sigaddset(&keyboard, SIGQUIT);
  sigprocmask(SIG_BLOCK, &keyboard, &old_mask);
  termios own{};
  const bool modes = tty_fd >= 0 && tcgetattr(tty_fd, &own) == 0;
  // The whole job stops, a shell script that started the game with it, so that the shell
  // takes the terminal back; returns once the job goes on. Nothing but the stop itself lies
  // between the two changes of modes.
  if (modes) tcsetattr(tty_fd, TCSANOW, &shell_modes);
  kill(0, SIGTSTP);
  if (modes && end_signal == 0 && ForegroundNow(tty_fd)) tcsetattr(tty_fd, TCSANOW, &own);
  // Signals the terminal made of keys meanwhile (si_code SI_KERNEL) go; any other is taken
  // again once unblocked.
  int again[2] = {0, 0};
  std::size_t count = 0;
  const timespec none{};
  siginfo_t info{};
  for (int sig; (sig = sigtimedwait(&keyboard, &info, &none)) > 0;) {
    if (info.si_code != SI_KERNEL && count < 2) again[count++] = sig;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  for (std::size_t i = 0; i < count; ++i) raise(again[i]);
  sigaction(SIGTSTP, &ours, nullptr);
  stop_request = 0;
}

bool InForeground(int fd) { return ForegroundNow(fd); }

void DieOfSignal(int sig) { Die(sig); }

}  // namespace stip
