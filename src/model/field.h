// The playing field: 8 rows of 14 dots in a 19 x 31 grid whose row and column parity tell
// dots, horizontal line slots, vertical line slots and box cells apart, with a margin of two
// cells on every side so that every neighbour test stays inside the grid.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "console/screen.h"

namespace stip {

inline constexpr int kBoardRows = 19;  // rows 0-18
inline constexpr int kBoardCols = 31;  // columns 0-30
inline constexpr int kLineSlots = 202;
inline constexpr int kBoxes = 91;
// The field: dots on the even rows 2-16 and even columns 2-28. Horizontal slots lie on the
// dot rows between dots (odd columns 3-27), vertical slots on the odd rows 3-15 under dots
// (even columns 2-28), boxes on the odd rows and odd columns.
inline constexpr int kFirstFieldRow = 2, kLastFieldRow = 16;
inline constexpr int kFirstFieldCol = 2, kLastFieldCol = 28;
inline constexpr int kFieldRows = kLastFieldRow - kFirstFieldRow + 1;  // 15 rows of slots
inline constexpr int kFirstVerticalSlotRow = kFirstFieldRow + 1;
inline constexpr int kLastVerticalSlotRow = kLastFieldRow - 1;
inline constexpr int kHorizontalSlotsPerRow = (kLastFieldCol - kFirstFieldCol) / 2;  // 13
inline constexpr int kVerticalSlotsPerRow = kHorizontalSlotsPerRow + 1;              // 14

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

// The first and last column of the line slots on field row r.
constexpr int FirstSlotCol(int r) { return r % 2 == 0 ? kFirstFieldCol + 1 : kFirstFieldCol; }
constexpr int LastSlotCol(int r) { return r % 2 == 0 ? kLastFieldCol - 1 : kLastFieldCol; }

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

// The four sides of a box cell, as offsets from it: above, below, left, right.
inline constexpr std::array<BoardPos, 4> kBoxSides{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// For a line slot, the other three sides of each box it borders, as offsets from the slot:
// [0] the box above (or to the left), [1] the box below (or to the right), as BoxesOf.
using SlotSideOffsets = std::array<std::array<BoardPos, 3>, 2>;
inline constexpr SlotSideOffsets kHorizontalSlotSides{{
    {{{-2, 0}, {-1, -1}, {-1, 1}}},
    {{{2, 0}, {1, -1}, {1, 1}}},
}};
inline constexpr SlotSideOffsets kVerticalSlotSides{{
    {{{0, -2}, {-1, -1}, {1, -1}}},
    {{{0, 2}, {-1, 1}, {1, 1}}},
}};
constexpr const SlotSideOffsets& OtherSidesOf(int r) {
  return r % 2 == 0 ? kHorizontalSlotSides : kVerticalSlotSides;
}

// True when all four sides of the box cell (br, bc) are drawn. A box in the margin has
// undrawn (zero) sides, so it is never closed.
constexpr bool BoxClosed(const BoardGrid& b, int br, int bc) {
  for (const BoardPos& d : kBoxSides)
    if (b[br + d.row][bc + d.col] == 0) return false;
  return true;
}

// True when one of the two boxes next to the line slot (r, c) has its other three sides
// drawn, so that drawing the slot would close it.
constexpr bool ClosesBox(const BoardGrid& b, int r, int c) {
  for (const auto& box : OtherSidesOf(r)) {
    if (b[r + box[0].row][c + box[0].col] != 0 && b[r + box[1].row][c + box[1].col] != 0 &&
        b[r + box[2].row][c + box[2].col] != 0)
      return true;
  }
  return false;
}

// Calls f(r, c) for every line slot in scan order: row by row, left to right.
template <typename F>
constexpr void ForEachLineSlot(F&& f) {
  for (int r = kFirstFieldRow; r <= kLastFieldRow; ++r) {
    for (int c = FirstSlotCol(r); c <= LastSlotCol(r); c += 2) f(r, c);
  }
}

// Calls f(r, c) for every box cell of the field, row by row.
template <typename F>
constexpr void ForEachBox(F&& f) {
  for (int r = kFirstFieldRow + 1; r < kLastFieldRow; r += 2) {
    for (int c = kFirstFieldCol + 1; c < kLastFieldCol; c += 2) f(r, c);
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
// The cells a line slot takes on its row from SlotScreenPos: four for a horizontal slot
// ("════"), one for a vertical one ("║").
constexpr int SlotScreenWidth(int r) { return r % 2 == 0 ? 4 : 1; }
// The area in which a click takes a line slot: the field with the empty row above and below
// it and two empty columns either side (rows 4-20, columns 5-74).
inline constexpr int kClickAreaFirstRow = 4, kClickAreaLastRow = 20;
inline constexpr int kClickAreaFirstCol = 5, kClickAreaLastCol = 74;
// The centre of a line slot on the screen: the middle of its four cells, or of its one.
constexpr ScreenPoint SlotCentre(int r, int c) {
  const ScreenPos at = SlotScreenPos(r, c);
  return {at.col - 1 + SlotScreenWidth(r) / 2.0, at.row - 0.5};
}
// The line slot whose centre is nearest to `point`, drawn or not, measured on the screen
// (a cell twice as high as wide); of slots equally near, the first in scan order. Nothing
// for a point outside the click area.
std::optional<BoardPos> NearestSlot(ScreenPoint point);

// What taps on the field mean: the slot they select, and whether they draw it. `centre` is
// where `taps` taps at one place centre (one for a pointer's click), each scattered by
// `scatter` cell widths around the line aimed at (0 for an exact pointer); `selected` is the
// selected slot. An exact click selects the nearest slot and draws the selected one. A
// finger's taps select the open slot nearest to their centre (the nearest slot, drawn or
// not, where no open one is about as near), and draw the selected slot only when their
// centre is clearly nearer it than any other open slot: so clearly that taps aimed at a
// neighbour would seldom land so (a likelihood ratio of e^kClearTaps), which more taps at one
// place make ever more certain. Nothing for a centre outside the click area.
struct TapChoice {
  BoardPos slot;
  bool draw = false;
  bool operator==(const TapChoice&) const = default;
};
inline constexpr double kClearTaps = 4.2;
std::optional<TapChoice> ChooseByTaps(const BoardGrid& b, BoardPos selected, ScreenPoint centre,
                                      int taps, double scatter);

// Counts drawn line slots and closed boxes; used by the invariant checks.
int CountDrawnLines(const BoardGrid& b);
int CountClosedBoxes(const BoardGrid& b);
// True when every cell that is not a line slot is 0 and every line slot is 0 or 1.
bool CellsWellFormed(const BoardGrid& b);

}  // namespace stip
