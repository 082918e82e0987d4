#include "computer/master/loony.h"

#include <algorithm>
#include <array>

namespace stip::master {
namespace {

bool Before(const Piece& a, const Piece& b) {
  return a.loop != b.loop ? a.loop < b.loop : a.boxes < b.boxes;
}

// What the other player makes of a piece just opened, before the rest: take all of it and
// open the next piece (rest_value is then the taker's), or (a chain of three or more, a
// loop) take all but two or four and leave the opener to open the next one.
int AnswerValue(const Piece& piece, int rest_value) {
  const int n = piece.boxes;
  const int take_all = n + rest_value;
  if (piece.loop) return std::max(take_all, n - 8 - rest_value);
  if (n >= 3) return std::max(take_all, n - 4 - rest_value);
  return take_all;  // one box, or two opened in the middle
}

}  // namespace

int LoonyValues::Solve(const std::vector<Piece>& sorted) {
  if (sorted.empty()) return 0;
  std::string key;
  key.reserve(sorted.size());
  for (const Piece& p : sorted) key.push_back(static_cast<char>(p.boxes * 2 + (p.loop ? 1 : 0)));
  if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
  int best = -1000;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0 && sorted[i].loop == sorted[i - 1].loop && sorted[i].boxes == sorted[i - 1].boxes)
      continue;
    std::vector<Piece> rest = sorted;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    best = std::max(best, -AnswerValue(sorted[i], Solve(rest)));
  }
  memo_.emplace(std::move(key), best);
  return best;
}

int LoonyValues::Value(std::vector<Piece> pieces) {
  std::sort(pieces.begin(), pieces.end(), Before);
  if (pieces.size() <= kExactPieces) return Solve(pieces);
  return OrderedValue(pieces);
}

int LoonyValues::ExactValue(std::vector<Piece> pieces) {
  std::sort(pieces.begin(), pieces.end(), Before);
  return Solve(pieces);
}

int LoonyValues::OrderedValue(std::vector<Piece> pieces) {
  // Short chains first, then loops, then the long chains, each kind smallest first.
  const auto rank = [](const Piece& p) { return p.loop ? 1 : p.boxes <= 2 ? 0 : 2; };
  std::stable_sort(pieces.begin(), pieces.end(),
                   [&](const Piece& a, const Piece& b) { return rank(a) < rank(b); });
  int v = 0;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) v = -AnswerValue(*it, v);
  return v;
}

int LoonyValues::OpeningValue(const std::vector<Piece>& pieces, std::size_t i) {
  std::vector<Piece> rest = pieces;
  rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
  return -AnswerValue(pieces[i], Value(std::move(rest)));
}

std::vector<Piece> LoonyValues::PiecesOf(const Position& p, std::vector<Component>* components) {
  const Geometry& g = TheGeometry();
  std::vector<Component> found = Components(p, components != nullptr);
  std::vector<Piece> pieces;
  for (const Component& c : found) pieces.push_back({c.loop, c.boxes});
  // Each junction box joins the longest chain that ends at it.
  std::array<int, kBoxes> longest;
  longest.fill(-1);
  for (std::size_t i = 0; i < found.size(); ++i) {
    const Component& c = found[i];
    if (c.loop || c.first_line < 0) continue;
    for (const int end : {c.first_line, c.last_line}) {
      for (const int b : g.boxes_of[end]) {
        if (b == kNoBox || p.sides[b] >= 2) continue;
        int& l = longest[static_cast<std::size_t>(b)];
        if (l < 0 || c.boxes > found[static_cast<std::size_t>(l)].boxes) l = static_cast<int>(i);
      }
    }
  }
  for (int b = 0; b < kBoxes; ++b) {
    if (p.sides[b] >= 2) continue;
    const int l = longest[static_cast<std::size_t>(b)];
    if (l >= 0) {
      ++pieces[static_cast<std::size_t>(l)].boxes;
    } else {
      pieces.push_back({false, 1});
    }
  }
  if (components != nullptr) *components = std::move(found);
  return pieces;
}

int LoonyValues::PositionValue(const Position& p, long budget) {
  const std::optional<int> v = StructureValue(StructureOf(p, nullptr, nullptr, nullptr), budget);
  return v ? *v : Value(PiecesOf(p));
}

Structure LoonyValues::StructureOf(const Position& p, std::vector<Component>* components,
                                   std::vector<int>* edge_of, std::vector<int>* loop_of) {
  const Geometry& g = TheGeometry();
  Structure s;
  for (int b = 0; b < kBoxes; ++b) {
    if (p.sides[b] >= 2) continue;
    if (s.degree.full()) s.too_big = true;
    if (!s.too_big) s.degree.push_back({b, 4 - p.sides[b]});
  }
  std::vector<Component> found = Components(p, components != nullptr);
  // The end of a chain at its outer line: the junction or -1.
  const auto end_of = [&](int line) {
    for (const int b : g.boxes_of[line]) {
      if (b != kNoBox && p.sides[b] < 2) return b;
    }
    return -1;
  };
  for (std::size_t i = 0; i < found.size(); ++i) {
    const Component& c = found[i];
    if (c.loop) {
      if (s.loops.full()) s.too_big = true;
      if (!s.too_big) s.loops.push_back(c.boxes);
      if (loop_of != nullptr) loop_of->push_back(static_cast<int>(i));
    } else {
      if (s.edges.full()) s.too_big = true;
      if (!s.too_big) s.edges.push_back({end_of(c.first_line), end_of(c.last_line), c.boxes});
      if (edge_of != nullptr) edge_of->push_back(static_cast<int>(i));
    }
  }
  if (components != nullptr) *components = std::move(found);
  return s;
}

