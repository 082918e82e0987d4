// stippelveld-move-time: the computer player's choice timed on the benchmark positions with
// the standard clock alone, so that the same program runs natively and as WebAssembly (under
// Node, built as the web page is). Prints the median of five rounds per position.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "computer/computer.h"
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

}  // namespace

int main() {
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
