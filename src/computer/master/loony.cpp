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

Structure LoonyValues::Without(const Structure& s, std::size_t i, bool loop) {
  Structure t = s;
  if (loop) {
    t.loops.erase(t.loops.begin() + i);
    return t;
  }
  const Structure::Edge e = t.edges[i];
  t.edges.erase(t.edges.begin() + i);
  std::vector<int> touched;
  for (const int j : {e.a, e.b}) {
    if (j < 0) continue;
    --t.DegreeOf(j);
    touched.push_back(j);
  }
  for (const int j : touched) {
    int& d = t.DegreeOf(j);
    if (d > 2 || d <= 0) continue;
    // The junction's remaining chains, by index, an edge twice when both its ends are here.
    SmallVector<std::size_t, 4> at;
    for (std::size_t k = 0; k < t.edges.size(); ++k) {
      if (t.edges[k].a == j && !at.full()) at.push_back(k);
      if (t.edges[k].b == j && !at.full()) at.push_back(k);
    }
    d = 0;
    if (at.size() == 2 && at[0] == at[1]) {
      if (!t.loops.full()) t.loops.push_back(t.edges[at[0]].boxes + 1);
      t.edges.erase(t.edges.begin() + at[0]);
    } else if (at.size() == 2) {
      Structure::Edge& x = t.edges[at[0]];
      const Structure::Edge y = t.edges[at[1]];
      const int x_far = x.a == j ? x.b : x.a;
      const int y_far = y.a == j ? y.b : y.a;
      x = {x_far, y_far, x.boxes + y.boxes + 1};
      t.edges.erase(t.edges.begin() + at[1]);
    } else if (at.size() == 1) {
      // A junction left with one side is taken with its chain: the chain grows by one.
      Structure::Edge& x = t.edges[at[0]];
      if (x.a == j) x.a = -1;
      if (x.b == j) x.b = -1;
      ++x.boxes;
    }
  }
  return t;
}

std::vector<std::pair<bool, std::size_t>> LoonyValues::Candidates(const Structure& s) {
  // Of the chains between the same ends, only the shortest, and of those with both ends on
  // the field's edge only the shortest of one box, of two and of more (the longer ones are
  // opened no sooner); the shortest loop; and of the chains at junctions the two shortest.
  std::vector<std::pair<bool, std::size_t>> out;
  std::vector<std::size_t> order(s.edges.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return s.edges[x].boxes < s.edges[y].boxes;
  });
  bool ground_kind[3] = {false, false, false};
  int junction_edges = 0;
  std::vector<std::pair<int, int>> ends_seen;
  for (const std::size_t i : order) {
    const Structure::Edge& e = s.edges[i];
    if (e.a < 0 && e.b < 0) {
      const int kind = std::min(e.boxes, 3) - 1;
      if (ground_kind[kind]) continue;
      ground_kind[kind] = true;
      out.push_back({false, i});
      continue;
    }
    const std::pair<int, int> ends{std::min(e.a, e.b), std::max(e.a, e.b)};
    if (std::find(ends_seen.begin(), ends_seen.end(), ends) != ends_seen.end()) continue;
    ends_seen.push_back(ends);
    if (junction_edges++ < 2) out.push_back({false, i});
  }
  if (!s.loops.empty()) {
    out.push_back({true, static_cast<std::size_t>(std::min_element(s.loops.begin(), s.loops.end()) -
                                                  s.loops.begin())});
  }
  return out;
}

int LoonyValues::SolveStructure(const Structure& s) {
  if (s.edges.empty() && s.loops.empty()) return 0;
  if (++structure_nodes_ > structure_budget_) {
    structure_out_ = true;
    return 0;
  }
  if (structure_nodes_ % 4096 == 0 && blink_) blink_();
  // The structure's key: its edges and loops, each packed in a number, sorted and hashed.
  SmallVector<std::uint32_t, 84> packed;
  for (const Structure::Edge& e : s.edges) {
    const auto lo = static_cast<std::uint32_t>(std::min(e.a, e.b) + 1);
    const auto hi = static_cast<std::uint32_t>(std::max(e.a, e.b) + 1);
    packed.push_back(lo << 16 | hi << 8 | static_cast<std::uint32_t>(e.boxes));
  }
  for (const int l : s.loops) packed.push_back(0xFF000000u | static_cast<std::uint32_t>(l));
  std::sort(packed.begin(), packed.end());
  std::uint64_t key = 0x9E3779B97F4A7C15ull;
  for (const std::uint32_t x : packed) {
    key = (key ^ x) * 0x100000001B3ull;
    key ^= key >> 29;
  }
  if (const auto it = structures_.find(key); it != structures_.end()) return it->second;
  int best = -1000;
  for (const auto& [loop, i] : Candidates(s)) {
    const Piece piece{loop, loop ? s.loops[i] : s.edges[i].boxes};
    best = std::max(best, -AnswerValue(piece, SolveStructure(Without(s, i, loop))));
    if (structure_out_) return 0;
  }
  structures_.emplace(key, best);
  return best;
}

std::optional<int> LoonyValues::StructureValue(const Structure& s, long budget) {
  if (s.too_big) return std::nullopt;
  structure_nodes_ = 0;
  structure_budget_ = budget;
  structure_out_ = false;
  const int v = SolveStructure(s);
  if (structure_out_) return std::nullopt;
  return v;
}

std::optional<int> LoonyValues::OpeningValue(const Structure& s, std::size_t i, bool loop,
                                             long budget) {
  if (s.too_big) return std::nullopt;
  const Piece piece{loop, loop ? s.loops[i] : s.edges[i].boxes};
  const std::optional<int> rest = StructureValue(Without(s, i, loop), budget);
  if (!rest) return std::nullopt;
  return -AnswerValue(piece, *rest);
}

int LoonyValues::QuickValue(const Position& p) { return OrderedValue(PiecesOf(p)); }

}  // namespace stip::master
