// Time of one choice of the computer player on fixed positions, from the empty field to
// endgames in which every line gives boxes away and the least-loss search runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "model/field.h"

namespace {

using stip::BoardGrid;
using stip::ForEachLineSlot;

BoardGrid AllLines() {
  BoardGrid b{};
  ForEachLineSlot([&](int r, int c) { b[r][c] = 1; });
  return b;
}

// A deterministic random source: the same numbers in every iteration.
struct Random {
  explicit Random(std::uint64_t seed = 12345) : gen(seed) {}
  std::mt19937_64 gen;
  double Next() { return static_cast<double>(gen() >> 11) * 0x1.0p-53; }
};

// Seventy lines as two advanced players would draw them from the empty field, from other
// random numbers than the timed choice uses (the same ones would draw the same lines).
BoardGrid MiddleGame() {
  BoardGrid b{};
  Random random(777);
  for (int i = 0; i < 70; ++i) {
    const stip::BoardPos m = stip::ChooseMove(
        b, 2, [&] { return random.Next(); }, nullptr);
    b[m.row][m.col] = 1;
  }
  return b;
}

// Every vertical line drawn: 13 columns of boxes, each a chain of seven.
BoardGrid Ladders() {
  BoardGrid b{};
  ForEachLineSlot([&](int r, int c) { b[r][c] = r % 2 == 1 ? 1 : 0; });
  return b;
}

// Eighteen rings of four boxes (rows 3-13, columns 3-25), every other box closed.
BoardGrid Rings() {
  BoardGrid b = AllLines();
  for (int r = 3; r <= 11; r += 4) {
    for (int c = 3; c <= 23; c += 4) {
      b[r][c + 1] = 0;
      b[r + 2][c + 1] = 0;
      b[r + 1][c] = 0;
      b[r + 1][c + 2] = 0;
    }
  }
  return b;
}

// One chain through all 91 boxes, row by row, turning at the ends: half its rows run
// against the scan order, so the opponent's simulation needs a pass per box there.
BoardGrid Snake() {
  BoardGrid b = AllLines();
  b[3][2] = 0;  // the open end at the left edge
  for (int r = 3; r <= 15; r += 2) {
    for (int c = 4; c <= 26; c += 2) b[r][c] = 0;  // between the boxes of the row
    const bool rightwards = (r - 3) % 4 == 0;
    if (r < 15) b[r + 1][rightwards ? 27 : 3] = 0;  // the turn to the next row
  }
  b[15][28] = 0;  // the open end at the right edge
  return b;
}

// Only (2,3) drawn and every random draw falls on it: fifty missed draws, then the least
// loss over 201 candidates that each lose nothing.
BoardGrid OneLine() {
  BoardGrid b{};
  b[2][3] = 1;
  return b;
}

void BM_ChooseMove(benchmark::State& state, BoardGrid board, int level, bool always_first) {
  int lines = stip::CountDrawnLines(board);
  for (auto _ : state) {
    Random random;
    const std::function<double()> draw = [&] { return always_first ? 0.0 : random.Next(); };
    const std::function<void()> blink = [] {};
    benchmark::DoNotOptimize(stip::ChooseMove(board, level, draw, blink));
  }
  state.SetLabel(std::to_string(lines) + " lines");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ChooseMove/EmptyField", BM_ChooseMove, BoardGrid{}, 2, false);
  benchmark::RegisterBenchmark("ChooseMove/MiddleGame", BM_ChooseMove, MiddleGame(), 2, false);
  benchmark::RegisterBenchmark("ChooseMove/MiddleGameBeginners", BM_ChooseMove, MiddleGame(), 1,
                               false);
  benchmark::RegisterBenchmark("ChooseMove/EndgameLadders", BM_ChooseMove, Ladders(), 2, false);
  benchmark::RegisterBenchmark("ChooseMove/EndgameRings", BM_ChooseMove, Rings(), 2, false);
  benchmark::RegisterBenchmark("ChooseMove/EndgameSnake", BM_ChooseMove, Snake(), 2, false);
  benchmark::RegisterBenchmark("ChooseMove/FiftyMissedDraws", BM_ChooseMove, OneLine(), 2, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
