#include "sparring/sparring.h"

#include <algorithm>
#include <array>
#include <climits>

#include "offers.h"

namespace stip::sparring {
namespace {

using master2::kNoBox;
using master2::Position;
using master2::TheGeometry;

constexpr int kInfinity = 1000;
constexpr std::uint8_t kExactDepth = 255;  // a stored value that no horizon touched
constexpr std::size_t kTableBits = 20;

enum Bound : std::uint8_t { kNone = 0, kExact = 1, kLower = 2, kUpper = 3 };

// The lines drawn by one turn, to take them back.
struct Undo {
  std::array<std::uint8_t, kBoxes + 2> lines{};
  int n = 0;
  void Push(int line) { lines[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(line); }
  void Restore(Position& p) const {
    for (int i = n - 1; i >= 0; --i) p.Undraw(lines[static_cast<std::size_t>(i)]);
  }
};

int OpenLine(const Position& p, int box) {
  for (const int l : TheGeometry().lines_of[box]) {
    if (p.drawn[l] == 0) return l;
  }
  return -1;
}

// Draws `line` in a position with no box on offer and then takes every box it offers.
// Returns the boxes taken; `decline` is what leaving the last of them costs the taker
// against taking them all: 4 where a piece of two boxes or more can be left as two, 8 where
// only an opened loop can be left as four, 0 where nothing can be declined.
int Offer(Position& p, int line, Undo& undo, int& decline) {
  const auto& g = TheGeometry();
  undo.Push(line);
  p.Draw(line);
  int taken = 0;
  bool chain_piece = false;  // a piece of two boxes or more that ends in a chain
  bool loop = false;
  for (const int start : g.boxes_of[line]) {
    int box = start;
    int piece = 0;
    while (box != kNoBox && p.sides[box] == 3) {
      const int m = OpenLine(p, box);
      undo.Push(m);
      const int closed = p.Draw(m);
      piece += closed;
      if (closed == 2) loop = true;  // met the other box beside `line`: a loop, opened
      const auto& across = g.boxes_of[m];
      box = across[0] == box ? across[1] : across[0];
    }
    if (piece >= 2) chain_piece = true;
    taken += piece;
  }
  decline = loop ? 8 : chain_piece ? 4 : 0;
  return taken;
}

}  // namespace

// What a turn node offers: its safe lines, and its chains and loops (runs of boxes with
// two sides drawn), each with one line that opens it.
struct Scan {
  std::array<std::uint8_t, kLineSlots> safe{};
  int n_safe = 0;
  struct Piece {
    int boxes = 0;
    bool loop = false;
    int line = -1;  // opens it: any of its lines, the middle one of a chain of two
  };
  std::array<Piece, kBoxes> pieces{};
  int n_pieces = 0;
  bool junction = false;  // an open box with at most one side drawn
};

namespace {

void ScanPosition(const Position& p, Scan& s) {
  const auto& g = TheGeometry();
  s.n_safe = 0;
  s.n_pieces = 0;
  s.junction = false;
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0 && p.Safe(l)) s.safe[static_cast<std::size_t>(s.n_safe++)] = static_cast<std::uint8_t>(l);
  }
  std::array<std::uint8_t, kBoxes> seen{};
  for (int b = 0; b < kBoxes; ++b) {
    if (p.sides[b] <= 1) s.junction = true;
    if (p.sides[b] != 2 || seen[b] != 0) continue;
    seen[b] = 1;
    Scan::Piece piece;
    piece.boxes = 1;
    int own[2] = {-1, -1};
    int k = 0;
    for (const int l : g.lines_of[b]) {
      if (p.drawn[l] == 0) own[k++] = l;
    }
    piece.line = own[0];
    for (int side = 0; side < 2 && !piece.loop; ++side) {
      int box = b;
      int line = own[side];
      while (true) {
        const auto& across = g.boxes_of[line];
        const int next = across[0] == box ? across[1] : across[0];
        if (next == b) {
          piece.loop = true;
          break;
        }
        if (next == kNoBox || p.sides[next] != 2 || seen[next] != 0) break;
        if (box == b && piece.boxes == 1) piece.line = line;  // shared by b and a box beside it
        seen[next] = 1;
        ++piece.boxes;
        for (const int l : g.lines_of[next]) {
          if (p.drawn[l] == 0 && l != line) {
            line = l;
            break;
          }
        }
        box = next;
      }
    }
    s.pieces[static_cast<std::size_t>(s.n_pieces++)] = piece;
  }
}

}  // namespace

struct Engine::Entry {
  std::uint64_t key = 0;
  std::int16_t value = 0;
  std::uint8_t bound = kNone;
  std::uint8_t depth = 0;
  std::uint8_t best = 255;
};