Structure LoonyValues::Without(const Structure& s, std::size_t i, bool loop, int& taken) {
  Structure t = s;
  if (loop) {
    taken = t.loops[i];
    t.loops.erase(t.loops.begin() + i);
    return t;
  }
  const Structure::Edge e = t.edges[i];
  taken = e.boxes;
  t.edges.erase(t.edges.begin() + i);
  // The junctions that lost a side, in turn; a junction taken adds the far end of its chain.
  SmallVector<int, 64> touched;
  const auto lose_side = [&](int j) {
    if (j < 0 || touched.full()) return;
    --t.DegreeOf(j);
    touched.push_back(j);
  };
  lose_side(e.a);
  lose_side(e.b);
  for (std::size_t k = 0; k < touched.size(); ++k) {
    const int j = touched[k];
    int& d = t.DegreeOf(j);
    if (d > 2 || d <= 0) continue;
    // The junction's remaining chains, by index, an edge twice when both its ends are here.
    SmallVector<std::size_t, 4> at;
    for (std::size_t m = 0; m < t.edges.size(); ++m) {
      if (t.edges[m].a == j && !at.full()) at.push_back(m);
      if (t.edges[m].b == j && !at.full()) at.push_back(m);
    }
    const int left = d;
    d = 0;
    if (at.size() == 2 && at[0] == at[1]) {
      // Its two sides lead into one chain: junction and chain make a loop.
      if (!t.loops.full()) t.loops.push_back(t.edges[at[0]].boxes + 1);
      t.edges.erase(t.edges.begin() + at[0]);
    } else if (at.size() == 2) {
      // Two sides left: the junction joins its two chains into one.
      Structure::Edge& x = t.edges[at[0]];
      const Structure::Edge y = t.edges[at[1]];
      const int x_far = x.a == j ? x.b : x.a;
      const int y_far = y.a == j ? y.b : y.a;
      x = {x_far, y_far, x.boxes + y.boxes + 1};
      t.edges.erase(t.edges.begin() + at[1]);
    } else if (at.size() == 1 && left == 1) {
      // One side left (both ends of the chain taken were here): the junction has three
      // sides drawn, so the taker goes on through it and takes the chain beyond as well.
      const Structure::Edge x = t.edges[at[0]];
      taken += 1 + x.boxes;
      t.edges.erase(t.edges.begin() + at[0]);
      lose_side(x.a == j ? x.b : x.a);
    } else if (at.size() == 1) {
      // Two sides left, one of them on the field's edge: the chain grows by one.
      Structure::Edge& x = t.edges[at[0]];
      if (x.a == j) x.a = -1;
      if (x.b == j) x.b = -1;
      ++x.boxes;
    } else if (left == 1) {
      taken += 1;  // its last side on the field's edge: taken with the chain
    }
  }
  return t;
}

namespace {

// An edge packed in a number: its ends (lower first, each + 1) and its boxes.
std::uint32_t Packed(const Structure::Edge& e) {
  const auto lo = static_cast<std::uint32_t>(std::min(e.a, e.b) + 1);
  const auto hi = static_cast<std::uint32_t>(std::max(e.a, e.b) + 1);
  return lo << 16 | hi << 8 | static_cast<std::uint32_t>(e.boxes);
}

}  // namespace

LoonyValues::CandidateList LoonyValues::Candidates(const Structure& s) {
  // Of the chains with both ends on the field's edge only the shortest of one box, of two
  // and of more (the longer ones are opened no sooner), and the shortest loop. Every chain
  // at a junction is a candidate, one of chains alike: which to open first depends on what
  // taking it joins.
  CandidateList out;
  SmallVector<std::uint8_t, 60> order;
  for (std::size_t i = 0; i < s.edges.size(); ++i) {
    // Shortest first, in the order found among equals.
    std::size_t at = order.size();
    order.push_back(static_cast<std::uint8_t>(i));
    while (at > 0 && s.edges[order[at - 1]].boxes > s.edges[i].boxes) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = static_cast<std::uint8_t>(i);
  }
  bool ground_kind[3] = {false, false, false};
  SmallVector<std::uint32_t, 60> kinds;
  for (const std::uint8_t i : order) {
    const Structure::Edge& e = s.edges[i];
    if (e.a < 0 && e.b < 0) {
      const int kind = std::min(e.boxes, 3) - 1;
      if (ground_kind[kind]) continue;
      ground_kind[kind] = true;
      out.push_back({false, i});
      continue;
    }
    // Chains alike (the same length between the same ends) are opened alike.
    const std::uint32_t kind = Packed(e);
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
    kinds.push_back(kind);
    out.push_back({false, i});
  }
  if (!s.loops.empty()) {
    out.push_back({true, static_cast<std::size_t>(std::min_element(s.loops.begin(), s.loops.end()) -
                                                  s.loops.begin())});
  }
  return out;
}

