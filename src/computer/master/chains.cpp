#include "computer/master/chains.h"

#include <algorithm>
#include <array>
#include <utility>

namespace stip::master {
namespace {

constexpr long kBlinkEvery = 1024;

int Across(int line, int box) {
  const auto& b = TheGeometry().boxes_of[line];
  return b[0] == box ? b[1] : b[0];
}

int OpenLineOf(const Position& p, int box, int not_line) {
  for (const int l : TheGeometry().lines_of[box]) {
    if (p.drawn[l] == 0 && l != not_line) return l;
  }
  return -1;
}

// A chain or loop of boxes with two sides drawn, in a position with no box to take.
struct Chain {
  bool loop = false;
  int boxes = 0;
  int a = -1;  // the junction box at each end, -1 for the field's edge
  int b = -1;
  int line = -1;  // a line to open it by: for a chain of two, the line between its boxes
  int start = -1;
};

// Follows the boxes with two sides from `box` out through `line`; returns the box where
// they end (-1 for the field's edge, `box` itself for a loop), counting the boxes passed
// into `boxes` and giving each line crossed to `visit`.
template <typename Visit>
int Walk(const Position& p, int box, int line, int& boxes, std::uint8_t* seen, const Visit& visit) {
  const int start = box;
  while (true) {
    visit(line);
    const int next = Across(line, box);
    if (next == start) return start;
    if (next == kNoBox) return -1;
    if (p.sides[next] != 2) return next;
    seen[next] = 1;
    ++boxes;
    line = OpenLineOf(p, next, line);
    box = next;
  }
}

// The chains and loops of `p`; returns how many were written to `out`.
int ChainsOf(const Position& p, Chain* out) {
  std::array<std::uint8_t, kBoxes> seen{};
  int n = 0;
  const auto none = [](int) {};
  for (int box = 0; box < kBoxes; ++box) {
    if (p.sides[box] != 2 || seen[box] != 0) continue;
    seen[box] = 1;
    const int l1 = OpenLineOf(p, box, -1);
    const int l2 = OpenLineOf(p, box, l1);
    Chain c;
    c.boxes = 1;
    c.start = box;
    c.line = l1;
    c.a = Walk(p, box, l1, c.boxes, seen.data(), none);
    if (c.a == box) {
      c.loop = true;
      c.a = -1;
    } else {
      c.b = Walk(p, box, l2, c.boxes, seen.data(), none);
      if (c.boxes == 2) {
        const int other = Across(l1, box);
        c.line = other != kNoBox && p.sides[other] == 2 ? l1 : l2;
      }
    }
    out[n++] = c;
  }
  return n;
}

}  // namespace

ChainSearch::ChainSearch(int table_bits, std::function<void()> blink, bool structures,
                         int structure_bits)
    : loony_(blink, structure_bits),
      table_(std::size_t{1} << table_bits),
      mask_((std::uint64_t{1} << table_bits) - 1),
      blink_(std::move(blink)),
      structures_(structures) {}

int ChainSearch::SafeCount(const Position& p) {
  int n = 0;
  for (int l = 0; l < kLineSlots; ++l) n += p.drawn[l] == 0 && p.Safe(l) ? 1 : 0;
  return n;
}

namespace {

// What taking box `a` (three sides drawn) leads to: its line, and whether taking it is a
// choice (the last two boxes of a chain, the last four of an opened loop), with the line
// that leaves them and the box with three sides at their far end (kNoBox: none).
struct Front {
  int take = -1;
  bool choice = false;
  int decline = -1;
  int mate = kNoBox;
  int run = 1;  // where there is no choice: the boxes from `a` on taken one after another
                // before the next one to look at (the last two, four, or the chain's end)
};

Front FrontOf(const Position& p, int a) {
  // Box a leads into the boxes with two sides that follow it (k of them)
  // and then to E: the field's edge, a junction, or a box with three sides (the chain was
  // opened at both ends). Taking a loses nothing unless a and the k boxes are the last two
  // of a chain (k = 1, E no box with three sides) or the last four of an opened loop (k = 2,
  // E with three sides); there the choice is to take, or to draw the line past a's neighbour
  // and leave the two (four) boxes to the other player.
  Front f;
  f.take = OpenLineOf(p, a, -1);
  const int b = Across(f.take, a);
  if (b == kNoBox || p.sides[b] != 2) return f;
  int k = 0;
  int box = b;
  int from = f.take;
  int e = kNoBox;
  while (true) {
    ++k;
    const int next_line = OpenLineOf(p, box, from);
    if (k == 1) f.decline = next_line;
    e = Across(next_line, box);
    if (e == kNoBox || p.sides[e] != 2) break;
    box = e;
    from = next_line;
  }
  const bool e_open = e != kNoBox && p.sides[e] == 3;
  f.choice = (k == 1 && !e_open) || (k == 2 && e_open);
  if (f.choice && e_open) f.mate = e;
  // Taken one by one, the boxes ahead count down to the choice (k = 1 or 2) or run out.
  if (!f.choice) f.run = e_open ? (k >= 3 ? k - 2 : 1) : k - 1;
  return f;
}

}  // namespace

int ChainSearch::CaptureMoves(const Position& p, std::uint8_t* out) const {
  if (p.three_sided == 0) return 0;
  std::array<std::uint64_t, 2> mates{};  // far ends of opened loops already seen
  Front first;
  int decisions = 0;
  for (std::size_t w = 0; w < 2; ++w) {
    for (std::uint64_t bits = p.three_mask[w]; bits != 0; bits &= bits - 1) {
      const int a = static_cast<int>(w * 64) + __builtin_ctzll(bits);
      if ((mates[w] >> (a & 63) & 1) != 0) continue;
      const Front f = FrontOf(p, a);
      if (!f.choice) {
        out[0] = static_cast<std::uint8_t>(f.take);
        return 1;
      }
      if (f.mate != kNoBox)
        mates[static_cast<std::size_t>(f.mate >> 6)] |= std::uint64_t{1} << (f.mate & 63);
      if (decisions++ == 0) first = f;
    }
  }
  if (decisions == 0) return 0;
  out[0] = static_cast<std::uint8_t>(first.take);
  if (decisions > 1) return 1;  // take this one; the last one left is declined if at all
  out[1] = static_cast<std::uint8_t>(first.decline);
  return 2;
}

int ChainSearch::Moves(const Position& p, int first, std::uint8_t* out) const {
  int n = CaptureMoves(p, out);
  if (n > 0) {
    if (n == 2 && first == out[1]) std::swap(out[0], out[1]);
    return n;
  }
  std::array<std::uint8_t, kLineSlots> used{};
  const auto add = [&](int l) {
    if (l < 0 || p.drawn[l] != 0 || used[l] != 0) return;
    used[l] = 1;
    out[n++] = static_cast<std::uint8_t>(l);
  };
  if (first >= 0 && first < kLineSlots) add(first);
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0 && p.Safe(l)) add(l);
  }
  // A chain is opened the same wherever it is opened (a chain of two in its middle, where
  // nothing can be declined): all its boxes go, to the other player or, past the last two,
  // to the opener, and each junction at its ends loses a side. So one line of each chain
  // and loop, and one of the chains alike: of the same length between the same ends. A
  // chain with both ends at one junction is the exception: its every line is tried.
  std::array<Chain, kBoxes> chains;
  const int n_chains = ChainsOf(p, chains.data());
  std::stable_sort(chains.begin(), chains.begin() + n_chains,
                   [](const Chain& x, const Chain& y) { return x.boxes < y.boxes; });
  std::array<std::uint32_t, kBoxes> kinds;
  int n_kinds = 0;
  for (int i = 0; i < n_chains; ++i) {
    const Chain& c = chains[static_cast<std::size_t>(i)];
    if (c.a >= 0 && c.a == c.b) {
      std::array<std::uint8_t, kBoxes> seen{};
      int boxes = 0;
      const int l1 = OpenLineOf(p, c.start, -1);
      Walk(p, c.start, l1, boxes, seen.data(), add);
      Walk(p, c.start, OpenLineOf(p, c.start, l1), boxes, seen.data(), add);
      continue;
    }
    const auto lo = static_cast<std::uint32_t>(std::min(c.a, c.b) + 1);
    const auto hi = static_cast<std::uint32_t>(std::max(c.a, c.b) + 1);
    const std::uint32_t kind =
        (c.loop ? 1u << 31 : 0u) | lo << 16 | hi << 8 | static_cast<std::uint32_t>(c.boxes);
    if (std::find(kinds.begin(), kinds.begin() + n_kinds, kind) != kinds.begin() + n_kinds)
      continue;
    kinds[static_cast<std::size_t>(n_kinds++)] = kind;
    add(c.line);
  }
  return n;
}