// A move of a turn node: a safe line, or a line whose offer is taken or declined.
struct Engine::Turn {
  int line = -1;
  bool safe = true;
  int taken = 0;
  int decline = 0;
};

Engine::Engine(Settings s) : settings_(s), table_(std::size_t{1} << kTableBits) {}
Engine::~Engine() = default;

int Engine::SimpleLoonyValue(const Scan& scan) {
  std::vector<int>& chains = chains_;
  std::vector<int>& loops = loops_;
  chains.clear();
  loops.clear();
  for (int i = 0; i < scan.n_pieces; ++i) {
    const Scan::Piece& c = scan.pieces[static_cast<std::size_t>(i)];
    (c.loop ? loops : chains).push_back(c.boxes);
  }
  return SimpleLoonyValue(chains, loops);
}

int Engine::SimpleLoonyValue(std::vector<int> chains, std::vector<int> loops) {
  // The opener need only try the smallest piece of each kind: a chain of one before one of
  // two, the smallest longer chain, the smallest loop; and two chains of one (or two) cancel
  // (both checked against trying every piece).
  // So a position is how far each sorted list has been opened, valued from the end.
  std::sort(chains.begin(), chains.end());
  std::sort(loops.begin(), loops.end());
  const auto first_long = std::find_if(chains.begin(), chains.end(), [](int c) { return c >= 3; });
  // Two chains of one (or of two) cancel: each opener gives the same away in turn.
  std::vector<int> shorts;
  const long ones = std::count(chains.begin(), first_long, 1);
  const long twos = (first_long - chains.begin()) - ones;
  if (ones % 2 == 1) shorts.push_back(1);
  if (twos % 2 == 1) shorts.push_back(2);
  const std::vector<int> longs(first_long, chains.end());
  const std::size_t ns = shorts.size() + 1, nl = longs.size() + 1, no = loops.size() + 1;
  std::vector<int>& v = simple_;
  v.assign(ns * nl * no, 0);
  const auto at = [&](std::size_t s, std::size_t l, std::size_t o) -> int& {
    return v[(s * nl + l) * no + o];
  };
  for (std::size_t s = ns; s-- > 0;) {
    for (std::size_t l = nl; l-- > 0;) {
      for (std::size_t o = no; o-- > 0;) {
        if (s + 1 == ns && l + 1 == nl && o + 1 == no) continue;  // nothing left: 0
        int best = -kInfinity;
        // The taker takes all and opens next, or leaves two (four) and the opener opens
        // next; a chain of one or two (opened in its middle) cannot be declined.
        if (s + 1 < ns) best = std::max(best, -(shorts[s] + at(s + 1, l, o)));
        if (l + 1 < nl) {
          const int c = longs[l], r = at(s, l + 1, o);
          best = std::max(best, -std::max(c + r, c - 4 - r));
        }
        if (o + 1 < no) {
          const int c = loops[o], r = at(s, l, o + 1);
          best = std::max(best, -std::max(c + r, c - 8 - r));
        }
        at(s, l, o) = best;
      }
    }
  }
  return at(0, 0, 0);
}

void Engine::Turns(Position& p, const Scan& scan, std::vector<Turn>& out) {
  const bool safe_phase = scan.n_safe > 0;
  out.clear();
  for (int i = 0; i < scan.n_safe; ++i) out.push_back({scan.safe[static_cast<std::size_t>(i)], true, 0, 0});
  for (int i = 0; i < scan.n_pieces; ++i) {
    const Scan::Piece& c = scan.pieces[static_cast<std::size_t>(i)];
    if (safe_phase && c.boxes > settings_.sacrifice_boxes) continue;
    // Every line of a piece leaves the same lines drawn once its boxes are taken (a chain of
    // two is opened in its middle: opened at an end it could be declined, never better for
    // the opener). The taking can go on past the piece, where a junction beside it gets its
    // third side: the boxes are counted by taking them.
    Undo undo;
    int decline = 0;
    const int taken = Offer(p, c.line, undo, decline);
    undo.Restore(p);
    if (safe_phase && taken > settings_.sacrifice_boxes) continue;
    out.push_back({c.line, false, taken, decline});
  }
}

