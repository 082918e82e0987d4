// The game of safe lines alone, as an impartial game: a box takes at most two more sides
// before a line at it offers boxes, so a safe line is an edge between two boxes (or a box and
// the field's edge) that can each take another side, and drawing it uses up one of each.
// Whoever draws the last safe line leaves the other to open a chain first. Boxes joined by
// safe lines form independent regions, and the game is their sum: its Grundy value is the
// exclusive or of theirs (Winning Ways' Nimstring, without its sacrifices).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "master2/position.h"

namespace stip::sparring {

class SafeGame {
 public:
  // Regions with more safe lines than this are counted by the parity of one filling.
  explicit SafeGame(int max_region_lines = 12) : max_lines_(max_region_lines) {}

  // The Grundy value of the safe lines of `p` (nonzero: the player to move can draw the last
  // one). `p` is changed while searching and given back unchanged.
  int Value(master2::Position& p);

  // True when the last Value counted every region exactly.
  bool exact() const { return exact_; }

 private:
  int RegionValue(master2::Position& p, const std::vector<int>& boxes);
  void Regions(const master2::Position& p, const std::vector<int>& boxes,
               std::vector<std::vector<int>>& out) const;

  int max_lines_;
  bool exact_ = true;
  std::unordered_map<std::uint64_t, std::uint8_t> memo_;  // by a region's shape, any place
};

}  // namespace stip::sparring
