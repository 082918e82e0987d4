#include "model/field.h"

#include <cmath>
#include <cstring>

namespace stip {

int CountDrawnLines(const BoardGrid& b) {
  int n = 0;
  for (int r = kFirstFieldRow; r <= kLastFieldRow; ++r) {
    const auto& row = b[r];
    for (int c = FirstSlotCol(r); c <= LastSlotCol(r); c += 2) n += row[c] != 0 ? 1 : 0;
  }
  return n;
}

int CountClosedBoxes(const BoardGrid& b) {
  int n = 0;
  for (int r = kFirstFieldRow + 1; r < kLastFieldRow; r += 2) {
    const auto& above = b[r - 1];
    const auto& sides = b[r];
    const auto& below = b[r + 1];
    // Without branches: whether a box is closed is anybody's guess. The right side of a
    // box is the left side of the next.
    int left = sides[kFirstFieldCol] != 0;
    for (int c = kFirstFieldCol + 1; c < kLastFieldCol; c += 2) {
      const int right = sides[c + 1] != 0;
      n += left & right & static_cast<int>(above[c] != 0) & static_cast<int>(below[c] != 0);
      left = right;
    }
  }
  return n;
}

std::optional<BoardPos> NearestSlot(ScreenPoint point) {
  if (point.x < kClickAreaFirstCol - 1 || point.x >= kClickAreaLastCol ||
      point.y < kClickAreaFirstRow - 1 || point.y >= kClickAreaLastRow) {
    return std::nullopt;
  }
  std::optional<BoardPos> nearest;
  double best = 0;
  ForEachLineSlot([&](int r, int c) {
    const ScreenPoint centre = SlotCentre(r, c);
    const double dx = point.x - centre.x;
    const double dy = 2 * (point.y - centre.y);  // a row is two columns high
    const double d = dx * dx + dy * dy;
    if (!nearest || d < best) {
      nearest = BoardPos{r, c};
      best = d;
    }
  });
  return nearest;
}

std::optional<TapChoice> ChooseByTaps(const BoardGrid& b, BoardPos selected, ScreenPoint centre,
                                      int taps, double scatter) {
  const std::optional<BoardPos> nearest = NearestSlot(centre);
  if (!nearest) return std::nullopt;
  if (scatter <= 0 || taps < 1) return TapChoice{*nearest, *nearest == selected};
  // Squared distances on the screen, a row two columns high, as NearestSlot measures.
  const auto distance2 = [&](int r, int c) {
    const ScreenPoint at = SlotCentre(r, c);
    const double dx = centre.x - at.x;
    const double dy = 2 * (centre.y - at.y);
    return dx * dx + dy * dy;
  };
  const bool open_nearest = b[nearest->row][nearest->col] == 0;
  std::optional<BoardPos> open;
  double open_d2 = 0;
  ForEachLineSlot([&](int r, int c) {
    if (b[r][c] != 0) return;
    const double d2 = distance2(r, c);
    if (!open || d2 < open_d2) {
      open = BoardPos{r, c};
      open_d2 = d2;
    }
  });
  TapChoice choice{*nearest, false};
  if (!open_nearest && open &&
      std::sqrt(open_d2) <= std::sqrt(distance2(nearest->row, nearest->col)) + 2 * scatter) {
    choice.slot = *open;
  }
  if (choice.slot != selected) return choice;
  if (b[selected.row][selected.col] != 0) {
    choice.draw = true;  // as Enter on a drawn line: refused with a beep
    return choice;
  }
  // The log of how much likelier the taps are aimed at the selected slot than at each other
  // open slot, for taps scattered normally around what they aim at.
  const double own = distance2(selected.row, selected.col);
  const double per_d2 = taps / (2 * scatter * scatter);
  bool clear = true;
  ForEachLineSlot([&](int r, int c) {
    if (b[r][c] != 0 || BoardPos{r, c} == selected) return;
    if ((distance2(r, c) - own) * per_d2 < kClearTaps) clear = false;
  });
  choice.draw = clear;
  return choice;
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
