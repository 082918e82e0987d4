// Values of loony endgames: positions in which every line gives boxes away, made of chains
// and loops that the player to move must open one after another while the other player
// either takes everything or keeps control by leaving the last two boxes of a chain (four of
// a loop). The values of such endgames of separate chains and loops follow a short
// recursion; chains that meet at a junction are counted as if apart, each junction box added
// to the longest chain it ends.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "computer/master/budgets.h"
#include "computer/master/position.h"

namespace stip::master {

// A chain or loop by its size only.
struct Piece {
  bool loop = false;
  int boxes = 0;
};

// A vector of at most N elements in place, so that copying a structure allocates nothing.
template <typename T, std::size_t N>
class SmallVector {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  // Callers check full() first.
  T& push_back(const T& x) { return items_[size_++] = x; }
  void erase(T* at) {
    std::copy(at + 1, end(), at);
    --size_;
  }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

// The loony phase as chains between junctions: a chain (an edge) runs between two ends,
// each a junction box (three or four undrawn sides) or the edge of the field; loops stand
// alone. When a chain is taken, each junction at its ends loses a side, and a junction left
// with two joins its two chains into one.
struct Structure {
  struct Edge {
    int a = -1;  // junction box at each end, -1 for the field's edge
    int b = -1;
    int boxes = 0;
  };
  SmallVector<Edge, 60> edges;
  SmallVector<int, 24> loops;  // sizes
  // The undrawn sides of each junction box: (box, sides) pairs.
  SmallVector<std::pair<int, int>, 30> degree;
  bool too_big = false;  // more pieces than the vectors hold: not searched
  int& DegreeOf(int box) {
    for (auto& [b, d] : degree) {
      if (b == box) return d;
    }
    return degree.push_back({box, 0}).second;  // never reached: every end is listed
  }
};

class LoonyValues {
 public:
  // `blink` (may be empty) is called every few thousand structures searched; the table of
  // structure values has 2^table_bits entries.
  explicit LoonyValues(std::function<void()> blink = {}, int table_bits = kStructureTableBits)
      : structures_(std::size_t{1} << table_bits), blink_(std::move(blink)) {}
  // Calls `blink` from now on instead.
  void SetBlink(std::function<void()> blink) { blink_ = std::move(blink); }
  // Forgets the values of separate chains and loops (Value, ExactValue), which grow with
  // every new set of pieces; the structure table keeps its fixed size.
  void ForgetPieces() { memo_.clear(); }
  // The sets of pieces whose values are kept.
  std::size_t PiecesKept() const { return memo_.size(); }

  // The net boxes for the player who must open one of `pieces`, with both sides playing the
  // endgame of separate chains and loops perfectly.
  int Value(std::vector<Piece> pieces);
  // The same, every order of opening tried however many the pieces (fast where many are
  // alike: the pieces left are remembered by their sizes).
  int ExactValue(std::vector<Piece> pieces);
  // What opening `pieces[i]` gives the opener: the other player's best answer assumed.
  int OpeningValue(const std::vector<Piece>& pieces, std::size_t i);
  // The pieces of a position with no line left that is safe and no box to take.
  static std::vector<Piece> PiecesOf(const Position& p,
                                     std::vector<Component>* components = nullptr);
  // The value for the player to move of a position with no safe line and no box to take:
  // its structure searched up to `budget` structures, else its pieces counted apart.
  int PositionValue(const Position& p, long budget = 20000);
  // The structure of such a position; `components` (may be null) gets Components(p), with
  // edge i (loop j) from the component `edge_of[i]` (`loop_of[j]`).
  static Structure StructureOf(const Position& p, std::vector<Component>* components,
                               std::vector<int>* edge_of, std::vector<int>* loop_of);
  // The value for the player who must open a chain or loop of `s`, junctions joining chains as
  // they are taken; gives up (nullopt) after `budget` structures searched.
  std::optional<int> StructureValue(const Structure& s, long budget);
  // Structures searched by the last StructureValue.
  long LastNodes() const { return structure_nodes_; }
  // The chains and loops of `s` worth opening first, as (loop, index) pairs: the others are
  // opened no sooner by a player who plays well.
  using CandidateList = SmallVector<std::pair<bool, std::size_t>, 84>;
  static CandidateList Candidates(const Structure& s);
  // What opening edge `i` (or, with `loop`, loop i) of `s` gives the opener.
  std::optional<int> OpeningValue(const Structure& s, std::size_t i, bool loop, long budget);
  // The same, quickly: the pieces opened short chains first, then loops, then long chains,
  // each kind smallest first.
  static int QuickValue(const Position& p);

 private:
  // Up to this many pieces every order of opening is tried; beyond, the quick order.
  static constexpr std::size_t kExactPieces = 10;
  static int OrderedValue(std::vector<Piece> pieces);
  int Solve(const std::vector<Piece>& sorted);
  // The value of `s` for its opener, exact where it lies between alpha and beta, else a
  // bound beyond the one it passed.
  int SolveStructure(const Structure& s, int alpha, int beta);
  // The structure after edge i (loop i) is opened and taken; `taken` gets the boxes taken
  // with it (more than its own where a junction is left with one side and taken too).
  static Structure Without(const Structure& s, std::size_t i, bool loop, int& taken);
  std::unordered_map<std::string, int> memo_;
  // What is known of the structures searched, by key: a table of fixed size (the page's
  // engine has a fixed heap), each entry replaced by the next structure that falls on it.
  struct StructureEntry {
    std::uint32_t check = 0;  // the key's upper half
    std::int16_t lo = 1;      // lower and upper bound of the value; lo > hi: empty
    std::int16_t hi = 0;
  };
  std::vector<StructureEntry> structures_;
  std::function<void()> blink_;
  long structure_nodes_ = 0;
  long structure_budget_ = 0;
  bool structure_out_ = false;
};

}  // namespace stip::master