namespace {

// The key of a structure: its edges and loops, each packed in a number and mixed, summed
// so that their order does not matter. Each number is offset before it is mixed: the mixer
// maps twice a number to twice its image for many numbers (its products commute with
// doubling, its shifts do unless one of a few bits is set), so that unoffset, two equal parts
// of one structure summed to the key of a part of twice their number in another (two chains
// of nine and a loop of four, and a chain of nineteen and the same loop: 1301 of 171211
// packed edges and loops were such doubles, none once offset).
std::uint64_t KeyOf(const Structure& s) {
  const auto mix = [](std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  };
  std::uint64_t key = 0;
  for (const Structure::Edge& e : s.edges) key += mix(Packed(e) + 1);
  for (const int l : s.loops) key += mix(0xFF000000ull | static_cast<std::uint64_t>(l));
  return key;
}

constexpr int kInfinity = 1000;

}  // namespace

int LoonyValues::SolveStructure(const Structure& s, int alpha, int beta) {
  if (s.edges.empty() && s.loops.empty()) return 0;
  if (++structure_nodes_ > structure_budget_) {
    structure_out_ = true;
    return 0;
  }
  if (structure_nodes_ % 4096 == 0 && blink_) blink_();
  const std::uint64_t key = KeyOf(s);
  // What is known of this structure's value: lo <= value <= hi.
  int lo = -kInfinity;
  int hi = kInfinity;
  const auto check = static_cast<std::uint32_t>(key >> 32);
  StructureEntry& entry = structures_[key & (structures_.size() - 1)];
  if (entry.check == check && entry.lo <= entry.hi) {
    lo = entry.lo;
    hi = entry.hi;
    if (lo == hi || lo >= beta) return lo;
    if (hi <= alpha) return hi;
  }
  const int alpha0 = std::max(alpha, lo);
  alpha = alpha0;
  beta = std::min(beta, hi);
  int best = -kInfinity;
  for (const auto& [loop, i] : Candidates(s)) {
    int n = 0;
    const Structure rest = Without(s, i, loop, n);
    // Opening the piece gives -n - r when the other player takes it all (r: the value of
    // the rest for the taker, who opens next), and c - n + r when the other player keeps
    // control by leaving the last two boxes (four of a loop): c is 4 (8), and only chains
    // of three or more and loops can be declined. The opener gets the smaller of the two.
    const int c = loop ? 8 : n >= 3 ? 4 : 0;
    int v = 0;
    if (c == 0) {
      v = -n - SolveStructure(rest, -beta - n, -alpha - n);
    } else {
      // v > alpha only where alpha + n - c < r < -alpha - n; v is at most c / 2 - n.
      const int r_lo = alpha + n - c;
      const int r_hi = -alpha - n;
      if (r_lo + 1 >= r_hi) {
        best = std::max(best, c / 2 - n);
        continue;
      }
      const int r = SolveStructure(rest, r_lo, r_hi);
      // A bound on r outside the window bounds v from above, at or below alpha.
      if (r <= r_lo) {
        v = c - n + r;
      } else if (r >= r_hi) {
        v = -n - r;
      } else {
        v = std::min(-n - r, c - n + r);
      }
    }
    if (structure_out_) return 0;
    best = std::max(best, v);
    alpha = std::max(alpha, v);
    if (alpha >= beta) break;
  }
  if (best <= alpha0) {
    hi = std::min(hi, best);
  } else if (best >= beta) {
    lo = std::max(lo, best);
  } else {
    lo = hi = best;
  }
  // The entry again: the searches below may have replaced it.
  StructureEntry& slot = structures_[key & (structures_.size() - 1)];
  slot = {check, static_cast<std::int16_t>(lo), static_cast<std::int16_t>(hi)};
  return best;
}

std::optional<int> LoonyValues::StructureValue(const Structure& s, long budget) {
  if (s.too_big) return std::nullopt;
  structure_nodes_ = 0;
  structure_budget_ = budget;
  structure_out_ = false;
  const int v = SolveStructure(s, -kInfinity, kInfinity);
  if (structure_out_) return std::nullopt;
  return v;
}

std::optional<int> LoonyValues::OpeningValue(const Structure& s, std::size_t i, bool loop,
                                             long budget) {
  if (s.too_big) return std::nullopt;
  int taken = 0;
  const std::optional<int> rest = StructureValue(Without(s, i, loop, taken), budget);
  if (!rest) return std::nullopt;
  return -AnswerValue(Piece{loop, taken}, *rest);
}

int LoonyValues::QuickValue(const Position& p) { return OrderedValue(PiecesOf(p)); }

}  // namespace stip::master
