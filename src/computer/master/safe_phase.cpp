#include "computer/master/safe_phase.h"

#include <algorithm>
#include <optional>

namespace stip::master {

std::vector<Sacrifice> Sacrifices(const Position& p) {
  // Every one: chains of the same size differ in what their ends touch, and the wrong
  // gift of the right size can hand over control. Found box by box, without walking the
  // long chains: a box with two sides drawn whose neighbours through its open sides are no
  // such boxes is a chain of one; with one such neighbour that has no other, of two.
  const Geometry& g = TheGeometry();
  std::vector<Sacrifice> out;
  const auto open_lines = [&](int b, int& l1, int& l2) {
    l1 = l2 = -1;
    for (const int l : g.lines_of[b]) {
      if (p.drawn[l] != 0) continue;
      (l1 < 0 ? l1 : l2) = l;
    }
  };
  const auto across = [&](int l, int b) {
    return g.boxes_of[l][0] == b ? g.boxes_of[l][1] : g.boxes_of[l][0];
  };
  const auto in_chain = [&](int b) { return b != kNoBox && p.sides[b] == 2; };
  for (int b = 0; b < kBoxes; ++b) {
    if (p.sides[b] != 2) continue;
    int l1 = -1, l2 = -1;
    open_lines(b, l1, l2);
    const int n1 = across(l1, b);
    const int n2 = across(l2, b);
    const bool c1 = in_chain(n1), c2 = in_chain(n2);
    Sacrifice s;
    if (!c1 && !c2) {
      s.boxes = 1;
      s.play = l2;
      s.lines = {l1, l2, -1};
      s.line_count = 2;
    } else if (c1 != c2) {
      const int n = c1 ? n1 : n2;
      const int middle = c1 ? l1 : l2;
      const int outer = c1 ? l2 : l1;
      if (n < b) continue;  // found from its other box
      int m1 = -1, m2 = -1;
      open_lines(n, m1, m2);
      const int far_line = m1 == middle ? m2 : m1;
      if (in_chain(across(far_line, n))) continue;  // three boxes or more
      s.boxes = 2;
      s.play = middle;
      s.lines = {outer, middle, far_line};
      s.line_count = 3;
    } else {
      continue;
    }
    out.push_back(s);
  }
  return out;
}

std::vector<int> SafeLinesOf(const Position& p) {
  std::vector<int> out;
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0 && p.Safe(l)) out.push_back(l);
  }
  return out;
}

SafePhaseSearch::SafePhaseSearch(ChainSearch& chains, const std::function<void()>& blink,
                                 int table_bits)
    : chains_(chains),
      loony_(chains.Loony()),
      blink_(blink),
      table_(std::size_t{1} << table_bits) {}

void SafePhaseSearch::Clear() { std::fill(table_.begin(), table_.end(), Entry{}); }

int SafePhaseSearch::Search(Position& p, const std::vector<int>& order, const SafeBudgets& b,
                            int& best_line, int* depth_reached) {
  budgets_ = b;
  nodes_ = 0;
  leaf_pool_ = b.leaf_pool;
  chain_pool_ = b.chain_pool;
  const std::vector<int> safe = SafeLinesOf(p);
  std::vector<int> root = order;
  int value = 0;
  const int deepest = std::min(static_cast<int>(safe.size()), b.max_depth);
  for (int depth = 1; depth <= deepest; ++depth) {
    out_of_budget_ = false;
    hit_horizon_ = false;
    int alpha = -1000;
    int line = -1;
    for (const int l : root) {
      p.Draw(l);
      const int v = -Safe(p, safe, depth - 1, -1000, -alpha);
      p.Undraw(l);
      if (out_of_budget_) break;
      if (v > alpha) {
        alpha = v;
        line = l;
      }
    }
    // A short chain given away, to change who must open the first long one.
    for (const Sacrifice& s : Sacrifices(p)) {
      if (out_of_budget_) break;
      const int v =
          -s.boxes - SacrificedValue(p, s, safe, depth - 1, -1000 - s.boxes, -alpha - s.boxes);
      if (!out_of_budget_ && v > alpha) {
        alpha = v;
        line = s.play;
      }
    }
    if (out_of_budget_ && depth > 1) break;
    if (line >= 0) {
      best_line = line;
      value = alpha;
      if (depth_reached != nullptr) *depth_reached = depth;
      // The best line first in the next, deeper search.
      const auto at = std::find(root.begin(), root.end(), line);
      if (at != root.end()) std::iter_swap(root.begin(), at);
    }
    if (out_of_budget_ || !hit_horizon_) break;
  }
  return value;
}

