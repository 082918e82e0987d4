/*
 * Computes the net box result of an endgame by trying the undrawn lines in every order that
 * pruning leaves. The constructor numbers the undrawn lines and open boxes, and the search then
 * names a position by a bit mask of the lines drawn since. Draw and Undraw keep the side counts in
 * step with that mask, so they must be paired around each recursive call. Each public call builds
 * its own solver, since the table's masks mean something only for one starting board.
 */
#include "exhaustive.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace stip::bench {
namespace {

class Exhaustive {
 public:
  explicit Exhaustive(const BoardGrid& board) {
    // The undrawn lines, and for each the open boxes beside it with their drawn sides.
    std::vector<BoardPos> box_cells;
    ForEachLineSlot([&](int r, int c) {
      if (board[r][c] == 0) lines_.push_back({r, c});
    });
    ForEachBox([&](int r, int c) {
      if (BoxClosed(board, r, c)) return;
      int drawn = 0;
      for (const BoardPos& d : kBoxSides) drawn += board[r + d.row][c + d.col] != 0 ? 1 : 0;
      box_cells.push_back({r, c});
      sides_.push_back(drawn);
    });
    for (const BoardPos& l : lines_) {
      const SlotBoxes sb = BoxesOf(l.row, l.col);
      std::vector<int> next;
      for (std::size_t i = 0; i < box_cells.size(); ++i) {
        if (box_cells[i] == sb.first || box_cells[i] == sb.second)
          next.push_back(static_cast<int>(i));
      }
      beside_.push_back(next);
    }
  }

  int Value() { return Search(0, -1000, 1000); }

  // The line must be undrawn on the board, as its index is used unchecked.
  int LineValue(BoardPos line) {
    const auto it = std::find(lines_.begin(), lines_.end(), line);
    const int i = static_cast<int>(it - lines_.begin());
    const int closed = Draw(i);
    const int rest = Search(std::uint64_t{1} << i, -1000, 1000);
    Undraw(i);
    return closed > 0 ? closed + rest : -rest;
  }

 private:
  struct Known {
    int value;
    int bound;  // 0 exact, 1 at least, 2 at most
  };

  int Draw(int i) {
    int closed = 0;
    for (const int b : beside_[i]) closed += ++sides_[b] == 4 ? 1 : 0;
    return closed;
  }
  void Undraw(int i) {
    for (const int b : beside_[i]) --sides_[b];
  }

  int Search(std::uint64_t drawn, int alpha, int beta) {
    const int n = static_cast<int>(lines_.size());
    // Shifting a 64-bit value by 64 is undefined, so a full set of 64 lines gets its own mask;
    // three lines give 7.
    if (drawn == (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1)) return 0;
    if (const auto it = known_.find(drawn); it != known_.end()) {
      const Known& k = it->second;
      if (k.bound == 0) return k.value;
      if (k.bound == 1) alpha = std::max(alpha, k.value);
      if (k.bound == 2) beta = std::min(beta, k.value);
      if (alpha >= beta) return k.value;
    }
    const int alpha0 = alpha;
    const int beta0 = beta;
    int best = -1000;
    for (int i = 0; i < n && alpha < beta; ++i) {
      if ((drawn >> i & 1) != 0) continue;
      const int closed = Draw(i);
      const std::uint64_t next = drawn | std::uint64_t{1} << i;
      // Closing a box keeps the turn, so the window only shifts: closing 2 with a window of 1 to 5
      // searches -1 to 3. Otherwise the turn passes and the window is negated and swapped.
      const int v = closed > 0 ? closed + Search(next, alpha - closed, beta - closed)
                               : -Search(next, -beta, -alpha);
      Undraw(i);
      best = std::max(best, v);
      alpha = std::max(alpha, v);
    }
    // A result outside the window is only a bound, because pruning may have hidden the exact
    // value.
    known_[drawn] = {best, best <= alpha0 ? 2 : best >= beta0 ? 1 : 0};
    return best;
  }

  std::vector<BoardPos> lines_;
  std::vector<int> sides_;
  std::vector<std::vector<int>> beside_;
  std::unordered_map<std::uint64_t, Known> known_;
};

}  // namespace

int ExhaustiveValue(const BoardGrid& board) { return Exhaustive(board).Value(); }

int ExhaustiveLineValue(const BoardGrid& board, BoardPos line) {
  return Exhaustive(board).LineValue(line);
}

}  // namespace stip::bench
