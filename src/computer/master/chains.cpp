#include "computer/master/chains.h"

#include <algorithm>
#include <array>
#include <utility>

namespace stip::master {
namespace {

constexpr int kInfinity = 1000;
constexpr long kBlinkEvery = 4096;

enum Bound : std::uint8_t { kEmpty = 0, kExact = 1, kLower = 2, kUpper = 3 };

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

}  // namespace

ChainSearch::ChainSearch(int table_bits, std::function<void()> blink)
    : table_(std::size_t{1} << table_bits),
      mask_((std::uint64_t{1} << table_bits) - 1),
      blink_(std::move(blink)) {}

int ChainSearch::SafeCount(const Position& p) {
  int n = 0;
  for (int l = 0; l < kLineSlots; ++l) n += p.drawn[l] == 0 && p.Safe(l) ? 1 : 0;
  return n;
}

int ChainSearch::CaptureMoves(const Position& p, std::uint8_t* out) const {
  // A box with three sides, A, leads into the boxes with two sides that follow it (k of
  // them, counted up to 3) and then to E: the field's edge, a junction, or a box with three
  // sides (the chain was opened at both ends). Taking A loses nothing unless A and the k
  // boxes are the last two of a chain (k = 1, E no box with three sides) or the last four of
  // an opened loop (k = 2, E with three sides); there the choice is to take, or to draw the
  // line past A's neighbour and leave the two (four) boxes to the other player.
  struct Decision {
    int take = -1;
    int decline = -1;
  };
  std::array<std::uint8_t, kBoxes> mate{};
  Decision first;
  int decisions = 0;
  for (int a = 0; a < kBoxes; ++a) {
    if (p.sides[a] != 3 || mate[a] != 0) continue;
    const int l = OpenLineOf(p, a, -1);
    const int b = Across(l, a);
    if (b == kNoBox || p.sides[b] != 2) {
      out[0] = static_cast<std::uint8_t>(l);
      return 1;
    }
    int k = 0;
    int box = b;
    int from = l;
    int past_b = -1;
    int e = kNoBox;
    while (true) {
      ++k;
      const int next_line = OpenLineOf(p, box, from);
      if (k == 1) past_b = next_line;
      e = Across(next_line, box);
      if (e == kNoBox || p.sides[e] != 2 || k == 3) break;
      box = e;
      from = next_line;
    }
    const bool e_open = e != kNoBox && p.sides[e] == 3;
    const bool choice = (k == 1 && !e_open) || (k == 2 && e_open);
    if (!choice) {
      out[0] = static_cast<std::uint8_t>(l);
      return 1;
    }
    if (e_open) mate[e] = 1;
    if (decisions++ == 0) first = {l, past_b};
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
  std::vector<Component> components = Components(p, true);
  std::stable_sort(components.begin(), components.end(),
                   [](const Component& x, const Component& y) { return x.boxes < y.boxes; });
  // Chains and loops apart from the rest: one of each kind and size.
  std::array<std::array<std::uint8_t, kBoxes + 1>, 2> kind_seen{};
  for (const Component& c : components) {
    if (c.lines.empty()) continue;
    if (c.loop || c.isolated) {
      std::uint8_t& seen = kind_seen[c.loop ? 1 : 0][static_cast<std::size_t>(c.boxes)];
      if (seen != 0) continue;
      seen = 1;
      add(!c.loop && c.boxes == 2 && c.lines.size() >= 3 ? c.lines[1] : c.lines[0]);
      continue;
    }
    for (const int l : c.lines) add(l);
  }
  return n;
}

int ChainSearch::Search(Position& p, int alpha, int beta) {
  if (p.undrawn == 0) return 0;
  if (++nodes_ > budget_) {
    out_of_budget_ = true;
    return 0;
  }
  if (nodes_ % kBlinkEvery == 0 && blink_) blink_();
  Entry& e = table_[p.hash & mask_];
  int tt_best = -1;
  if (e.key == p.hash && e.bound != kEmpty) {
    tt_best = e.best;
    if (e.bound == kExact) return e.value;
    if (e.bound == kLower && e.value >= beta) return e.value;
    if (e.bound == kUpper && e.value <= alpha) return e.value;
  }
  std::array<std::uint8_t, kLineSlots> moves;
  const int n = Moves(p, tt_best, moves.data());
  const int alpha0 = alpha;
  int best = -kInfinity;
  int best_line = moves[0];
  for (int i = 0; i < n; ++i) {
    const int l = moves[i];
    const int closed = p.Draw(l);
    const int v =
        closed > 0 ? closed + Search(p, alpha - closed, beta - closed) : -Search(p, -beta, -alpha);
    p.Undraw(l);
    if (out_of_budget_) return 0;
    if (v > best) {
      best = v;
      best_line = l;
    }
    alpha = std::max(alpha, v);
    if (alpha >= beta) break;
  }
  Entry& slot = table_[p.hash & mask_];
  slot.key = p.hash;
  slot.value = static_cast<std::int8_t>(best);
  slot.best = static_cast<std::uint8_t>(best_line);
  slot.bound = best <= alpha0 ? kUpper : best >= beta ? kLower : kExact;
  return best;
}

ChainResult ChainSearch::Solve(const Position& start, long node_budget) {
  ChainResult r;
  Position p = start;
  nodes_ = 0;
  budget_ = node_budget;
  out_of_budget_ = false;
  if (p.undrawn == 0) {
    r.complete = true;
    return r;
  }
  // The root's own loop keeps its best line, which a table entry could lose to another.
  std::array<std::uint8_t, kLineSlots> moves;
  const Entry& e = table_[p.hash & mask_];
  const int n = Moves(p, e.key == p.hash && e.bound != kEmpty ? e.best : -1, moves.data());
  int alpha = -kInfinity;
  for (int i = 0; i < n && !out_of_budget_; ++i) {
    const int l = moves[i];
    const int closed = p.Draw(l);
    const int v = closed > 0 ? closed + Search(p, alpha - closed, kInfinity - closed)
                             : -Search(p, -kInfinity, -alpha);
    p.Undraw(l);
    if (!out_of_budget_ && v > alpha) {
      alpha = v;
      r.line = l;
    }
  }
  r.value = alpha;
  r.nodes = nodes_;
  r.complete = !out_of_budget_;
  return r;
}

}  // namespace stip::master
