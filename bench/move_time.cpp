// stippelveld-move-time: the computer player's choice timed on the benchmark positions with
// the standard clock alone, so that the same program runs natively and as WebAssembly (under
// Node, built as the web page is). Prints the median of five rounds per position, or with
// --master-games N the master level's move times over N whole games against a double-dealing
// player, its search tables kept for each game as in a match (--think F: every budget of its
// searches times F).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "baselines.h"
#include "computer/computer.h"
#include "parse_number.h"
#include "positions.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per choice over one round of at least 0.2 s.
double TimeRound(const stip::bench::Position& position) {
  long choices = 0;
  long checksum = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    for (int i = 0; i < 16; ++i) {
      stip::bench::Random random;
      const std::function<double()> draw = [&] {
        return position.always_first ? 0.0 : random.Next();
      };
      const std::function<void()> blink = [] {};
      const stip::BoardPos move = stip::ChooseMove(position.board, position.level, draw, blink);
      checksum += move.row * 31 + move.col;
      ++choices;
    }
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < 0.2);
  if (checksum < 0) std::puts("");  // keeps the choices from being optimised away
  return elapsed * 1e6 / static_cast<double>(choices);
}

// The processor time of this program so far, in milliseconds.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Mean, 99th percentile and worst of `times`, sorted here.
void PrintTimes(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (const double t : times) sum += t;
  const std::size_t p99 = std::min(times.size() - 1, times.size() * 99 / 100);
  std::printf("  %s: mean %.3f ms, p99 %.3f ms, max %.3f ms\n", what,
              sum / static_cast<double>(times.size()), times[p99], times.back());
}

// The master's moves over `games` games against the double-dealing player, each side
// beginning every other game, the master's computer player kept for each game: mean, 99th
// percentile and worst, in milliseconds of the clock and of the processor.
void TimeMasterGames(int games, double think) {
  std::vector<double> times;
  std::vector<double> cpu_times;
  stip::bench::Random random(99);
  const std::function<double()> draw = [&] { return random.Next(); };
  const std::function<void()> blink = [] {};
  for (int game = 0; game < games; ++game) {
    stip::BoardGrid board{};
    stip::ComputerPlayer player(think);
    bool master = game % 2 == 0;
    while (stip::CountDrawnLines(board) < stip::kLineSlots) {
      stip::BoardPos m;
      if (master) {
        const auto start = Clock::now();
        const double cpu_start = CpuMs();
        m = player.ChooseMove(board, stip::kMasterLevel, draw, blink);
        cpu_times.push_back(CpuMs() - cpu_start);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      } else {
        m = stip::bench::DoubleDealingMove(board, draw);
      }
      const int before = stip::CountClosedBoxes(board);
      board[m.row][m.col] = 1;
      if (stip::CountClosedBoxes(board) == before) master = !master;
    }
#ifdef __EMSCRIPTEN__
    emscripten_sleep(0);
#endif
  }
  std::printf("master, think %g, %d games against double-dealing: %zu moves\n", think, games,
              times.size());
  PrintTimes("clock", times);
  PrintTimes("processor", cpu_times);
}

}  // namespace

int main(int argc, char** argv) {
  // "--master-games N [--think F]": only the master's games (N of them), at effort F.
  int games = 0;
  double think = 1.0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool value = i + 1 < argc;
    if (arg == "--master-games" && value &&
        stip::bench::ParseNumber(std::string_view(argv[++i]), games) && games >= 1) {
      continue;
    }
    if (arg == "--think" && value && stip::bench::ParseNumber(std::string_view(argv[++i]), think) &&
        think >= 0.01 && think <= 100) {
      continue;
    }
    std::fputs("usage: stippelveld-move-time [--master-games N [--think F]]\n", stderr);
    return 2;
  }
  if (games > 0) {
    TimeMasterGames(games, think);
    return 0;
  }
  std::printf("%-22s %12s\n", "position", "us/choice");
  for (const stip::bench::Position& position : stip::bench::BenchmarkPositions()) {
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round) {
      rounds.push_back(TimeRound(position));
#ifdef __EMSCRIPTEN__
      // Yields as the page does; it also gives the program the same Asyncify
      // instrumentation as the page.
      emscripten_sleep(0);
#endif
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("%-22s %12.3f\n", position.name.c_str(), rounds[2]);
  }
  return 0;
}
