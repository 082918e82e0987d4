// Boards and scripted random sources for the computer player's tests.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "model/field.h"

namespace stip {
// Shows a board position as (row, col) in test failures.
inline void PrintTo(const BoardPos& p, std::ostream* os) {
  *os << "(" << p.row << ", " << p.col << ")";
}
}  // namespace stip

namespace stip::test {

// A board with exactly the given lines drawn.
inline BoardGrid WithLines(std::initializer_list<BoardPos> lines) {
  BoardGrid b{};
  for (const BoardPos& l : lines) b[l.row][l.col] = 1;
  return b;
}

// A board with every line drawn except the given ones.
inline BoardGrid AllLinesExcept(std::initializer_list<BoardPos> open) {
  BoardGrid b{};
  ForEachLineSlot([&](int r, int c) { b[r][c] = 1; });
  for (const BoardPos& l : open) b[l.row][l.col] = 0;
  return b;
}

// Every vertical line drawn, no horizontal one: each column of boxes is a chain of seven
// with two sides each, so every empty line gives boxes away.
inline BoardGrid Ladders() {
  BoardGrid b{};
  ForEachLineSlot([&](int r, int c) { b[r][c] = r % 2 == 1 ? 1 : 0; });
  return b;
}

// True when some empty line would close a box, i.e. some box has exactly three sides.
inline bool HasThreeSidedBox(const BoardGrid& b) {
  bool found = false;
  ForEachLineSlot([&](int r, int c) { found = found || (b[r][c] == 0 && ClosesBox(b, r, c)); });
  return found;
}

// The two numbers that make a random draw come up with the line slot (r, c).
inline std::vector<double> DrawOf(BoardPos s) {
  const double row = (s.row - 2 + 0.5) / 15;
  const double col = s.row % 2 == 0 ? ((s.col - 1) / 2 - 1 + 0.5) / 13 : (s.col / 2 - 1 + 0.5) / 14;
  return {row, col};
}

// A random source that hands out prepared numbers and counts the calls; running past the
// end fails the test.
struct ScriptedRandom {
  std::vector<double> numbers;
  std::size_t calls = 0;

  explicit ScriptedRandom(const std::vector<BoardPos>& draws) {
    for (const BoardPos& d : draws) {
      for (double x : DrawOf(d)) numbers.push_back(x);
    }
  }
  double Next() {
    if (calls >= numbers.size()) {
      ADD_FAILURE() << "random source asked for number " << calls + 1 << " of " << numbers.size();
      ++calls;
      return 0;
    }
    return numbers[calls++];
  }
};

}  // namespace stip::test