// The value for the player who draws `t`, with `p` the position after the offer is taken
// and the taker to move: f(v) = -max(g + v, g - d - v), v searched in the window where f
// can fall within (alpha, beta).
int Engine::ValueOffer(Position& p, const Turn& t, int depth, int alpha, int beta) {
  const int g = t.taken;
  if (t.decline == 0) return -g - Search(p, depth, -beta - g, -alpha - g);
  const int d = t.decline;
  const int lo = alpha + g - d;
  const int hi = -alpha - g;
  if (hi - lo <= 1) return -g + d / 2;  // no v lifts f above alpha; its most is at v = -d/2
  const int v = Search(p, depth, lo, hi);
  if (v <= lo) return -g + d + v;
  if (v >= hi) return -g - v;
  return std::min(-g - v, -g + d + v);
}

int Engine::Estimate(const Position& p) {
  // Who is left to open the first chain: the safe lines as an impartial game.
  Position work = p;
  const bool last_safe_line_ours = safe_game_.Value(work) != 0;
  // What the loony endgame is worth to its opener: the chains and loops that filling the
  // safe lines in a few orders chosen by the position leaves.
  const int fills = std::max(1, settings_.fills);
  int sum = 0;
  for (int i = 0; i < fills; ++i) {
    std::uint64_t h = p.hash * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(i) * 0xD6E8FEB86659FD93ull;
    h ^= h >> 29;
    const int start = static_cast<int>(h % kLineSlots);
    const int stride = 2 * static_cast<int>((h >> 20) % 50) + 1;  // odd, below 101: all 202 slots
    Position q = p;
    for (int j = 0; j < kLineSlots; ++j) {
      const int l = (start + j * stride) % kLineSlots;
      if (q.drawn[l] == 0 && q.Safe(l)) q.Draw(l);
    }
    thread_local Scan scan;
    ScanPosition(q, scan);
    sum += SimpleLoonyValue(scan);  // chains meeting at junctions counted as apart
  }
  const int opener = sum / fills;
  return last_safe_line_ours ? -opener : opener;
}

int Engine::Search(Position& p, int depth, int alpha, int beta) {
  if (p.undrawn == 0) return 0;
  if (++nodes_total_, --budget_ < 0) {
    out_of_budget_ = true;
    return 0;
  }
  Entry& e = table_[p.hash & ((std::size_t{1} << kTableBits) - 1)];
  int tt_best = -1;
  if (e.key == p.hash && e.bound != kNone) {
    tt_best = e.best == 255 ? -1 : e.best;
    if (e.depth >= depth || e.depth == kExactDepth) {
      const int v = e.value;
      if (e.bound == kExact || (e.bound == kLower && v >= beta) || (e.bound == kUpper && v <= alpha)) {
        if (e.depth != kExactDepth) ++horizon_;
        return v;
      }
    }
  }
  Scan scan;
  ScanPosition(p, scan);
  const bool safe_phase = scan.n_safe > 0;
  if (!safe_phase) {
    if (!scan.junction) return SimpleLoonyValue(scan);  // separate chains and loops
  } else if (depth <= 0) {
    ++horizon_;
    return Estimate(p);
  }
  const long horizon_before = horizon_;
  std::vector<Turn> turns;
  Turns(p, scan, turns);
  // The table's line first, then safe lines, then offers from the smallest.
  std::stable_sort(turns.begin(), turns.end(), [&](const Turn& a, const Turn& b) {
    const int ka = a.line == tt_best ? -1 : a.safe ? 0 : 1 + a.taken;
    const int kb = b.line == tt_best ? -1 : b.safe ? 0 : 1 + b.taken;
    return ka < kb;
  });
  const int alpha0 = alpha;
  int best = -kInfinity;
  int best_line = -1;
  const int child_depth = safe_phase ? depth - 1 : depth;
  for (const Turn& t : turns) {
    int v;
    if (t.safe) {
      p.Draw(t.line);
      v = -Search(p, child_depth, -beta, -alpha);
      p.Undraw(t.line);
    } else {
      Undo undo;
      int decline = 0;
      Offer(p, t.line, undo, decline);
      v = ValueOffer(p, t, child_depth, alpha, beta);
      undo.Restore(p);
    }
    if (out_of_budget_) return 0;
    if (v > best) {
      best = v;
      best_line = t.line;
    }
    alpha = std::max(alpha, v);
    if (alpha >= beta) break;
  }
  e.key = p.hash;
  e.value = static_cast<std::int16_t>(best);
  e.bound = best <= alpha0 ? kUpper : best >= beta ? kLower : kExact;
  e.depth = horizon_ == horizon_before ? kExactDepth : static_cast<std::uint8_t>(std::max(0, depth));
  e.best = static_cast<std::uint8_t>(best_line);
  return best;
}

