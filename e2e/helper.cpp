// Tools for the end-to-end scenarios that tmux cannot do.
//
//   stippelveld-e2e-helper status FILE -- COMMAND...
//     Runs COMMAND and writes how it ended to FILE: "EXIT=<status>" or "SIGNAL=<number>",
//     followed by " CORE" when it left a core dump. Ignores the ending signals of a job
//     itself while it waits.
//
//   stippelveld-e2e-helper relay SCRIPT -- COMMAND...
//     Runs COMMAND on a pseudo-terminal of its own (80x25) and plays SCRIPT, one step a
//     line, against it. The relay reads everything COMMAND writes unless told to stall, so
//     that a terminal that stops reading can be made on demand. Steps:
//       expect TEXT        wait until TEXT shows in the output after the previous match
//       send TEXT          type TEXT (escapes: \e \r \n \t \\ \xNN)
//       stream TEXT N US   type TEXT N times, each in a write of its own, US microseconds
//                          apart (reading the output meanwhile)
//       at-most N TEXT     TEXT has shown at most N times in the output since the start
//       foreground         wait until COMMAND's own process group has the terminal (a
//                          shell's job stopped or ended)
//       resize ROWS COLS   change the terminal's size
//       stall              stop reading, then make the program draw (resizes) until it
//                          is blocked writing to the terminal
//       resume             read again, everything the program has left on the terminal
//       memory-below MB    COMMAND's peak resident memory so far (VmHWM) is under MB
//                          megabytes; prints it
//       signal NAME        send signal NAME (TERM, HUP, ...) to COMMAND
//       end HOW            wait until COMMAND ends as HOW ("exit N" or "signal NAME", or
//                          several split by '|') and
//                          print how long after the last signal it ended
//       modes-back         the terminal's modes are those it had before COMMAND started
//       save FILE          write every byte COMMAND has written so far to FILE
//     Each wait gives up after E2E_TIMEOUT seconds (default 10). Exit status 0 when every
//     step held, 1 with a message on stderr when one did not.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double TimeoutSeconds() {
  const char* value = std::getenv("E2E_TIMEOUT");
  const double seconds = value != nullptr ? std::atof(value) : 0;
  return seconds > 0 ? seconds : 10;
}

pid_t relayed_child = -1;  // ended when a step fails, so that nothing is left behind

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "relay: " << message << "\n";
  if (relayed_child > 0) kill(relayed_child, SIGKILL);
  std::exit(1);
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const char* name = sigabbrev_np(WTERMSIG(status));
    return std::string("signal ") + (name != nullptr ? name : std::to_string(WTERMSIG(status)));
  }
  return "status " + std::to_string(status);
}

int SignalNumber(const std::string& name) {
  for (int sig = 1; sig < NSIG; ++sig) {
    const char* abbrev = sigabbrev_np(sig);
    if (abbrev != nullptr && name == abbrev) return sig;
  }
  Fail("unknown signal " + name);
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'e':
        out += '\033';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'x':
        if (i + 2 < text.size()) {
          out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
          i += 2;
        }
        break;
      default:
        out += c;
    }
  }
  return out;
}

int RunStatus(const std::string& file, char** command) {
  const pid_t child = fork();
  if (child < 0) Fail("fork failed");
  if (child == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  // Like system(): the signals of a job (bash's `kill %1`, Ctrl-C) are for COMMAND; this
  // stays to tell how it ended.
  for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) signal(sig, SIG_IGN);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) Fail("waitpid failed");
  }
  std::ofstream out(file);
  if (WIFSIGNALED(status)) {
    out << "SIGNAL=" << WTERMSIG(status) << (WCOREDUMP(status) ? " CORE" : "") << "\n";
  } else {
    out << "EXIT=" << WEXITSTATUS(status) << "\n";
  }
  return out ? 0 : 1;
}

