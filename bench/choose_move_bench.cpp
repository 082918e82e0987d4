// Time of one choice of the computer player on fixed positions (bench/positions.h).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "computer/computer.h"
#include "positions.h"

namespace {

void BM_ChooseMove(benchmark::State& state, const stip::bench::Position& position) {
  const int lines = stip::CountDrawnLines(position.board);
  for (auto _ : state) {
    stip::bench::Random random;
    const std::function<double()> draw = [&] {
      return position.always_first ? 0.0 : random.Next();
    };
    const std::function<void()> blink = [] {};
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
