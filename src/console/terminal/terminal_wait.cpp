// The waits on the terminal, each one poll() on the keys and the signals' pipe: the wait for
// input says how it ended, so that a wake-up by the clock alone tells the console that no
// key waits; the sleep takes no input.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>

#include "console/terminal/terminal_backend.h"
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

bool TerminalBackend::WaitForInput(double seconds) {
  CheckSignals();
  DrawDeferred();
  // A beep waiting on a card that is still opening is answered by the bell when it falls due.
  seconds = BeepDeadline(seconds);
  // A key whose rest has not come is read as it stands once the Escape delay has passed:
  // the wait ends then, with that key to read.
  bool held_due = false;
  if (const std::optional<double> until = reader_.HeldUntil()) {
    const double left = std::max(*until - MonotonicSeconds(), 0.0);
    if (left <= seconds) {
      seconds = left;
      held_due = true;
    }
  }
  // The terminal and the signals' pipe: a signal just before poll() still wakes it.
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
  const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, Milliseconds(seconds));
  if (ready == 0) return held_due;
  if (ready < 0) {
    if (errno != EINTR) LostTerminal();
    AfterSignal();  // an ending signal ends here, a resize shows in the next ReadKey
    return true;
  }
  if (fds[1].revents != 0) AfterSignal();
  if (fds[0].revents & kLostEvents) LostTerminal();
  if ((fds[0].revents & POLLIN) == 0) return true;
  int waiting = 0;
  // Readable with nothing to read is the end of input.
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) LostTerminal();
  return true;
}

void TerminalBackend::Sleep(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::max(seconds, 0.0)));
  DrawDeferred();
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