// `parent_safe`: the safe lines of the position before the last line; the safe lines now
// are among them, since a drawn line makes no line safe.
int SafePhaseSearch::Safe(Position& p, const std::vector<int>& parent_safe, int depth, int alpha,
                          int beta) {
  if (++nodes_ % 256 == 0 && blink_) blink_();
  if (nodes_ > budgets_.nodes) out_of_budget_ = true;
  if (out_of_budget_) return 0;
  Entry& e = table_[p.hash & (table_.size() - 1)];
  if (e.key == p.hash && e.depth >= depth) {
    if (e.bound == 1) return e.value;
    if (e.bound == 2 && e.value >= beta) return e.value;
    if (e.bound == 3 && e.value <= alpha) return e.value;
  }
  std::vector<int> moves;
  moves.reserve(parent_safe.size());
  for (const int l : parent_safe) {
    if (p.drawn[l] == 0 && p.Safe(l)) moves.push_back(l);
  }
  const int n = static_cast<int>(moves.size());
  if (e.key == p.hash && e.best != 255) {
    const auto at = std::find(moves.begin(), moves.end(), e.best);
    if (at != moves.end()) std::iter_swap(moves.begin(), at);
  }
  if (n == 0) return Store(e, p.hash, 99, EndOfSafePhase(p), 1);
  if (depth == 0) {
    hit_horizon_ = true;
    return Store(e, p.hash, 0, PlayOut(p, moves, false), 1);
  }
  const int alpha0 = alpha;
  int best = -1000;
  int best_line = moves[0];
  for (int i = 0; i < n; ++i) {
    p.Draw(moves[i]);
    const int v = -Safe(p, moves, depth - 1, -beta, -alpha);
    p.Undraw(moves[i]);
    if (out_of_budget_) return 0;
    if (v > best) best_line = moves[i];
    best = std::max(best, v);
    alpha = std::max(alpha, v);
    if (alpha >= beta) break;
  }
  // A short chain given away: the other player, having taken it, must move next.
  if (alpha < beta) {
    for (const Sacrifice& s : Sacrifices(p)) {
      const int v =
          -s.boxes - SacrificedValue(p, s, moves, depth - 1, -beta - s.boxes, -alpha - s.boxes);
      if (out_of_budget_) return 0;
      best = std::max(best, v);
      alpha = std::max(alpha, v);
      if (alpha >= beta) break;
    }
  }
  Entry& slot = table_[p.hash & (table_.size() - 1)];
  Store(slot, p.hash, depth, best, best <= alpha0 ? 3 : best >= beta ? 2 : 1);
  slot.best = static_cast<std::uint8_t>(best_line);
  return best;
}

// The value for the other player, to move after taking the sacrificed boxes.
int SafePhaseSearch::SacrificedValue(Position& p, const Sacrifice& s, const std::vector<int>& safe,
                                     int depth, int alpha, int beta) {
  for (int i = 0; i < s.line_count; ++i) p.Draw(s.lines[static_cast<std::size_t>(i)]);
  const int v = Safe(p, safe, depth, alpha, beta);
  for (int i = 0; i < s.line_count; ++i) p.Undraw(s.lines[static_cast<std::size_t>(i)]);
  return v;
}

// The loony endgame at an end of the safe phase: the chain search on a small budget (it
// solves the ends close to the end of the game), else its structure searched from a pool
// shared by all the ends that one search reaches (they share most of their parts).
int SafePhaseSearch::EndOfSafePhase(const Position& p) {
  const long chain_budget = std::min(budgets_.leaf_chain, chain_pool_);
  if (chain_budget > 0) {
    const ChainResult r = chains_.Solve(p, chain_budget);
    chain_pool_ -= r.nodes;
    if (r.complete) return r.value;
  }
  const long budget = std::min(budgets_.leaf, leaf_pool_);
  if (budget > 0) {
    const std::optional<int> v =
        loony_.StructureValue(LoonyValues::StructureOf(p, nullptr, nullptr, nullptr), budget);
    leaf_pool_ -= loony_.LastNodes();
    if (v) return *v;
  }
  return LoonyValues::QuickValue(p);
}

int SafePhaseSearch::Store(Entry& e, std::uint64_t key, int depth, int value, int bound) {
  e.key = key;
  e.depth = static_cast<std::int8_t>(depth);
  e.value = static_cast<std::int16_t>(value);
  e.bound = static_cast<std::uint8_t>(bound);
  return value;
}

// The rest of the safe phase played out in the order given, then the loony endgame's value,
// for the player to move now.
int SafePhaseSearch::PlayOut(const Position& p, const std::vector<int>& safe, bool quick) {
  Position copy = p;
  int played = 0;
  for (const int l : safe) {
    if (copy.Safe(l)) {
      copy.Draw(l);
      ++played;
    }
  }
  const int v = quick ? LoonyValues::QuickValue(copy) : EndOfSafePhase(copy);
  return played % 2 == 0 ? v : -v;
}

}  // namespace stip::master
