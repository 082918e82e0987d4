/*
 * Checks that a caught signal still runs its own handler and also makes a descriptor readable, so
 * that a wait begun after the signal ends at once. The order is fixed: handlers are set, then
 * wrapped, then signals are raised and the pipe drained, and at last the wrapping is undone.
 */
#include "console/terminal/terminal_wake.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace stip {
namespace {

volatile sig_atomic_t handled = 0;
extern "C" void CountSignal(int) { handled = handled + 1; }

// The zero timeout makes poll ask without waiting, and nothing is read, so the pipe stays readable
// until DrainWake.
bool WakeReadable() {
  pollfd fd{WakeFd(), POLLIN, 0};
  return poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
}

// Signal handlers belong to the whole process, so the destructor puts them back even when an
// ASSERT leaves the test early.
struct SavedHandlers {
  struct sigaction usr1 {
  }, tstp{}, usr2{};
  SavedHandlers() {
    sigaction(SIGUSR1, nullptr, &usr1);
    sigaction(SIGTSTP, nullptr, &tstp);
    sigaction(SIGUSR2, nullptr, &usr2);
  }
  ~SavedHandlers() {
    sigaction(SIGUSR1, &usr1, nullptr);
    sigaction(SIGTSTP, &tstp, nullptr);
    sigaction(SIGUSR2, &usr2, nullptr);
  }
};

TEST(TerminalWake, ASignalRunsItsHandlerAndWakesThePipe) {
  SavedHandlers saved;
  struct sigaction count {};
  sigemptyset(&count.sa_mask);
  count.sa_handler = CountSignal;
  sigaction(SIGUSR1, &count, nullptr);
  sigaction(SIGTSTP, &count, nullptr);  // stands in for the stop handler
  signal(SIGUSR2, SIG_IGN);             // ignored signals stay ignored

  InstallWakeSignals();
  ASSERT_GE(WakeFd(), 0);
  EXPECT_FALSE(WakeReadable());
  handled = 0;
  // raise returns after the handler has run, so the count can be checked at once.
  raise(SIGUSR1);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(WakeReadable()) << "a signal before the wait still wakes it";
  DrainWake();
  EXPECT_FALSE(WakeReadable());
  raise(SIGUSR2);
  EXPECT_FALSE(WakeReadable());
  raise(SIGTSTP);
  EXPECT_EQ(handled, 2);
  EXPECT_TRUE(WakeReadable());
  DrainWake();

  RemoveWakeSignals();
  EXPECT_EQ(WakeFd(), -1);
  struct sigaction now {};
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, &CountSignal) << "the wrapped handler is back";
  sigaction(SIGUSR2, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace stip
