/*
 * Splits the boxes that can still take a safe side into connected regions and combines the
 * regions' values by exclusive or. Each small region is solved by drawing every distinct move,
 * splitting what remains again and undoing the move. Solved shapes stay in the memo between calls,
 * while a region with too many moves gets a parity estimate and marks the whole result inexact.
 */
#include "sparring/safe_game.h"

#include <algorithm>
#include <array>

namespace stip::sparring {
namespace {

using master2::kNoBox;
using master2::Position;
using master2::TheGeometry;

constexpr int kFieldCols = 13;  // boxes a row
constexpr std::size_t kMemoCap = std::size_t{1} << 21;

int Across(int line, int box) {
  const auto& b = TheGeometry().boxes_of[line];
  return b[0] == box ? b[1] : b[0];
}

// The edge test must come first: kNoBox has no entry in the sides.
bool Open(const Position& p, int box) { return box != kNoBox && p.sides[box] <= 1; }

}  // namespace

void SafeGame::Regions(const Position& p, const std::vector<int>& boxes,
                       std::vector<std::vector<int>>& out) const {
  out.clear();
  std::array<std::uint8_t, kBoxes> seen{};
  std::vector<int> stack;
  for (const int start : boxes) {
    if (!Open(p, start) || seen[start] != 0) continue;
    std::vector<int> region;
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const int b = stack.back();
      stack.pop_back();
      region.push_back(b);
      for (const int l : TheGeometry().lines_of[b]) {
        if (p.drawn[l] != 0) continue;
        const int o = Across(l, b);
        if (Open(p, o) && seen[o] == 0) {
          seen[o] = 1;
          stack.push_back(o);
        }
      }
    }
    // The fill order depends on the start box; sorting makes equal shapes hash alike in
    // RegionValue.
    std::sort(region.begin(), region.end());
    out.push_back(std::move(region));
  }
}

int SafeGame::RegionValue(Position& p, const std::vector<int>& boxes) {
  const auto& g = TheGeometry();
  // Its moves: one line to the field's edge for each box that has one (they are alike), and
  // each line between two of its boxes; and its shape, wherever it lies.
  std::vector<int> moves;
  int min_row = 99, min_col = 99;
  for (const int b : boxes) {
    min_row = std::min(min_row, b / kFieldCols);
    min_col = std::min(min_col, b % kFieldCols);
  }
  std::uint64_t key = 0x84222325CBF29CE4ull;
  for (const int b : boxes) {
    int edge = -1;
    // Offsets from the region's top left corner make the key independent of place: boxes 27 and 28
    // give 0 and 1, as do 40 and 41.
    std::uint64_t shape = static_cast<std::uint64_t>((b / kFieldCols - min_row) * 16 + (b % kFieldCols - min_col));
    shape = shape * 4 + p.sides[b];
    for (int i = 0; i < 4; ++i) {
      const int l = g.lines_of[b][static_cast<std::size_t>(i)];
      if (p.drawn[l] != 0) continue;
      const int o = Across(l, b);
      if (o == kNoBox) {
        edge = l;
        shape |= std::uint64_t{1} << (20 + i);
      } else if (Open(p, o)) {
        shape |= std::uint64_t{1} << (24 + i);
        // Both boxes meet this line, so only the lower-numbered one adds it.
        if (o > b) moves.push_back(l);
      }
    }
    if (edge >= 0) moves.push_back(edge);
    key = (key ^ shape) * 0x100000001B3ull;
    key ^= key >> 31;
  }
  if (moves.empty()) return 0;
  // Tested before the memo, so estimates are never stored. Parts of a searched region never have
  // more moves than it had, so the recursion stays exact.
  if (static_cast<int>(moves.size()) > max_lines_) {
    // Too large to search: the parity of the safe lines one filling draws.
    exact_ = false;
    std::vector<int> drawn;
    for (const int b : boxes) {
      for (const int l : g.lines_of[b]) {
        if (p.drawn[l] == 0 && p.Safe(l)) {
          p.Draw(l);
          drawn.push_back(l);
        }
      }
    }
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) p.Undraw(*it);
    return static_cast<int>(drawn.size() % 2);
  }
  if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
  std::uint64_t reached = 0;
  std::vector<std::vector<int>> parts;
  for (const int l : moves) {
    p.Draw(l);
    // Drawing a line can only close boxes to safe lines, so the old region's boxes suffice.
    Regions(p, boxes, parts);
    int x = 0;
    for (const std::vector<int>& part : std::vector<std::vector<int>>(parts)) x ^= RegionValue(p, part);
    p.Undraw(l);
    if (x < 64) reached |= std::uint64_t{1} << x;
  }
  // The smallest value no move reaches: 0, 1 and 3 reached sets bits 1011 and gives 2.
  int mex = 0;
  while ((reached >> mex & 1) != 0) ++mex;
  // Dropping everything costs only repeated searching.
  if (memo_.size() >= kMemoCap) memo_.clear();
  memo_[key] = static_cast<std::uint8_t>(mex);
  return mex;
}

int SafeGame::Value(Position& p) {
  exact_ = true;
  std::vector<int> all(kBoxes);
  for (int b = 0; b < kBoxes; ++b) all[static_cast<std::size_t>(b)] = b;
  std::vector<std::vector<int>> regions;
  Regions(p, all, regions);
  int x = 0;
  for (const std::vector<int>& r : regions) x ^= RegionValue(p, r);
  return x;
}

}  // namespace stip::sparring
