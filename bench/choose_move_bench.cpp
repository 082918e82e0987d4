// Time of one choice of the computer player on fixed positions (bench/positions.h).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "positions.h"

namespace {

void BM_ChooseMove(benchmark::State& state, const stip::bench::Position& position) {
  const int lines = stip::CountDrawnLines(position.board);
  // The numbers are drawn before the clock runs, so that only the choice is timed; every
  // iteration reads the same ones (a choice takes at most 100).
  std::vector<double> numbers(128, 0.0);
  stip::bench::Random random;
  if (!position.always_first) {
    for (double& x : numbers) x = random.Next();
  }
  std::size_t next = 0;
  const std::function<double()> draw = [&] { return numbers[next++ % numbers.size()]; };
  const std::function<void()> blink = [] {};
  for (auto _ : state) {
    next = 0;
    benchmark::DoNotOptimize(stip::ChooseMove(position.board, position.level, draw, blink));
  }
  state.SetLabel(std::to_string(lines) + " lines");
}

}  // namespace

int main(int argc, char** argv) {
  for (const stip::bench::Position& position : stip::bench::BenchmarkPositions()) {
    benchmark::RegisterBenchmark(("ChooseMove/" + position.name).c_str(), BM_ChooseMove, position);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
