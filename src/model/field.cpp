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

bool CellsWellFormed(const BoardGrid& b) {
  for (int r = 0; r < kBoardRows; ++r) {
    for (int c = 0; c < kBoardCols; ++c) {
      const int v = b[r][c];
      if (IsLineSlot(r, c) ? (v != 0 && v != 1) : v != 0) return false;
    }
  }
  return true;
}

}  // namespace stip
