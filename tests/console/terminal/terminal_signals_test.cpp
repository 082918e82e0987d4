#include "console/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "console/terminal/process_group.h"

namespace stip {
namespace {

constexpr std::string_view kReset = "<reset>";

struct Outcome {
  int status = 0;           // wait status of the child
  bool modes_back = false;  // the terminal's modes at the end equal those at the start
  std::string output;       // what the child wrote to the terminal
};

// Runs `body` in a child process that has a pseudo-terminal of its own as its controlling
// terminal (also its stdin), in raw mode, with the handlers installed to put back the modes
// it had before and write kReset. The parent reads the terminal until the child ends.
Outcome RunOnTerminal(void (*body)()) {
  Outcome outcome;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(grantpt(master), 0);
  EXPECT_EQ(unlockpt(master), 0);
  const std::string slave_name = ptsname(master);
  termios before{};
  EXPECT_EQ(tcgetattr(master, &before), 0);
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int tty = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
    if (tty < 0) _exit(100);
    dup2(tty, STDIN_FILENO);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    termios modes{};
    tcgetattr(tty, &modes);
    termios raw = modes;
    cfmakeraw(&raw);
    tcsetattr(tty, TCSANOW, &raw);
    InstallTerminalSignals({tty, modes, kReset, -1});
    body();
    _exit(0);
  }
  // A child that does not end (a deadline that never fires) fails the test after 10 s.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (bool killed = false;;) {
    if (!killed && std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      killed = true;
      ADD_FAILURE() << "the child did not end";
    }
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, 50) > 0) {
      char buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) outcome.output.append(buffer, static_cast<std::size_t>(n));
    }
    if (waitpid(child, &outcome.status, WNOHANG) == child) break;
  }
  termios after{};
  EXPECT_EQ(tcgetattr(master, &after), 0);
  outcome.modes_back = after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag &&
                       after.c_lflag == before.c_lflag &&
                       std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc) == 0;
  close(master);
  return outcome;
}

bool KilledBy(const Outcome& outcome, int sig) {
  return WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == sig;
}

TEST(TerminalSignals, EndingSignalThatIsNotAnsweredEndsTheProgramByTheDeadline) {
  // The program takes note of SIGTERM but never unwinds (as when blocked in a write): the
  // deadline puts the terminal back and ends it as SIGTERM.
  const Outcome outcome = RunOnTerminal([] {
    raise(SIGTERM);
    if (PendingEndSignal() != SIGTERM) _exit(1);
    for (;;) pause();
  });
  EXPECT_TRUE(KilledBy(outcome, SIGTERM)) << outcome.status;
  EXPECT_TRUE(outcome.modes_back);
  EXPECT_NE(outcome.output.find(kReset), std::string::npos) << outcome.output;
}

TEST(TerminalSignals, QuitPutsTheTerminalBackAtOnceAndDiesOfIt) {
  const Outcome outcome = RunOnTerminal([] {
    raise(SIGQUIT);
    _exit(1);  // not reached
  });
  EXPECT_TRUE(KilledBy(outcome, SIGQUIT)) << outcome.status;
  EXPECT_TRUE(outcome.modes_back);
  EXPECT_NE(outcome.output.find(kReset), std::string::npos) << outcome.output;
}

TEST(TerminalSignals, DieOfSignalEndsAsTheSignal) {
  const Outcome outcome = RunOnTerminal([] {
    raise(SIGUSR1);
    if (PendingEndSignal() != SIGUSR1) _exit(1);
    RemoveTerminalSignals();
    DieOfSignal(PendingEndSignal());
  });
  EXPECT_TRUE(KilledBy(outcome, SIGUSR1)) << outcome.status;
}

TEST(TerminalSignals, IgnoredSignalStaysIgnoredAndStopIsOnlyRequested) {
  // Exit status 0 only when SIGUSR2 (ignored before) gave no ending signal and SIGTSTP did
  // not stop the process but left one request.
  signal(SIGUSR2, SIG_IGN);
  const Outcome outcome = RunOnTerminal([] {
    raise(SIGUSR2);
    if (PendingEndSignal() != 0) _exit(1);
    if (!HasJobControl()) _exit(2);
    raise(SIGTSTP);
    if (!TakeStopRequest() || TakeStopRequest()) _exit(3);
    if (!InForeground(STDIN_FILENO)) _exit(4);
    _exit(0);
  });
  signal(SIGUSR2, SIG_DFL);
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << outcome.status;
}

// Whether the process-wide pending signals of `pid` hold `sig`.
bool Pending(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("ShdPnd:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  }
  return false;
}

// As a shell with job control runs a job: a session of its own on a fresh pseudo-terminal,
// the program in a process group of its own in the foreground. While the program is
// stopped the terminal has the shell's modes; the keyboard's interrupt and quit typed then
// (the program's group still has the terminal) are dropped when it goes on, and it has its
// own modes again. Exit codes of the shell's child tell what failed.
TEST(TerminalSignals, StopJobLeavesTheShellsModesOnlyWhileStopped) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave_name = ptsname(master);
  int stopped[2], typed[2];
  ASSERT_EQ(pipe(stopped), 0);
  ASSERT_EQ(pipe(typed), 0);
  const pid_t shell = fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) {
    setsid();
    const int tty = open(slave_name.c_str(), O_RDWR);
    if (tty < 0) _exit(100);
    termios cooked{};
    tcgetattr(tty, &cooked);
    const pid_t game = fork();
    if (game == 0) {
      setpgid(0, 0);
      while (tcgetpgrp(tty) != getpgrp()) usleep(1000);
      termios raw = cooked;
      cfmakeraw(&raw);
      tcsetattr(tty, TCSANOW, &raw);
      InstallTerminalSignals({tty, cooked, kReset, -1});
      if (OwnGroupOrphaned()) _exit(10);
      StopJob(tty, cooked);
      termios now{};
      tcgetattr(tty, &now);
      if (now.c_lflag != raw.c_lflag || now.c_iflag != raw.c_iflag) _exit(11);
      if (PendingEndSignal() != 0) _exit(12);
      _exit(0);
    }
    setpgid(game, game);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(tty, game);
    int status = 0;
    if (waitpid(game, &status, WUNTRACED) != game || !WIFSTOPPED(status)) _exit(20);
    termios now{};
    tcgetattr(tty, &now);
    if (now.c_lflag != cooked.c_lflag || now.c_iflag != cooked.c_iflag) _exit(21);
    char byte = 0;
    if (write(stopped[1], "s", 1) != 1 || read(typed[0], &byte, 1) != 1) _exit(22);
    for (int i = 0; i < 5000 && !(Pending(game, SIGINT) && Pending(game, SIGQUIT)); ++i) {
      usleep(1000);
    }
    if (!Pending(game, SIGINT) || !Pending(game, SIGQUIT)) _exit(23);
    kill(game, SIGCONT);
    if (waitpid(game, &status, 0) != game) _exit(24);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
  }
  char byte = 0;
  ASSERT_EQ(read(stopped[0], &byte, 1), 1);
  ASSERT_EQ(write(master, "\x03\x1c", 2), 2);  // Ctrl-C, Ctrl-\ on the keyboard
  ASSERT_EQ(write(typed[1], "t", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(shell, &status, 0), shell);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (int fd : {stopped[0], stopped[1], typed[0], typed[1], master}) close(fd);
}

}  // namespace
}  // namespace stip