class Relay {
 public:
  explicit Relay(char** command) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) Fail("no pty");
    const std::string slave_name = ptsname(master_);
    Resize(25, 80);
    // The modes the program finds: the new terminal's own (the pty pair shares them).
    if (tcgetattr(master_, &modes_before_) != 0) Fail("tcgetattr failed");
    child_ = fork();
    if (child_ < 0) Fail("fork failed");
    if (child_ == 0) {
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);  // becomes the controlling tty
      if (slave < 0) _exit(126);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (slave > 2) close(slave);
      execvp(command[0], command);
      _exit(127);
    }
    relayed_child = child_;
  }

  void Step(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb.empty() || verb[0] == '#') return;
    if (verb == "expect") {
      Expect(Unescape(rest));
    } else if (verb == "send") {
      const std::string bytes = Unescape(rest);
      if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        Fail("could not type '" + rest + "'");
      }
    } else if (verb == "stream") {
      std::istringstream fields(rest);
      std::string text;
      long count = 0, micros = 0;
      fields >> text >> count >> micros;
      const std::string bytes = Unescape(text);
      for (long i = 0; i < count; ++i) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
          Fail("could not type '" + text + "'");
        }
        for (pollfd out{master_, POLLIN, 0}; poll(&out, 1, 0) > 0;) {
          char buffer[4096];
          const ssize_t n = read(master_, buffer, sizeof buffer);
          if (n <= 0) break;
          output_.append(buffer, static_cast<std::size_t>(n));
        }
        usleep(static_cast<useconds_t>(micros));
      }
      Reap();
    } else if (verb == "foreground") {
      const auto until = Clock::now() + std::chrono::duration<double>(TimeoutSeconds());
      while (tcgetpgrp(master_) != child_) {
        if (Clock::now() > until) Fail("the terminal never came back to the command");
        Pump(0.01);
      }
    } else if (verb == "at-most") {
      std::istringstream fields(rest);
      long wanted = 0;
      std::string text;
      fields >> wanted >> text;
      const std::string bytes = Unescape(text);
      long seen = 0;
      for (std::size_t at = output_.find(bytes); at != std::string::npos;
           at = output_.find(bytes, at + bytes.size())) {
        ++seen;
      }
      if (seen > wanted) {
        Fail("'" + text + "' showed " + std::to_string(seen) + " times, more than " +
             std::to_string(wanted));
      }
    } else if (verb == "resize") {
      int rows = 0, cols = 0;
      std::istringstream(rest) >> rows >> cols;
      Resize(rows, cols);
    } else if (verb == "stall") {
      Stall();
    } else if (verb == "resume") {
      Resume();
    } else if (verb == "memory-below") {
      MemoryBelow(std::stol(rest));
    } else if (verb == "signal") {
      signal_time_ = Clock::now();
      signalled_ = true;
      if (kill(child_, SignalNumber(rest)) != 0) Fail("kill failed");
    } else if (verb == "end") {
      End(rest);
    } else if (verb == "modes-back") {
      ModesBack();
    } else if (verb == "save") {
      std::ofstream out(rest, std::ios::binary);
      out << output_;
      if (!out) Fail("could not write " + rest);
    } else {
      Fail("unknown step: " + line);
    }
  }

 private:
  void Resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) Fail("could not resize");
  }

  // Reads what the program wrote for up to `seconds`, or less once it has ended and all
  // is read. Notes the end of the program.
  void Pump(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    do {
      if (!stalled_) {
        pollfd in{master_, POLLIN, 0};
        if (poll(&in, 1, 10) > 0) {
          char buffer[4096];
          const ssize_t n = read(master_, buffer, sizeof buffer);
          if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
          if (n > 0) continue;
        }
      } else {
        poll(nullptr, 0, 10);
      }
      Reap();
      if (ended_ && stalled_) return;
    } while (Clock::now() < until);
  }

  void Reap() {
    if (ended_) return;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      ended_ = true;
      status_ = status;
      end_time_ = Clock::now();
    }
  }

  void Expect(const std::string& text) {
    const auto until = Clock::now() + std::chrono::duration<double>(TimeoutSeconds());
    for (;;) {
      const std::size_t at = output_.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return;
      }
      if (Clock::now() > until) {
        // The output's end, control bytes shown as \xNN, to see where it stopped.
        std::string tail;
        for (unsigned char c : output_.substr(output_.size() > 200 ? output_.size() - 200 : 0)) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          tail += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : hex;
        }
        Fail("timed out waiting for '" + text + "' (the output ends: " + tail + ")");
      }
      if (ended_) Fail("the program ended (" + Describe(status_) + ") before '" + text + "'");
      Pump(0.05);
    }
  }

  // Whether the program sits in write(): the first field of /proc/PID/syscall.
  bool BlockedInWrite() const {
    std::ifstream in("/proc/" + std::to_string(child_) + "/syscall");
    long number = -1;
    in >> number;
    return in && number == SYS_write;
  }

  void Stall() {
    stalled_ = true;
    const auto until = Clock::now() + std::chrono::duration<double>(TimeoutSeconds());
    int blocked_checks = 0;
    for (bool wide = true; blocked_checks < 3; wide = !wide) {
      if (Clock::now() > until) Fail("the program never blocked in a write to the terminal");
      if (ended_) Fail("the program ended (" + Describe(status_) + ") while stalled");
      if (blocked_checks == 0) Resize(wide ? 26 : 25, wide ? 81 : 80);  // a full redraw
      Pump(0.05);
      blocked_checks = BlockedInWrite() ? blocked_checks + 1 : 0;
    }
  }

  // Reads until every end of the terminal is closed (the program and all it started are
  // gone) or the timeout.
  void Resume() {
    stalled_ = false;
    const auto until = Clock::now() + std::chrono::duration<double>(TimeoutSeconds());
    while (Clock::now() < until) {
      pollfd in{master_, POLLIN, 0};
      if (poll(&in, 1, 50) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
      } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
        return;  // EIO: nothing holds the terminal open any more
      }
    }
  }

  void MemoryBelow(long megabytes) const {
    std::ifstream status("/proc/" + std::to_string(child_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) != 0) continue;
      const long kb = std::stol(line.substr(6));
      std::cout << "peak memory " << kb / 1024 << " MB\n";
      if (kb >= megabytes * 1024) Fail("peak memory " + std::to_string(kb / 1024) + " MB");
      return;
    }
    Fail("no VmHWM for the program");
  }

  // HOW may name several ends, split by '|'.
  void End(const std::string& how) {
    std::vector<std::string> expected;
    std::istringstream ways(how);
    for (std::string way; std::getline(ways, way, '|');) {
      if (way.rfind("signal ", 0) == 0) {
        way = "signal " + std::string(sigabbrev_np(SignalNumber(way.substr(7))));
      }
      expected.push_back(way);
    }
    const auto until = Clock::now() + std::chrono::duration<double>(TimeoutSeconds());
    while (!ended_ && Clock::now() < until) Pump(0.05);
    if (!ended_) Fail("the program has not ended within the timeout");
    if (!stalled_) Pump(0.1);
    std::cout << "ended (" << Describe(status_) << ")";
    if (signalled_) {
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(end_time_ - signal_time_).count();
      std::cout << " " << ms << " ms after the signal";
    }
    std::cout << "\n";
    bool matched = false;
    for (const std::string& way : expected) matched = matched || Describe(status_) == way;
    if (!matched) Fail("expected " + how + ", got " + Describe(status_));
  }

  void ModesBack() const {
    termios now{};
    if (tcgetattr(master_, &now) != 0) Fail("tcgetattr failed");
    if (now.c_iflag != modes_before_.c_iflag || now.c_oflag != modes_before_.c_oflag ||
        now.c_cflag != modes_before_.c_cflag || now.c_lflag != modes_before_.c_lflag ||
        std::memcmp(now.c_cc, modes_before_.c_cc, sizeof now.c_cc) != 0) {
      Fail("the terminal's modes differ from those before the program");
    }
  }

  int master_ = -1;
  pid_t child_ = -1;
  termios modes_before_{};
  std::string output_;
  std::size_t seen_ = 0;
  bool stalled_ = false;
  bool ended_ = false;
  int status_ = 0;
  bool signalled_ = false;
  Clock::time_point signal_time_ = Clock::now();
  Clock::time_point end_time_ = Clock::now();
};

int RunRelay(const std::string& script_file, char** command) {
  std::ifstream script(script_file);
  if (!script) Fail("cannot read " + script_file);
  Relay relay(command);
  std::string line;
  while (std::getline(script, line)) relay.Step(line);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[3], "--") == 0) {
    if (std::strcmp(argv[1], "status") == 0) return RunStatus(argv[2], argv + 4);
    if (std::strcmp(argv[1], "relay") == 0) return RunRelay(argv[2], argv + 4);
  }
  std::cerr << "usage: stippelveld-e2e-helper status FILE -- COMMAND...\n"
               "       stippelveld-e2e-helper relay SCRIPT -- COMMAND...\n";
  return 2;
}
