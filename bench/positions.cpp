#include "positions.h"

#include "computer/computer.h"

namespace stip::bench {
namespace {

BoardGrid AllLines() {
  BoardGrid b{};
  ForEachLineSlot([&](int r, int c) { b[r][c] = 1; });
  return b;
}

// Seventy lines as two advanced players would draw them from the empty field, from other
// random numbers than the timed choice uses (the same ones would draw the same lines).
BoardGrid MiddleGame() {
  BoardGrid b{};
  Random random(777);
  for (int i = 0; i < 70; ++i) {
    const BoardPos m = ChooseMove(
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

}  // namespace

std::vector<Position> BenchmarkPositions() {
  return {
      {"EmptyField", BoardGrid{}, 2, false},
      {"MiddleGame", MiddleGame(), 2, false},
      {"MiddleGameBeginners", MiddleGame(), 1, false},
      {"EndgameLadders", Ladders(), 2, false},
      {"EndgameRings", Rings(), 2, false},
      {"EndgameSnake", Snake(), 2, false},
      {"FiftyMissedDraws", OneLine(), 2, true},
  };
}

}  // namespace stip::bench
