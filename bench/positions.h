// Fixed fields on which the computer player's choice is timed, from the empty field to
// endgames in which every line gives boxes away and the least-loss search runs.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/field.h"

namespace stip::bench {

// A deterministic random source: the same numbers in every run.
struct Random {
  explicit Random(std::uint64_t seed = 12345) : gen(seed) {}
  std::mt19937_64 gen;
  double Next() { return static_cast<double>(gen() >> 11) * 0x1.0p-53; }
};

struct Position {
  std::string name;
  BoardGrid board;
  int level = 2;
  bool always_first = false;  // every random draw gives 0
};

// The positions, in the order the benchmarks report them.
std::vector<Position> BenchmarkPositions();

}  // namespace stip::bench
