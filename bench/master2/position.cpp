#include "master2/position.h"

#include <algorithm>

namespace stip::master2 {

Geometry MakeGeometry() {
  Geometry g{};
  std::array<std::array<int, kBoardCols>, kBoardRows> line_at{};
  std::array<std::array<int, kBoardCols>, kBoardRows> box_at{};
  for (auto& row : box_at) row.fill(kNoBox);
  int n = 0;
  ForEachLineSlot([&](int r, int c) {
    g.slot[n] = {r, c};
    line_at[r][c] = n++;
  });
  n = 0;
  ForEachBox([&](int r, int c) {
    box_at[r][c] = n;
    for (int i = 0; i < 4; ++i) {
      g.lines_of[n][i] =
          static_cast<std::uint8_t>(line_at[r + kBoxSides[i].row][c + kBoxSides[i].col]);
    }
    ++n;
  });
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < kLineSlots; ++i) {
    const auto [r, c] = g.slot[i];
    const SlotBoxes b = BoxesOf(r, c);
    g.boxes_of[i] = {static_cast<std::int8_t>(box_at[b.first.row][b.first.col]),
                     static_cast<std::int8_t>(box_at[b.second.row][b.second.col])};
    // splitmix64: fixed keys, the same in every run.
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    g.key[i] = z ^ (z >> 31);
  }
  return g;
}

namespace {

// The other box of `line` seen from `box`.
int Across(const Geometry& g, int line, int box) {
  return g.boxes_of[line][0] == box ? g.boxes_of[line][1] : g.boxes_of[line][0];
}

}  // namespace

bool Position::Closes(int line) const {
  for (const int b : TheGeometry().boxes_of[line]) {
    if (b != kNoBox && sides[b] == 3) return true;
  }
  return false;
}

bool Position::Safe(int line) const {
  for (const int b : TheGeometry().boxes_of[line]) {
    if (b != kNoBox && sides[b] >= 2) return false;
  }
  return true;
}

Position FromBoard(const BoardGrid& board) {
  Position p;
  const Geometry& g = TheGeometry();
  for (int i = 0; i < kLineSlots; ++i) {
    if (board[g.slot[i].row][g.slot[i].col] != 0) p.Draw(i);
  }
  return p;
}

BoardGrid ToBoard(const Position& p) {
  BoardGrid b{};
  const Geometry& g = TheGeometry();
  for (int i = 0; i < kLineSlots; ++i) b[g.slot[i].row][g.slot[i].col] = p.drawn[i];
  return b;
}

std::vector<Component> Components(const Position& p, bool with_lines) {
  const Geometry& g = TheGeometry();
  // A box of a chain: not closed, at least two sides drawn.
  const auto in_chain = [&](int b) { return b != kNoBox && p.sides[b] >= 2 && p.sides[b] < 4; };
  std::array<std::uint8_t, kBoxes> seen{};
  std::vector<Component> out;
  // Follows the chain from `box`, entered through `from` (-1: none), until it leaves the
  // chain's boxes or comes back to `start`; adds boxes and lines to `c`.
  const auto walk = [&](Component& c, int box, int from, int start) {
    while (true) {
      seen[box] = 1;
      ++c.boxes;
      int next_line = -1;
      for (const int l : g.lines_of[box]) {
        if (p.drawn[l] == 0 && l != from) {
          next_line = l;
          break;
        }
      }
      if (next_line < 0) return;  // a box with three sides: the chain ends here
      if (with_lines) c.lines.push_back(next_line);
      if (c.first_line < 0) c.first_line = next_line;
      c.last_line = next_line;
      const int next = Across(g, next_line, box);
      if (next == start) {
        c.loop = true;
        return;
      }
      if (!in_chain(next) || seen[next] != 0) {
        if (next != kNoBox && p.sides[next] < 2) c.isolated = false;
        return;
      }
      box = next;
      from = next_line;
    }
  };
  // Chains first, each from a box at one of its ends; what is left over is loops.
  for (int pass = 0; pass < 2; ++pass) {
    for (int b = 0; b < kBoxes; ++b) {
      if (!in_chain(b) || seen[b] != 0) continue;
      int outward = -1;  // an undrawn line of b that leaves the chain's boxes
      int open = 0;
      for (const int l : g.lines_of[b]) {
        if (p.drawn[l] != 0) continue;
        ++open;
        if (!in_chain(Across(g, l, b))) outward = l;
      }
      const bool end = open == 1 || outward >= 0;
      if (pass == 0 && !end) continue;
      Component c;
      if (outward >= 0) {
        if (with_lines) c.lines.push_back(outward);
        c.first_line = c.last_line = outward;
        const int beyond = Across(g, outward, b);
        if (beyond != kNoBox && p.sides[beyond] < 2) c.isolated = false;
      }
      walk(c, b, outward, pass == 0 ? -2 : b);
      out.push_back(std::move(c));
    }
  }
  return out;
}

int CountLongChains(const Position& p) {
  int n = 0;
  for (const Component& c : Components(p, false)) {
    if (c.loop || c.boxes >= 3) ++n;
  }
  return n;
}

}  // namespace stip::master2
