#include "computer/computer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "computer/master/player.h"

namespace stip {
namespace {

// The search works on a flat copy of the grid, so that a line slot and the sides of its two
// boxes are fixed offsets that a precomputed table holds.
constexpr int kCells = kBoardRows * kBoardCols;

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

void Blink(const std::function<void()>& blink) {
  if (blink) blink();
}

// The grid as one array in its own row-major order, so that a slot and its boxes' sides
// are the flat offsets of the slot table.
using Cells = std::array<std::int16_t, kCells>;
static_assert(sizeof(BoardGrid) == sizeof(Cells));

Cells FlatCells(const BoardGrid& board) {
  Cells cells;
  std::memcpy(cells.data(), board.data(), sizeof cells);
  return cells;
}

// The slot index (scan order) of each cell of the grid; -1 for a cell that is no line slot.
constexpr std::array<std::int16_t, kCells> MakeSlotIndex() {
  std::array<std::int16_t, kCells> index{};
  for (auto& v : index) v = -1;
  for (int i = 0; i < kLineSlots; ++i) index[kTable.slots[i].at] = static_cast<std::int16_t>(i);
  return index;
}

constexpr std::array<std::int16_t, kCells> kSlotIndex = MakeSlotIndex();

// Step 1: the first empty slot in scan order that closes a box; blinks after every row
// scanned without one. Found from the boxes with three sides drawn (every box of the grid,
// the margin's included), whose fourth side, if it is a line slot, closes them: the first
// of those in scan order.
bool FindClosingLine(const Cells& cells, const std::function<void()>& blink, BoardPos& out) {
  int first = kLineSlots;
  for (int br = 1; br < kBoardRows; br += 2) {
    const std::int16_t* above = &cells[Flat(br - 1, 0)];
    const std::int16_t* sides = &cells[Flat(br, 0)];
    const std::int16_t* below = &cells[Flat(br + 1, 0)];
    // The right side of a box is the left side of the next.
    int left = sides[0] != 0;
    for (int bc = 1; bc < kBoardCols; bc += 2) {
      const int right = sides[bc + 1] != 0;
      const int up = above[bc] != 0;
      const int down = below[bc] != 0;
      if (up + down + left + right == 3) {
        const int open = up == 0     ? Flat(br - 1, bc)
                         : down == 0 ? Flat(br + 1, bc)
                         : left == 0 ? Flat(br, bc - 1)
                                     : Flat(br, bc + 1);
        if (kSlotIndex[open] >= 0) first = std::min<int>(first, kSlotIndex[open]);
      }
      left = right;
    }
  }
  const int last_row = first < kLineSlots ? kTable.slots[first].row : kLastFieldRow + 1;
  for (int r = kFirstFieldRow; r < last_row; ++r) Blink(blink);
  if (first == kLineSlots) return false;
  out = {kTable.slots[first].row, kTable.slots[first].col};
  return true;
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

// Sides of a box drawn, of the three given.
int DrawnOf(const BoardGrid& b, int r1, int c1, int r2, int c2, int r3, int c3) {
  return (b[r1][c1] != 0 ? 1 : 0) + (b[r2][c2] != 0 ? 1 : 0) + (b[r3][c3] != 0 ? 1 : 0);
}

// True when drawing the empty slot (r, c) would leave a box with three sides: an empty line
// slot within two rows and columns of it that would then close a box. Step 2 runs only
// where no box has three sides (step 1 found no closing line), so such a box can only be
// one of the two next to (r, c), with two of its other three sides drawn.
bool GivesBoxAway(const BoardGrid& b, int r, int c) {
  if (r % 2 == 0) {
    return DrawnOf(b, r - 2, c, r - 1, c - 1, r - 1, c + 1) == 2 ||
           DrawnOf(b, r + 2, c, r + 1, c - 1, r + 1, c + 1) == 2;
  }
  return DrawnOf(b, r, c - 2, r - 1, c - 1, r + 1, c - 1) == 2 ||
         DrawnOf(b, r, c + 2, r - 1, c + 1, r + 1, c + 1) == 2;
}

// Step 2: random draws until a safe empty one (or, for beginners, any empty one from the
// tenth draw on). The 50th draw is never taken: false sends the search on to step 3.
bool DrawSafeLine(const BoardGrid& board, int level, const std::function<double()>& random,
                  const std::function<void()>& blink, BoardPos& out) {
  int draw_count = 0;
  BoardPos drawn;
  while (true) {
    ++draw_count;
    drawn = DrawRandomSlot(random);
    const bool empty = board[drawn.row][drawn.col] == 0;
    const bool unsafe = empty && GivesBoxAway(board, drawn.row, drawn.col);
    Blink(blink);
    if (draw_count >= 50) break;
    if (level == 1 && draw_count >= 10 && empty) break;
    if (empty && !unsafe) break;
  }
  if (draw_count >= 50) return false;
  out = drawn;
  return true;
}

// The boxes of the field and, for each line slot, the boxes it borders, by slot index
// (scan order): what the least-loss simulation follows from a drawn line to the next.
struct BoxTable {
  std::array<std::array<std::int16_t, 4>, kBoxes> sides{};         // slot indices
  std::array<std::array<std::int16_t, 2>, kLineSlots> boxes_of{};  // box indices, -1 none
};

constexpr BoxTable MakeBoxTable() {
  BoxTable t{};
  const auto& slot_at = kSlotIndex;
  std::array<std::int16_t, kCells> box_at{};
  for (auto& v : box_at) v = -1;
  int n = 0;
  for (int br = kFirstFieldRow + 1; br < kLastFieldRow; br += 2) {
    for (int bc = kFirstFieldCol + 1; bc < kLastFieldCol; bc += 2) {
      box_at[Flat(br, bc)] = static_cast<std::int16_t>(n);
      t.sides[n] = {slot_at[Flat(br - 1, bc)], slot_at[Flat(br + 1, bc)], slot_at[Flat(br, bc - 1)],
                    slot_at[Flat(br, bc + 1)]};
      ++n;
    }
  }
  for (int i = 0; i < kLineSlots; ++i) {
    const Slot& s = kTable.slots[i];
    const bool horizontal = s.row % 2 == 0;
    const int first = horizontal ? Flat(s.row - 1, s.col) : Flat(s.row, s.col - 1);
    const int second = horizontal ? Flat(s.row + 1, s.col) : Flat(s.row, s.col + 1);
    t.boxes_of[i] = {box_at[first], box_at[second]};
  }
  return t;
}

constexpr BoxTable kBoxTable = MakeBoxTable();

// Step 3: the candidate after which an opponent who closes every box it can takes the fewest
// boxes; ties go to the first in scan order. Slots that a simulation drew for the opponent
// (ChainMark) are no longer candidates. Blinks after every simulation pass.
//
// The simulation draws, pass after pass over the slots in scan order, every slot next to a
// box whose other three sides are drawn. Which slots it draws and how many boxes that closes
// do not depend on the order, so it is followed here from each drawn line to the box it
// leaves with three sides instead of scanning every slot in every pass; the pass in which
// each slot would be drawn is kept, to blink as often as the passes would. A slot whose box
// got its third side at slot j of pass p is reached in pass p if it comes after j in scan
// order, else in pass p + 1.
BoardPos LeastLoss(const BoardGrid& board, const std::function<void()>& blink) {
  using Time = int;  // pass x kLineSlots + slot index; drawn before the first pass: -1
  std::array<std::uint8_t, kLineSlots> base{};
  std::array<std::uint8_t, kBoxes> base_sides{};
  for (int i = 0; i < kLineSlots; ++i) {
    const Slot& s = kTable.slots[i];
    base[i] = board[s.row][s.col] != 0 ? 1 : 0;
  }
  for (int b = 0; b < kBoxes; ++b) {
    for (const auto side : kBoxTable.sides[b]) base_sides[b] += base[side];
  }
  std::array<std::uint8_t, kLineSlots> chain_mark{};
  std::array<std::uint8_t, kLineSlots> trial;
  std::array<std::uint8_t, kBoxes> sides;
  // A min-heap of slots to draw, by time. A box gets its third side at most once per
  // candidate and then has one side left, so a candidate makes at most kBoxes entries. A
  // fixed array rather than a vector: nothing here to clean up if a hook throws, which
  // keeps the hook calls plain calls in WebAssembly's exception handling too.
  std::array<std::pair<Time, int>, kBoxes> due;
  std::size_t due_count = 0;
  const auto later = [](const auto& a, const auto& b) { return a.first > b.first; };
  // The box `b` has three sides, the last of them drawn at `when`: its fourth is due.
  const auto fourth_due = [&](int b, Time when) {
    for (const auto side : kBoxTable.sides[b]) {
      if (trial[side] != 0) continue;
      const int pass = when < 0 ? 1 : when / kLineSlots + (when % kLineSlots < side ? 0 : 1);
      due[due_count++] = {pass * kLineSlots + side, side};
      std::push_heap(due.begin(), due.begin() + due_count, later);
    }
  };
  int best_loss = 1000;
  BoardPos best{0, 0};
  for (int cand = 0; cand < kLineSlots; ++cand) {
    if (base[cand] != 0 || chain_mark[cand] != 0) continue;
    trial = base;
    sides = base_sides;
    trial[cand] = 1;
    for (const auto b : kBoxTable.boxes_of[cand]) {
      if (b >= 0) ++sides[b];
    }
    for (int b = 0; b < kBoxes; ++b) {
      if (sides[b] == 3) fourth_due(b, -1);
    }
    int loss = 0;
    int passes = 1;  // the last pass draws nothing
    while (due_count > 0) {
      std::pop_heap(due.begin(), due.begin() + due_count, later);
      const auto [when, slot] = due[--due_count];
      if (trial[slot] != 0) continue;
      trial[slot] = 1;
      chain_mark[slot] = 1;
      passes = std::max(passes, when / kLineSlots + 1);
      for (const auto b : kBoxTable.boxes_of[slot]) {
        if (b < 0) continue;
        // Both boxes count on their own: a line closing two boxes loses 2.
        if (++sides[b] == 4) ++loss;
        if (sides[b] == 3) fourth_due(b, when);
      }
    }
    for (int i = 0; i < passes; ++i) Blink(blink);
    if (loss < best_loss) {
      best_loss = loss;
      best = {kTable.slots[cand].row, kTable.slots[cand].col};
    }
  }
  return best;
}

bool HasEmptySlot(const Cells& cells) {
  for (const Slot& s : kTable.slots) {
    if (cells[s.at] == 0) return true;
  }
  return false;
}

}  // namespace

BoardPos ChooseMove(const BoardGrid& board, int level, const std::function<double()>& random,
                    const std::function<void()>& blink) {
  ComputerPlayer player;
  return player.ChooseMove(board, level, random, blink);
}

BoardPos ChooseMasterMove(const BoardGrid& board, double number,
                          const std::function<void()>& blink) {
  ComputerPlayer player;
  return player.ChooseMasterMove(board, number, blink);
}

ComputerPlayer::ComputerPlayer() = default;
ComputerPlayer::ComputerPlayer(double effort) : effort_(effort) {}
ComputerPlayer::~ComputerPlayer() = default;
ComputerPlayer::ComputerPlayer(ComputerPlayer&&) noexcept = default;
ComputerPlayer& ComputerPlayer::operator=(ComputerPlayer&&) noexcept = default;

BoardPos ComputerPlayer::ChooseMove(const BoardGrid& board, int level,
                                    const std::function<double()>& random,
                                    const std::function<void()>& blink) {
  const Cells cells = FlatCells(board);
  if (!HasEmptySlot(cells)) return kNoMove;
  if (level == kMasterLevel) return ChooseMasterMove(board, random(), blink);
  BoardPos move;
  if (FindClosingLine(cells, blink, move)) return move;
  if (DrawSafeLine(board, level, random, blink, move)) return move;
  return LeastLoss(board, blink);
}

BoardPos ComputerPlayer::ChooseMasterMove(const BoardGrid& board, double number,
                                          const std::function<void()>& blink) {
  // The number's 53 bits seed the master's own generator, so that its draws depend on
  // nothing but the number. A number outside 0 <= x < 1 from a faulty source is held to the
  // range, as elsewhere (NaN as 0).
  constexpr std::uint64_t kLast = (std::uint64_t{1} << 53) - 1;
  const double x = number > 0.0 ? std::min(number, 1.0) : 0.0;
  std::mt19937_64 gen(std::min(static_cast<std::uint64_t>(x * 0x1.0p53), kLast));
  const std::function<double()> random = [&gen] {
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  if (!master_) master_ = std::make_unique<master::Engine>(effort_);
  return master_->Move(board, random, blink);
}

}  // namespace stip