int ChainSearch::TakeForced(Position& p, std::uint8_t* drawn, int& count, std::uint8_t* choice,
                            int& n_choice) const {
  int taken = 0;
  std::uint8_t* m = choice;
  int hint = kNoBox;  // the box just given its third side, tried first
  n_choice = 0;
  while (p.undrawn > 0) {
    if (hint != kNoBox && p.sides[hint] == 3) {
      const Front f = FrontOf(p, hint);
      if (!f.choice) {
        // The boxes ahead of the hint in a row, each line leading to the next box.
        int box = hint;
        int line = f.take;
        for (int i = 0; i < f.run; ++i) {
          if (i > 0) line = OpenLineOf(p, box, -1);
          const int next = Across(line, box);
          taken += p.Draw(line);
          drawn[count++] = static_cast<std::uint8_t>(line);
          box = next;
        }
        hint = box;
        continue;
      }
    }
    if ((n_choice = CaptureMoves(p, m)) != 1) break;
    const auto& boxes = TheGeometry().boxes_of[m[0]];
    hint = boxes[0] != kNoBox && p.sides[boxes[0]] == 3 ? boxes[1] : boxes[0];
    taken += p.Draw(m[0]);
    drawn[count++] = m[0];
    n_choice = 0;
  }
  return taken;
}

