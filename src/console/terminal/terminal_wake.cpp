#include "console/terminal/terminal_wake.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

namespace stip {
namespace {

constexpr std::array<int, 14> kWakeSignals = {
    SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGWINCH, SIGTSTP,   SIGUSR1,
    SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ,  SIGVTALRM, SIGPROF,
};

// Signal-handler state: written before the wrappers go in, read by them.
int wake_pipe[2] = {-1, -1};
// Keeps WakeNow from writing to a pipe being closed (signal handlers do not take it: their
// wrappers are out before the pipe closes).
std::mutex closing;
struct sigaction wrapped[NSIG];
bool is_wrapped[NSIG];

bool IsFunction(const struct sigaction& action) {
  if (action.sa_flags & SA_SIGINFO) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// Only async-signal-safe calls: the wrapped handler, write.
extern "C" void OnWakeSignal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  const struct sigaction& inner = wrapped[sig];
  if (inner.sa_flags & SA_SIGINFO) {
    inner.sa_sigaction(sig, info, context);
  } else {
    inner.sa_handler(sig);
  }
  if (wake_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

}  // namespace

void InstallWakeSignals() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
    return;
  }
  for (int sig : kWakeSignals) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (!IsFunction(current)) continue;
    wrapped[sig] = current;
    is_wrapped[sig] = true;
    struct sigaction wrapper = current;  // the same mask and flags (SA_RESETHAND, ...)
    wrapper.sa_flags |= SA_SIGINFO;
    wrapper.sa_sigaction = OnWakeSignal;
    sigaction(sig, &wrapper, nullptr);
  }
}

void RemoveWakeSignals() {
  for (int sig : kWakeSignals) {
    if (!is_wrapped[sig]) continue;
    sigaction(sig, &wrapped[sig], nullptr);
    is_wrapped[sig] = false;
  }
  const std::lock_guard lock(closing);
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int WakeFd() { return wake_pipe[0]; }

void WakeNow() {
  const std::lock_guard lock(closing);
  if (wake_pipe[1] < 0) return;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
}

void DrainWake() {
  if (wake_pipe[0] < 0) return;
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace stip
