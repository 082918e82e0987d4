/*
 * Finds an endgame's best line by full search. Solve fills the open lists, resets the counters and
 * copies the position; SearchRoot and SearchNode then draw and undraw lines on that copy, calling
 * back into Search for each position reached. The table outlives a Solve, so later calls reuse its
 * entries.
 */
#include "computer/master/solver.h"

#include <algorithm>
#include <utility>

namespace stip::master {
namespace {

// Counted afresh in each Solve: the callback comes at positions 4096, 8192 and so on, never in a
// shorter search.
constexpr long kBlinkEvery = 4096;

}  // namespace

Solver::Solver(int table_bits, std::function<void()> blink)
    : table_(std::size_t{1} << table_bits),
      mask_((std::uint64_t{1} << table_bits) - 1),
      blink_(std::move(blink)) {}

int Solver::Moves(const Position& p, int tt_best, std::uint8_t* out) const {
  const Geometry& g = TheGeometry();
  int n = 0;
  // A box with three sides whose fourth side touches no box with exactly two sides: taking
  // it creates nothing to take and nothing to decline, so it is as good as any line.
  for (const int b : open_boxes_) {
    if (p.sides[b] != 3) continue;
    for (const int l : g.lines_of[b]) {
      if (p.drawn[l] != 0) continue;
      const int other = g.boxes_of[l][0] == b ? g.boxes_of[l][1] : g.boxes_of[l][0];
      if (other == kNoBox || p.sides[other] != 2) {
        out[0] = static_cast<std::uint8_t>(l);
        return 1;
      }
    }
  }
  std::array<std::uint8_t, kLineSlots> rest;
  int n_rest = 0;
  std::array<std::uint8_t, kLineSlots> unsafe;
  int n_unsafe = 0;
  // Matching check bits do not prove the same position, so a stored line is tried only if undrawn
  // here.
  if (tt_best >= 0 && tt_best < kLineSlots && p.drawn[tt_best] == 0) {
    out[n++] = static_cast<std::uint8_t>(tt_best);
  }
  for (const int l : open_lines_) {
    if (p.drawn[l] != 0 || l == tt_best) continue;
    if (p.Closes(l)) {
      out[n++] = static_cast<std::uint8_t>(l);
    } else if (p.Safe(l)) {
      rest[n_rest++] = static_cast<std::uint8_t>(l);
    } else {
      unsafe[n_unsafe++] = static_cast<std::uint8_t>(l);
    }
  }
  for (int i = 0; i < n_rest; ++i) out[n++] = rest[i];
  for (int i = 0; i < n_unsafe; ++i) out[n++] = unsafe[i];
  return n;
}

int Solver::Search(Position& p, int alpha, int beta) {
  if (p.undrawn == 0) return 0;
  // With a budget of 1000 the 1001st position sets the flag; its 0 is no value, and SearchNode and
  // SearchRoot discard it.
  if (++nodes_ > budget_) {
    out_of_budget_ = true;
    return 0;
  }
  if (nodes_ % kBlinkEvery == 0 && blink_) blink_();
  int tt_best = -1;
  int stored = 0;
  if (ProbeEntry(table_[p.hash & mask_], p, alpha, beta, tt_best, stored)) return stored;
  std::array<std::uint8_t, kLineSlots> moves;
  const int n = Moves(p, tt_best, moves.data());
  // Deeper positions may overwrite this slot meanwhile; the result is stored last, after the lines
  // tried are undrawn.
  return SearchNode(
      p, moves.data(), n, alpha, beta, out_of_budget_,
      [this](Position& q, int a, int b) { return Search(q, a, b); }, table_[p.hash & mask_]);
}

// The lists stay valid for a whole search, which only adds lines to this position; Moves skips
// those drawn since.
void Solver::Prepare(const Position& p) {
  open_lines_.clear();
  open_boxes_.clear();
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0) open_lines_.push_back(static_cast<std::uint8_t>(l));
  }
  for (int b = 0; b < kBoxes; ++b) {
    if (p.sides[b] < 4) open_boxes_.push_back(static_cast<std::uint8_t>(b));
  }
}

SolveResult Solver::Solve(const Position& start, long node_budget) {
  SolveResult r;
  Position p = start;
  Prepare(p);
  nodes_ = 0;
  budget_ = node_budget;
  out_of_budget_ = false;
  // With no lines SearchRoot would report -1000, so a finished position leaves here with value 0
  // and line -1.
  if (p.undrawn == 0) {
    r.complete = true;
    return r;
  }
  std::array<std::uint8_t, kLineSlots> moves;
  const Entry& e = table_[p.hash & mask_];
  const int n = Moves(p, e.Holds(p.hash) ? e.best() : -1, moves.data());
  SearchRoot(
      p, moves.data(), n, out_of_budget_,
      [this](Position& q, int alpha, int beta) { return Search(q, alpha, beta); }, r);
  r.nodes = nodes_;
  return r;
}

}  // namespace stip::master