std::optional<int> ChainSearch::SimpleValue(const Position& p) {
  for (int b = 0; b < kBoxes; ++b) {
    if (p.sides[b] != 2 && p.sides[b] != 4) return std::nullopt;
  }
  std::array<Chain, kBoxes> chains;
  const int n = ChainsOf(p, chains.data());
  std::vector<Piece> pieces;
  pieces.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    pieces.push_back(
        {chains[static_cast<std::size_t>(i)].loop, chains[static_cast<std::size_t>(i)].boxes});
  }
  return loony_.ExactValue(std::move(pieces));
}

int ChainSearch::Search(Position& p, int alpha, int beta) {
  std::array<std::uint8_t, kLineSlots> forced;
  int n_forced = 0;
  std::array<std::uint8_t, 2> choice;
  int n_choice = 0;
  const int gain = TakeForced(p, forced.data(), n_forced, choice.data(), n_choice);
  const int v = gain + Choose(p, alpha - gain, beta - gain, choice.data(), n_choice);
  for (int i = n_forced; i-- > 0;) p.Undraw(forced[static_cast<std::size_t>(i)]);
  return v;
}

int ChainSearch::Choose(Position& p, int alpha, int beta, const std::uint8_t* choice,
                        int n_choice) {
  if (p.undrawn == 0) return 0;
  if (++nodes_ > budget_) {
    out_of_budget_ = true;
    return 0;
  }
  if (nodes_ % kBlinkEvery == 0 && blink_) blink_();
  int tt_best = -1;
  int stored = 0;
  if (ProbeEntry(table_[p.hash & mask_], p, alpha, beta, tt_best, stored)) return stored;
  if (const std::optional<int> simple = SimpleValue(p)) return *simple;
  if (structures_ && n_choice == 0 && p.three_sided == 0 && SafeCount(p) == 0) {
    // A loony position: its chains and loops between junctions searched as a structure,
    // each structure searched counted as a position.
    const std::optional<int> v = loony_.StructureValue(
        LoonyValues::StructureOf(p, nullptr, nullptr, nullptr), std::max(1L, budget_ - nodes_));
    if (v) {
      nodes_ += loony_.LastNodes();
      return *v;
    }
    nodes_ = budget_ + 1;
    out_of_budget_ = true;
    return 0;
  }
  std::array<std::uint8_t, kLineSlots> moves;
  int n = n_choice;
  if (n == 2) {
    // Take or leave the last boxes, as TakeForced found them.
    moves[0] = choice[0];
    moves[1] = choice[1];
    if (tt_best == moves[1]) std::swap(moves[0], moves[1]);
  } else {
    n = Moves(p, tt_best, moves.data());
  }
  return SearchNode(
      p, moves.data(), n, alpha, beta, out_of_budget_,
      [this](Position& q, int a, int b) { return Search(q, a, b); }, table_[p.hash & mask_]);
}

ChainResult ChainSearch::Solve(const Position& start, long node_budget, int first) {
  ChainResult r;
  Position p = start;
  nodes_ = 0;
  budget_ = node_budget;
  out_of_budget_ = false;
  if (p.undrawn == 0) {
    r.complete = true;
    return r;
  }
  std::array<std::uint8_t, kLineSlots> moves;
  const Entry& e = table_[p.hash & mask_];
  if (first < 0 && e.Holds(p.hash)) first = e.best();
  const int n = Moves(p, first, moves.data());
  SearchRoot(
      p, moves.data(), n, out_of_budget_,
      [this](Position& q, int alpha, int beta) { return Search(q, alpha, beta); }, r);
  r.nodes = nodes_;
  return r;
}

}  // namespace stip::master
