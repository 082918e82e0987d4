#include "model/field.h"

namespace stip {

int CountDrawnLines(const BoardGrid& b) {
  int n = 0;
  ForEachLineSlot([&](int r, int c) { n += b[r][c] != 0 ? 1 : 0; });
  return n;
}

int CountClosedBoxes(const BoardGrid& b) {
  int n = 0;
  ForEachBox([&](int r, int c) { n += BoxClosed(b, r, c) ? 1 : 0; });
  return n;
}

std::optional<BoardPos> SlotAtScreenPos(ScreenPos cell) {
  std::optional<BoardPos> found;
  ForEachLineSlot([&](int r, int c) {
    const ScreenPos at = SlotScreenPos(r, c);
    if (cell.row == at.row && cell.col >= at.col && cell.col < at.col + SlotScreenWidth(r)) {
      found = BoardPos{r, c};
    }
  });
  return found;
}

namespace {

// The largest value each cell may hold: 1 on a line slot, 0 elsewhere.
constexpr std::array<std::uint16_t, kBoardRows * kBoardCols> MakeCellLimits() {
  std::array<std::uint16_t, kBoardRows * kBoardCols> limit{};
  ForEachLineSlot([&](int r, int c) { limit[r * kBoardCols + c] = 1; });
  return limit;
}

constexpr auto kCellLimits = MakeCellLimits();

}  // namespace

bool CellsWellFormed(const BoardGrid& b) {
  // No early exit: a loop without branches over the whole grid is the quick one.
  bool bad = false;
  for (int r = 0; r < kBoardRows; ++r) {
    for (int c = 0; c < kBoardCols; ++c) {
      bad |= static_cast<std::uint16_t>(b[r][c]) > kCellLimits[r * kBoardCols + c];
    }
  }
  return !bad;
}

}  // namespace stip