int Engine::RootMove(Position p, const std::function<double()>& random) {
  Scan scan;
  ScanPosition(p, scan);
  const bool safe_phase = scan.n_safe > 0;
  std::vector<Turn> turns;
  Turns(p, scan, turns);
  // Safe lines in a random order, so that games vary; offers after them.
  for (std::size_t i = turns.size(); i > 1; --i) {
    const auto j = std::min(i - 1, static_cast<std::size_t>(random() * static_cast<double>(i)));
    std::swap(turns[i - 1], turns[j]);
  }
  std::stable_partition(turns.begin(), turns.end(), [](const Turn& t) { return t.safe; });
  if (turns.size() == 1) return turns.front().line;
  // Far from the end of the safe phase the estimates decide whatever is searched: a small
  // part of the budget there.
  budget_ = scan.n_safe > settings_.open_safe_lines ? std::max(1L, settings_.nodes / 20) : settings_.nodes;
  out_of_budget_ = false;
  int chosen = turns.front().line;
  for (int depth = 1; depth <= kLineSlots; ++depth) {
    horizon_ = 0;
    int alpha = -kInfinity;
    int best_line = -1;
    std::size_t best_index = 0;
    for (std::size_t i = 0; i < turns.size(); ++i) {
      const Turn& t = turns[i];
      int v;
      if (t.safe) {
        p.Draw(t.line);
        v = -Search(p, depth - 1, -kInfinity, -alpha);
        p.Undraw(t.line);
      } else {
        Undo undo;
        int decline = 0;
        Offer(p, t.line, undo, decline);
        v = ValueOffer(p, t, safe_phase ? depth - 1 : depth, alpha, kInfinity);
        undo.Restore(p);
      }
      if (out_of_budget_) break;
      if (v > alpha || best_line < 0) {
        alpha = std::max(alpha, v);
        best_line = t.line;
        best_index = i;
      }
    }
    if (out_of_budget_) {
      // The unfinished iteration's best is kept only where it searched its first move.
      break;
    }
    chosen = best_line;
    std::rotate(turns.begin(), turns.begin() + static_cast<std::ptrdiff_t>(best_index),
                turns.begin() + static_cast<std::ptrdiff_t>(best_index) + 1);
    if (horizon_ == 0) break;  // searched to the end of the game
  }
  return chosen;
}

// A position with boxes on offer: take them all unless leaving the last two (four) of a piece
// is worth more; the rest of the position is searched as a turn node.
int Engine::Answer(const Position& p) {
  const std::vector<bench::Offer> offers = bench::OffersOf(p);
  Position rest = p;
  const int g = bench::TakeAll(rest);
  int d = 0;
  for (const bench::Offer& o : offers) {
    if (!o.both_open && o.boxes >= 2) d = 4;
    if (o.both_open && o.boxes >= 4 && d == 0) d = 8;
  }
  const auto take_line = [&] {
    for (const bench::Offer& o : offers) {
      if (o.decline < 0) return o.take;
    }
    return offers.front().take;
  };
  if (d == 0 || rest.undrawn == 0) return offers.front().take;
  // The value of the rest for whoever moves in it, searched as the root is.
  int v = 0;
  budget_ = settings_.nodes;
  out_of_budget_ = false;
  for (int depth = 1; depth <= kLineSlots; ++depth) {
    horizon_ = 0;
    const int value = Search(rest, depth, -kInfinity, kInfinity);
    if (out_of_budget_) break;
    v = value;
    if (horizon_ == 0) break;
  }
  if (g + v >= g - d - v) return offers.front().take;
  // Decline: take what is not part of the piece left, then leave it by double-dealing.
  int pieces = 0;
  for (const bench::Offer& o : offers) pieces += o.both_open ? 1 : 2;
  pieces /= 2;
  for (const bench::Offer& o : offers) {
    if (o.decline < 0) return take_line();
  }
  if (pieces > 1) return offers.front().take;
  return offers.front().decline;
}

BoardPos Engine::Move(const BoardGrid& board, const std::function<double()>& random) {
  const Position p = master2::FromBoard(board);
  const int line = p.three_sided > 0 ? Answer(p) : RootMove(p, random);
  return TheGeometry().slot[line];
}

int Engine::ExactValue(const Position& p) {
  Position q = p;
  budget_ = LONG_MAX;
  out_of_budget_ = false;
  horizon_ = 0;
  return Search(q, kLineSlots, -kInfinity, kInfinity);
}

BoardPos SparringMove(const BoardGrid& board, const std::function<double()>& random, long nodes) {
  thread_local std::unique_ptr<Engine> engine;
  thread_local long engine_nodes = -1;
  if (!engine || engine_nodes != nodes) {
    Settings s;
    s.nodes = nodes;
    engine = std::make_unique<Engine>(s);
    engine_nodes = nodes;
  }
  return engine->Move(board, random);
}

}  // namespace stip::sparring
