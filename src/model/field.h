// The playing field: 8 rows of 14 dots in a 19 x 31 grid whose row and column parity tell
// dots, horizontal line slots, vertical line slots and box cells apart, with a margin of two
// cells on every side so that every neighbour test stays inside the grid.
#pragma once
#include <array>
#include <cstdint>

#include "console/screen.h"

namespace stip {

inline constexpr int kBoardRows = 19;  // rows 0-18
inline constexpr int kBoardCols = 31;  // columns 0-30
inline constexpr int kLineSlots = 202;
inline constexpr int kBoxes = 91;
inline constexpr int kFirstFieldRow = 2, kLastFieldRow = 16;
inline constexpr int kFirstFieldCol = 2, kLastFieldCol = 28;

// A cell of the board: row first, both from 0. Screen positions are ScreenPos, from 1.
struct BoardPos {
  int row = 0;
  int col = 0;
  bool operator==(const BoardPos&) const = default;
};

using BoardGrid = std::array<std::array<std::int16_t, kBoardCols>, kBoardRows>;

constexpr bool InField(int r, int c) {
  return r >= kFirstFieldRow && r <= kLastFieldRow && c >= kFirstFieldCol && c <= kLastFieldCol;
}
constexpr bool IsHorizontalSlot(int r, int c) { return InField(r, c) && r % 2 == 0 && c % 2 == 1; }
constexpr bool IsVerticalSlot(int r, int c) { return InField(r, c) && r % 2 == 1 && c % 2 == 0; }
constexpr bool IsLineSlot(int r, int c) { return IsHorizontalSlot(r, c) || IsVerticalSlot(r, c); }

// The two boxes a line slot borders, in the order they are tested: above then below for a
// horizontal slot, left then right for a vertical one. A box of an edge slot lies in the
// margin and is never closed.
struct SlotBoxes {
  BoardPos first;
  BoardPos second;
};
constexpr SlotBoxes BoxesOf(int r, int c) {
  if (r % 2 == 0) return {{r - 1, c}, {r + 1, c}};
  return {{r, c - 1}, {r, c + 1}};
}

// True when all four sides of the box cell (br, bc) are drawn. A box in the margin has
// undrawn (zero) sides, so it is never closed.
constexpr bool BoxClosed(const BoardGrid& b, int br, int bc) {
  return b[br - 1][bc] != 0 && b[br + 1][bc] != 0 && b[br][bc - 1] != 0 && b[br][bc + 1] != 0;
}

// True when one of the two boxes next to the line slot (r, c) has its other three sides
// drawn, so that drawing the slot would close it.
constexpr bool ClosesBox(const BoardGrid& b, int r, int c) {
  if (r % 2 == 0) {
    return (b[r - 2][c] != 0 && b[r - 1][c - 1] != 0 && b[r - 1][c + 1] != 0) ||
           (b[r + 2][c] != 0 && b[r + 1][c - 1] != 0 && b[r + 1][c + 1] != 0);
  }
  return (b[r][c - 2] != 0 && b[r - 1][c - 1] != 0 && b[r + 1][c - 1] != 0) ||
         (b[r][c + 2] != 0 && b[r - 1][c + 1] != 0 && b[r + 1][c + 1] != 0);
}

// Calls f(r, c) for every line slot in scan order: rows 2 to 16; horizontal slots at the
// odd columns 3-27 of even rows, vertical slots at the even columns 2-28 of odd rows.
template <typename F>
constexpr void ForEachLineSlot(F&& f) {
  for (int r = kFirstFieldRow; r <= kLastFieldRow; ++r) {
    for (int c = (r % 2 == 0) ? 3 : 2; c <= (r % 2 == 0 ? 27 : 28); c += 2) f(r, c);
  }
}

// Screen positions of board cells (rows and columns from 1).
constexpr int ScreenRowOf(int r) { return r + 3; }
// A dot or a vertical slot: its one column.
constexpr int DotScreenCol(int c) { return 5 * c / 2 + 2; }
// A horizontal slot: the first of its four columns.
constexpr int HorizontalSlotScreenCol(int c) { return (5 * c + 1) / 2; }
// A box cell: the first of the three columns of its owner mark (" 1 ").
constexpr int OwnerMarkScreenCol(int c) { return (5 * c + 3) / 2; }
constexpr ScreenPos SlotScreenPos(int r, int c) {
  return {ScreenRowOf(r), r % 2 == 0 ? HorizontalSlotScreenCol(c) : DotScreenCol(c)};
}

// Counts drawn line slots and closed boxes; used by the invariant checks.
int CountDrawnLines(const BoardGrid& b);
int CountClosedBoxes(const BoardGrid& b);
// True when every cell that is not a line slot is 0 and every line slot is 0 or 1.
bool CellsWellFormed(const BoardGrid& b);

}  // namespace stip
