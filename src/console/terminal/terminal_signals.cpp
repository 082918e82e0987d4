#include "console/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace stip {
namespace {

constexpr std::array<int, 3> kEndSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Signal-handler state: written before the handlers go in, read by them.
volatile sig_atomic_t end_signal = 0;
volatile sig_atomic_t rescue_armed = 0;
struct {
  int tty_fd;
  termios modes;
  char reset[256];
  std::size_t reset_len;
  int saved_stderr;
} rescue_state;
struct sigaction previous_end[kEndSignals.size()];
struct sigaction previous_fatal[kFatalSignals.size()];

extern "C" void OnEndSignal(int sig) {
  if (end_signal == 0) end_signal = sig;
}

// Only async-signal-safe calls: tcsetattr, write, dup2, raise.
extern "C" void OnFatalSignal(int sig) {
  if (rescue_armed) {
    rescue_armed = 0;
    tcsetattr(rescue_state.tty_fd, TCSANOW, &rescue_state.modes);
    if (rescue_state.reset_len > 0) {
      [[maybe_unused]] ssize_t n =
          write(rescue_state.tty_fd, rescue_state.reset, rescue_state.reset_len);
    }
    if (rescue_state.saved_stderr >= 0) dup2(rescue_state.saved_stderr, STDERR_FILENO);
  }
  // SA_RESETHAND has put the default action back: raise again for the core dump or exit.
  raise(sig);
}

}  // namespace

void InstallTerminalSignals(const TerminalRescue& rescue) {
  rescue_armed = 0;
  rescue_state.tty_fd = rescue.tty_fd;
  rescue_state.modes = rescue.modes;
  SetTerminalResetText(rescue.reset);
  rescue_state.saved_stderr = rescue.saved_stderr;
  end_signal = 0;
  rescue_armed = 1;

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndSignal;
  action.sa_flags = 0;  // no SA_RESTART: a waiting poll() returns at once
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    sigaction(kEndSignals[i], nullptr, &previous_end[i]);
    if (previous_end[i].sa_handler != SIG_IGN) sigaction(kEndSignals[i], &action, nullptr);
  }
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &action, &previous_fatal[i]);
  }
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
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    sigaction(kEndSignals[i], &previous_end[i], nullptr);
  }
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &previous_fatal[i], nullptr);
  }
}

int PendingEndSignal() { return end_signal; }

}  // namespace stip
