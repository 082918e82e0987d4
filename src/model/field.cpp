#include "model/field.h"

#include <cstring>

namespace stip {

int CountDrawnLines(const BoardGrid& b) {
  int n = 0;
  ForEachLineSlot([&](int r, int c) { n += b[r][c] != 0 ? 1 : 0; });
  return n;
}

int CountClosedBoxes(const BoardGrid& b) {
  int n = 0;
  // Without branches: whether a box is closed is anybody's guess.
  ForEachBox([&](int r, int c) {
    n += static_cast<int>(b[r - 1][c] != 0) & static_cast<int>(b[r + 1][c] != 0) &
         static_cast<int>(b[r][c - 1] != 0) & static_cast<int>(b[r][c + 1] != 0);
  });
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

// The bits each cell may not hold: all but the lowest on a line slot (0 or 1), all
// elsewhere (0); four cells to a word, in the grid's own order.
constexpr int kCells = kBoardRows * kBoardCols;
constexpr int kWords = (kCells + 3) / 4;
static_assert(sizeof(BoardGrid) == kCells * sizeof(std::int16_t));

constexpr std::array<std::uint64_t, kWords> MakeCellMasks() {
  std::array<std::uint16_t, kWords * 4> cell{};
  for (int i = 0; i < kCells; ++i) cell[i] = 0xFFFF;
  ForEachLineSlot([&](int r, int c) { cell[r * kBoardCols + c] = 0xFFFE; });
  std::array<std::uint64_t, kWords> mask{};
  for (int w = 0; w < kWords; ++w) {
    for (int k = 0; k < 4; ++k) mask[w] |= std::uint64_t{cell[4 * w + k]} << (16 * k);
  }
  return mask;
}

constexpr auto kCellMasks = MakeCellMasks();

}  // namespace

bool CellsWellFormed(const BoardGrid& b) {
  // Four cells at a time and no early exit: the quick way through the whole grid.
  std::array<std::uint64_t, kWords> words{};
  std::memcpy(words.data(), b.data(), sizeof b);
  std::uint64_t bad = 0;
  for (int w = 0; w < kWords; ++w) bad |= words[w] & kCellMasks[w];
  return bad == 0;
}

}  // namespace stip
