// The master level's view of the field: line slots and boxes by number, the sides drawn of
// every box, and a hash of the drawn lines. Built on the field's geometry alone, so that the
// solver can be tested without the rest of the game.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "model/field.h"

namespace stip::master2 {

// Line slots are numbered 0-201 in scan order, boxes 0-90 row by row.
inline constexpr int kNoBox = -1;

// The geometry: each line's two boxes (kNoBox outside the field) and each box's four lines.
struct Geometry {
  std::array<std::array<std::int8_t, 2>, kLineSlots> boxes_of{};
  std::array<std::array<std::uint8_t, 4>, kBoxes> lines_of{};
  std::array<BoardPos, kLineSlots> slot{};
  std::array<std::uint64_t, kLineSlots> key{};  // hash key of each line
};
// Builds the geometry; TheGeometry keeps the one copy (inline: the searches ask for it at
// every line they draw).
Geometry MakeGeometry();
inline const Geometry& TheGeometry() {
  static const Geometry g = MakeGeometry();
  return g;
}

// A position: which lines are drawn, the drawn sides of every box, and the hash of the drawn
// lines (equal sets of drawn lines hash equal).
struct Position {
  std::array<std::uint8_t, kLineSlots> drawn{};
  std::array<std::uint8_t, kBoxes> sides{};
  std::uint64_t hash = 0;
  int undrawn = kLineSlots;
  int three_sided = 0;  // boxes with exactly three sides drawn: boxes to take
  // The same boxes as bits (box b is bit b % 64 of word b / 64), to find them at once.
  std::array<std::uint64_t, 2> three_mask{};

  // Draws the undrawn line `line`; returns the boxes it closes (0, 1 or 2).
  int Draw(int line);
  // Takes back the drawn line `line`.
  void Undraw(int line);
  // True when drawing `line` closes a box.
  bool Closes(int line) const;
  // True when drawing `line` neither closes a box nor gives one its third side.
  bool Safe(int line) const;
};

// Draw and Undraw sit in the searches' inner loops: defined here to be inlined.
inline int Position::Draw(int line) {
  const Geometry& g = TheGeometry();
  drawn[line] = 1;
  hash ^= g.key[line];
  --undrawn;
  int closed = 0;
  for (const int b : g.boxes_of[line]) {
    if (b == kNoBox) continue;
    const int n = ++sides[b];
    const std::uint64_t bit = std::uint64_t{1} << (b & 63);
    if (n == 3) {
      ++three_sided;
      three_mask[static_cast<std::size_t>(b >> 6)] |= bit;
    }
    if (n == 4) {
      --three_sided;
      three_mask[static_cast<std::size_t>(b >> 6)] &= ~bit;
      ++closed;
    }
  }
  return closed;
}

inline void Position::Undraw(int line) {
  const Geometry& g = TheGeometry();
  drawn[line] = 0;
  hash ^= g.key[line];
  ++undrawn;
  for (const int b : g.boxes_of[line]) {
    if (b == kNoBox) continue;
    const int n = sides[b]--;
    const std::uint64_t bit = std::uint64_t{1} << (b & 63);
    if (n == 4) {
      ++three_sided;
      three_mask[static_cast<std::size_t>(b >> 6)] |= bit;
    }
    if (n == 3) {
      --three_sided;
      three_mask[static_cast<std::size_t>(b >> 6)] &= ~bit;
    }
  }
}

// The position of a field.
Position FromBoard(const BoardGrid& board);
// The field of a position.
BoardGrid ToBoard(const Position& p);

// A chain or loop of boxes with two sides drawn, as the endgame deals with them.
struct Component {
  bool loop = false;
  int boxes = 0;
  // False when an end of the chain meets a box with three or four undrawn sides (a
  // junction), where chains join as boxes are taken.
  bool isolated = true;
  // Its undrawn lines in order along it: from the line at one end, through the lines
  // between its boxes, to the line at the other end; for a loop, once around.
  std::vector<int> lines;  // only when asked for
  int first_line = -1;     // the line at each end (for a loop, the first and last walked)
  int last_line = -1;
};

// The chains and loops of boxes with exactly two sides drawn. Boxes with three sides drawn
// are counted into the chain they end.
std::vector<Component> Components(const Position& p, bool with_lines = true);

// The long chains (three boxes or more) and the loops of the position.
int CountLongChains(const Position& p);

}  // namespace stip::master2
