#include "computer/computer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace stip {
namespace {

// The search works on a flat copy of the grid, one byte a cell, so that a line slot and the
// sides of its two boxes are fixed offsets that a precomputed table holds.
constexpr int kCells = kBoardRows * kBoardCols;
using FlatBoard = std::array<std::uint8_t, kCells>;

constexpr int Flat(int r, int c) { return r * kBoardCols + c; }

// A line slot in scan order, with the other three sides of each box it borders.
struct Slot {
  std::int8_t row = 0;
  std::int8_t col = 0;
  std::int16_t at = 0;
  std::array<std::int16_t, 3> first{};
  std::array<std::int16_t, 3> second{};
};

struct SlotTable {
  std::array<Slot, kLineSlots> slots{};
  // Index in `slots` of the first slot of each field row, and one past the last (row 17).
  std::array<int, kLastFieldRow + 2> row_start{};
};

constexpr SlotTable MakeSlotTable() {
  SlotTable t{};
  int n = 0;
  for (int r = kFirstFieldRow; r <= kLastFieldRow; ++r) {
    t.row_start[r] = n;
    for (int c = FirstSlotCol(r); c <= LastSlotCol(r); c += 2) {
      Slot& s = t.slots[n++];
      s.row = static_cast<std::int8_t>(r);
      s.col = static_cast<std::int8_t>(c);
      s.at = static_cast<std::int16_t>(Flat(r, c));
      const auto flat_sides = [&](const std::array<BoardPos, 3>& d) {
        std::array<std::int16_t, 3> out{};
        for (int i = 0; i < 3; ++i)
          out[i] = static_cast<std::int16_t>(Flat(r + d[i].row, c + d[i].col));
        return out;
      };
      s.first = flat_sides(OtherSidesOf(r)[0]);
      s.second = flat_sides(OtherSidesOf(r)[1]);
    }
  }
  t.row_start[kLastFieldRow + 1] = n;
  return t;
}

constexpr SlotTable kTable = MakeSlotTable();
static_assert(kTable.row_start[kLastFieldRow + 1] == kLineSlots);

constexpr bool Drawn(const FlatBoard& b, const std::array<std::int16_t, 3>& sides) {
  return b[sides[0]] != 0 && b[sides[1]] != 0 && b[sides[2]] != 0;
}

void Blink(const std::function<void()>& blink) {
  if (blink) blink();
}

// Step 1: the first empty slot in scan order that closes a box; blinks after every row.
bool FindClosingLine(const BoardGrid& board, const std::function<void()>& blink, BoardPos& out) {
  for (int r = kFirstFieldRow; r <= kLastFieldRow; ++r) {
    for (int i = kTable.row_start[r]; i < kTable.row_start[r + 1]; ++i) {
      const Slot& s = kTable.slots[i];
      if (board[s.row][s.col] == 0 && ClosesBox(board, s.row, s.col)) {
        out = {s.row, s.col};
        return true;
      }
    }
    Blink(blink);
  }
  return false;
}

// One random line slot: two numbers, the row's first. A number outside 0 <= x < 1 from a
// faulty source is held to the nearest end of the range, so the slot stays in the field.
BoardPos DrawRandomSlot(const std::function<double()>& random) {
  const auto pick = [&](int n) {
    const double x = random();
    if (!(x > 0.0)) return 0;  // also NaN
    if (x >= 1.0) return n - 1;
    return std::min(static_cast<int>(n * x), n - 1);
  };
  const int r = kFirstFieldRow + pick(kFieldRows);
  const int c =
      FirstSlotCol(r) + 2 * pick(r % 2 == 0 ? kHorizontalSlotsPerRow : kVerticalSlotsPerRow);
  return {r, c};
}

// True when drawing the empty slot (r, c) would leave a box with three sides, tested on a
// copy of the field with the slot drawn: any empty line slot in rows r-2..r+2 and columns
// c-2..c+2 of the field that would then close a box.
bool GivesBoxAway(BoardGrid& work, int r, int c) {
  work[r][c] = 1;
  bool unsafe = false;
  for (int a = std::max(r - 2, kFirstFieldRow); a <= std::min(r + 2, kLastFieldRow); ++a) {
    for (int b = std::max(c - 2, kFirstFieldCol); b <= std::min(c + 2, kLastFieldCol); ++b) {
      if (IsLineSlot(a, b) && work[a][b] == 0 && ClosesBox(work, a, b)) unsafe = true;
    }
  }
  work[r][c] = 0;
  return unsafe;
}

// Step 2: random draws until a safe empty one (or, for beginners, any empty one from the
// tenth draw on). The 50th draw is never taken: false sends the search on to step 3.
bool DrawSafeLine(const BoardGrid& board, int level, const std::function<double()>& random,
                  const std::function<void()>& blink, BoardPos& out) {
  BoardGrid work = board;
  int draw_count = 0;
  BoardPos drawn;
  while (true) {
    ++draw_count;
    drawn = DrawRandomSlot(random);
    const bool empty = work[drawn.row][drawn.col] == 0;
    const bool unsafe = empty && GivesBoxAway(work, drawn.row, drawn.col);
    Blink(blink);
    if (draw_count >= 50) break;
    if (level == 1 && draw_count >= 10 && empty) break;
    if (empty && !unsafe) break;
  }
  if (draw_count >= 50) return false;
  out = drawn;
  return true;
}

// Step 3: the candidate after which an opponent who closes every box it can takes the fewest
// boxes; ties go to the first in scan order. Slots that a simulation drew for the opponent
// (ChainMark) are no longer candidates. Blinks after every simulation pass.
BoardPos LeastLoss(const BoardGrid& board, const std::function<void()>& blink) {
  FlatBoard base{};
  for (const Slot& s : kTable.slots) base[s.at] = board[s.row][s.col] != 0 ? 1 : 0;
  FlatBoard chain_mark{};
  FlatBoard trial;
  int best_loss = 1000;
  BoardPos best{0, 0};
  for (const Slot& cand : kTable.slots) {
    if (base[cand.at] != 0 || chain_mark[cand.at] != 0) continue;
    trial = base;
    trial[cand.at] = 1;
    int loss = 0;
    bool changed = true;
    while (changed) {
      changed = false;
      for (const Slot& s : kTable.slots) {
        if (trial[s.at] != 0) continue;
        // Both boxes are tested on their own, so a line closing two boxes counts 2.
        if (Drawn(trial, s.first)) {
          ++loss;
          trial[s.at] = 1;
          chain_mark[s.at] = 1;
          changed = true;
        }
        if (Drawn(trial, s.second)) {
          ++loss;
          trial[s.at] = 1;
          chain_mark[s.at] = 1;
          changed = true;
        }
      }
      Blink(blink);
    }
    if (loss < best_loss) {
      best_loss = loss;
      best = {cand.row, cand.col};
    }
  }
  return best;
}

bool HasEmptySlot(const BoardGrid& board) {
  for (const Slot& s : kTable.slots) {
    if (board[s.row][s.col] == 0) return true;
  }
  return false;
}

}  // namespace

BoardPos ChooseMove(const BoardGrid& board, int level, const std::function<double()>& random,
                    const std::function<void()>& blink) {
  if (!HasEmptySlot(board)) return kNoMove;
  BoardPos move;
  if (FindClosingLine(board, blink, move)) return move;
  if (DrawSafeLine(board, level, random, blink, move)) return move;
  return LeastLoss(board, blink);
}

}  // namespace stip
