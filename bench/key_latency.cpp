// The time from a key's bytes written to the terminal until the game's screen answers it,
// on a pseudo-terminal of its own (80x25, xterm-256color): Escape and Down on the board of
// a match between two people, each measured ROUNDS times (50 unless given); prints the
// median and the spread of each.
//
//   stippelveld-key-latency GAME [ROUNDS]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "key-latency: %s\n", what.c_str());
  std::exit(1);
}

struct Game {
  int fd = -1;
  pid_t pid = -1;
  std::string seen;  // output since the last Expect
};

Game Start(const char* path) {
  Game g;
  g.fd = posix_openpt(O_RDWR | O_NOCTTY);
  if (g.fd < 0 || grantpt(g.fd) != 0 || unlockpt(g.fd) != 0) Die("no pseudo-terminal");
  const std::string name = ptsname(g.fd);
  g.pid = fork();
  if (g.pid == 0) {
    setsid();
    const int tty = open(name.c_str(), O_RDWR);
    winsize size{25, 80, 0, 0};
    ioctl(tty, TIOCSWINSZ, &size);
    ioctl(tty, TIOCSCTTY, 0);
    dup2(tty, 0);
    dup2(tty, 1);
    dup2(tty, 2);
    if (tty > 2) close(tty);
    setenv("TERM", "xterm-256color", 1);
    setenv("STIPPELVELD_SOUND", "off", 1);
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  return g;
}

// Reads output until `marker` shows in what came since the last call; the time it showed.
Clock::time_point Expect(Game& g, const std::string& marker) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  for (;;) {
    const std::size_t at = g.seen.find(marker);
    if (at != std::string::npos) {
      const auto now = Clock::now();
      g.seen.erase(0, at + marker.size());
      return now;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) Die("timed out waiting for " + marker);
    pollfd p{g.fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(g.fd, buf, sizeof buf);
    if (n <= 0) Die("the game ended");
    g.seen.append(buf, static_cast<std::size_t>(n));
  }
}

// Drops whatever output has come, and what comes within `ms` milliseconds.
void Settle(Game& g, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{g.fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    if (read(g.fd, buf, sizeof buf) <= 0) Die("the game ended");
  }
  g.seen.clear();
}

// Waits until the blinking cursor shows the first slot (its double line drawn), so that
// a key that moves the cursor at once erases it, and the next blink is a period away.
void AfterBlinkOn(Game& g) {
  g.seen.clear();
  Expect(g, "\xe2\x95\x90");
  Settle(g, 2);
}

// The time the next output comes.
Clock::time_point AnyOutput(Game& g) {
  pollfd p{g.fd, POLLIN, 0};
  if (poll(&p, 1, 10000) <= 0) Die("no answer");
  return Clock::now();
}

Clock::time_point Send(Game& g, const std::string& bytes) {
  const auto now = Clock::now();
  if (write(g.fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) Die("write");
  return now;
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// From the menu to the board of a match between two people. Every question drops the keys
// typed before it waits, so each key goes a moment after its question shows.
void Board(Game& g) {
  const char* steps[][2] = {{"1", "COMPUTER?"},
                            {"n", "naam?"},
                            {"\r", "COMPUTER?"},
                            {"n", "naam?"},
                            {"\r", "Geef Uw keuze"}};
  for (const auto& step : steps) {
    Send(g, step[0]);
    Expect(g, step[1]);
    Settle(g, 60);
  }
  Settle(g, 100);
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  std::printf("%-8s median %7.2f ms  min %7.2f  max %7.2f  (n=%zu)\n", what, ms[ms.size() / 2],
              ms.front(), ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Die("usage: stippelveld-key-latency GAME [ROUNDS]");
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 50;
  Game g = Start(argv[1]);
  Expect(g, "Kies een mogelijkheid");
  std::vector<double> escape, down;
  for (int i = 0; i < rounds; ++i) {
    Board(g);
    // Down moves the cursor off the first slot, which is erased at once: sent while the
    // slot shows, so that the first output is the answer.
    AfterBlinkOn(g);
    const auto sent = Send(g, "\033[B");
    down.push_back(Ms(sent, AnyOutput(g)));
    Settle(g, 150);
    const auto esc = Send(g, "\033");
    escape.push_back(Ms(esc, Expect(g, "Stippelveld spelen")));
    Expect(g, "Kies een mogelijkheid");
    Settle(g, 50);
  }
  Send(g, "9");
  int status = 0;
  waitpid(g.pid, &status, 0);
  Report("Escape", escape);
  Report("Down", down);
  return 0;
}
