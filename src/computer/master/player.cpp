#include "computer/master/player.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "computer/master/budgets.h"
#include "computer/master/chains.h"
#include "computer/master/loony.h"
#include "computer/master/solver.h"

namespace stip::master {
namespace {

// Positions with this many undrawn lines or fewer are always searched to the end.
constexpr int kAlwaysExact = 22;
// Positions up to this many undrawn lines are searched to the end when the search fits in
// the budget of the exact search (budgets.h, as are all the searches' budgets).
constexpr int kTryExact = 44;
// With more safe lines than this, each is valued by playouts of the safe phase instead of
// the search.
constexpr int kWideSafePhase = 40;
constexpr int kOpeningSlack = 4;  // boxes an opening may cost for being smaller
// With this many safe lines or fewer, the chain search looks for the best line, whole chains
// and loops as single moves.
constexpr int kChainSafe = 3;

struct SafeEntry {
  std::uint64_t key = 0;
  std::int16_t value = 0;
  std::int8_t depth = -1;
  std::uint8_t bound = 0;   // 1 exact, 2 lower, 3 upper
  std::uint8_t best = 255;  // the best line found, tried first next time
};

}  // namespace

// The master's searches and the tables they keep from move to move. The solver's, the chain
// search's and the structure values' tables hold only what searches that finished found: exact
// values and true bounds of positions, whatever budget or window found them. The safe-phase
// search's values are estimates made under one move's budgets, so its table is cleared for
// each move.
class Master {
 public:
  explicit Master(const Budgets& budgets)
      : budgets_(budgets),
        solver_(kSolverTableBits),
        chains_(kChainTableBits),
        loony_(chains_.Loony()),
        safe_table_(std::size_t{1} << kSafeTableBits) {}

  int ChooseLine(const Position& p, const std::function<double()>& random,
                 const std::function<void()>& blink) {
    StartMove(random, blink);
    if (p.undrawn > kAlwaysExact && ChainSearch::SafeCount(p) <= kChainSafe) {
      // The searches below choose a line first, on small budgets; the chain search then
      // searches that line first, so that where it cannot finish, a line it found better than
      // that one to the end is played instead.
      small_leaf_chains_ = true;
      const int line = EstimatedLine(p);
      if (line_exact_) return line;
      const ChainResult r =
          chains_.Solve(p, budgets_.RootChain(p.undrawn, ChainSearch::SafeCount(p)), line);
      return r.line >= 0 ? r.line : line;
    }
    return EstimatedLine(p);
  }

 private:
  // What one move starts from: its hooks, its pools and the flags of the searches before.
  void StartMove(const std::function<double()>& random, const std::function<void()>& blink) {
    random_ = random;
    blink_ = blink;
    solver_.SetBlink(blink);
    chains_.SetBlink(blink);
    std::fill(safe_table_.begin(), safe_table_.end(), SafeEntry{});
    // The values of separate pieces are kept while they are few (kPiecesKept sets of pieces).
    if (loony_.PiecesKept() > kPiecesKept) loony_.ForgetPieces();
    leaf_pool_ = budgets_.leaf_pool;
    chain_pool_ = budgets_.chain_leaf_pool;
    small_leaf_chains_ = false;
    line_exact_ = false;
  }
  static constexpr std::size_t kPiecesKept = 20000;

  // The line chosen by the searches other than the chain search: by the exhaustive solver
  // where it finishes (then line_exact_ is set), else by the searches of the safe phase.
  int EstimatedLine(const Position& p) {
    if (p.undrawn <= kTryExact) {
      const SolveResult r =
          solver_.Solve(p, p.undrawn <= kAlwaysExact ? budgets_.always_exact : budgets_.exact);
      if (r.complete && r.line >= 0) {
        line_exact_ = true;
        return r.line;
      }
    }
    if (HasCapture(p)) return CaptureLine(p);
    std::vector<int> safe = SafeLines(p);
    if (!safe.empty()) {
      if (static_cast<int>(safe.size()) > kWideSafePhase) {
        return WideSafeLine(p, safe);
      }
      return SafeSearchLine(p, safe);
    }
    return OpeningLine(p);
  }

  std::size_t Pick(std::size_t n) {
    const double x = random_ ? random_() : 0.0;
    if (!(x > 0.0)) return 0;
    return std::min(n - 1, static_cast<std::size_t>(x * static_cast<double>(n)));
  }

  static bool HasCapture(const Position& p) {
    for (int b = 0; b < kBoxes; ++b) {
      if (p.sides[b] == 3) return true;
    }
    return false;
  }

  static std::vector<int> SafeLines(const Position& p) {
    std::vector<int> out;
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0 && p.Safe(l)) out.push_back(l);
    }
    return out;
  }

  static int OtherBox(int line, int box) {
    const auto& b = TheGeometry().boxes_of[line];
    return b[0] == box ? b[1] : b[0];
  }

  static int OpenLineOf(const Position& p, int box, int not_line) {
    for (const int l : TheGeometry().lines_of[box]) {
      if (p.drawn[l] == 0 && l != not_line) return l;
    }
    return -1;
  }

  // Takes every box that can be taken, one line after another; returns the boxes taken.
  static int TakeAll(Position& p) {
    int taken = 0;
    for (bool more = true; more;) {
      more = false;
      for (int l = 0; l < kLineSlots; ++l) {
        if (p.drawn[l] == 0 && p.Closes(l)) {
          taken += p.Draw(l);
          more = true;
        }
      }
    }
    return taken;
  }

  // The value for the player to move of a position with no box to take.
  int Value(const Position& p) {
    if (ChainSearch::SafeCount(p) <= kChainSafe) {
      const ChainResult r =
          chains_.Solve(p, small_leaf_chains_ ? budgets_.chain_leaf : budgets_.root_chain / 4);
      if (r.complete) return r.value;
    }
    if (p.undrawn <= kTryExact) {
      const SolveResult r = solver_.Solve(p, budgets_.exact / 2);
      if (r.complete) return r.value;
    }
    if (SafeLines(p).empty()) return loony_.PositionValue(p);
    Position copy = p;
    int best_line = -1;
    return SafeSearch(copy, SafeLines(p), best_line, budgets_.safe / 2);
  }

  // A box can be taken: take it, or decline the last two boxes of a chain (four of an
  // opened loop) when leaving the other player to move next is worth more.
  int CaptureLine(const Position& p) {
    struct Decision {
      int take = -1;
      int decline = -1;
      int keep = 0;  // boxes left to the other player by declining
    };
    std::vector<Decision> decisions;
    std::array<std::uint8_t, kBoxes> seen{};  // the far end of an opened loop or chain
    for (int a = 0; a < kBoxes; ++a) {
      if (p.sides[a] != 3 || seen[a] != 0) continue;
      const int l = OpenLineOf(p, a, -1);
      const int n = OtherBox(l, a);
      if (n == kNoBox || p.sides[n] != 2) return l;  // nothing to decline
      // Follow the chain from a: its boxes with two sides, to where it ends.
      int boxes = 1;
      int box = n;
      int from = l;
      int second_line = -1;  // the line past the second box
      bool both_open = false;
      while (true) {
        ++boxes;
        const int next_line = OpenLineOf(p, box, from);
        if (boxes == 2) second_line = next_line;
        const int next = OtherBox(next_line, box);
        if (next == kNoBox || p.sides[next] < 2) break;
        if (p.sides[next] == 3) {
          both_open = true;
          seen[next] = 1;
          ++boxes;
          break;
        }
        box = next;
        from = next_line;
      }
      if (!both_open && boxes == 2)
        decisions.push_back({l, second_line, 2});
      else if (both_open && boxes == 4)
        decisions.push_back({l, second_line, 4});
      else
        return l;  // more to take before the last two (four)
    }
    if (decisions.size() > 1) return decisions.front().take;
    const Decision& d = decisions.front();
    Position after = p;
    TakeAll(after);
    const int v = after.undrawn == 0 ? 0 : Value(after);
    return v < -d.keep ? d.decline : d.take;
  }

  // The safe phase: negamax over the safe lines, each end of the safe phase valued as the
  // loony endgame it leaves; where the search stops short, the safe lines are played out in
  // order to estimate who will have to open the first chain.
  int SafeSearchLine(const Position& p, const std::vector<int>& safe) {
    Position copy = p;
    int best_line = safe.front();
    SafeSearch(copy, safe, best_line, budgets_.safe);
    return best_line;
  }

  int SafeSearch(Position& p, const std::vector<int>& safe, int& best_line, long budget) {
    nodes_ = 0;
    budget_ = budget;
    int value = 0;
    std::vector<int> order = safe;
    // Shuffled once, so that lines of equal value are chosen among at random.
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[Pick(i)]);
    for (int depth = 1; depth <= static_cast<int>(safe.size()); ++depth) {
      out_of_budget_ = false;
      hit_horizon_ = false;
      int alpha = -1000;
      int line = -1;
      for (const int l : order) {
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
        // The best line first in the next, deeper search.
        const auto at = std::find(order.begin(), order.end(), line);
        if (at != order.end()) std::iter_swap(order.begin(), at);
      }
      if (out_of_budget_ || !hit_horizon_) break;
    }
    return value;
  }

  // `parent_safe`: the safe lines of the position before the last line; the safe lines now
  // are among them, since a drawn line makes no line safe.
  int Safe(Position& p, const std::vector<int>& parent_safe, int depth, int alpha, int beta) {
    if (++nodes_ % 256 == 0 && blink_) blink_();
    if (nodes_ > budget_) out_of_budget_ = true;
    if (out_of_budget_) return 0;
    SafeEntry& e = safe_table_[p.hash & (safe_table_.size() - 1)];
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
      return Store(e, p.hash, 0, PlayOut(p, moves, true), 1);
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
    SafeEntry& slot = safe_table_[p.hash & (safe_table_.size() - 1)];
    Store(slot, p.hash, depth, best, best <= alpha0 ? 3 : best >= beta ? 2 : 1);
    slot.best = static_cast<std::uint8_t>(best_line);
    return best;
  }

  // A chain of one or two boxes that can be given away: the line that opens it (a chain of
  // two in its middle, so that it cannot be declined) and all its lines, as drawn once the
  // other player has taken it.
  struct Sacrifice {
    int play = -1;
    int boxes = 0;
    std::array<int, 3> lines{};
    int line_count = 0;
  };

  static std::vector<Sacrifice> Sacrifices(const Position& p) {
    std::vector<Sacrifice> out;
    // Every one: chains of the same size differ in what their ends touch, and the wrong
    // gift of the right size can hand over control.
    for (const Component& c : Components(p, true)) {
      if (c.loop || c.boxes > 2 || c.lines.size() != static_cast<std::size_t>(c.boxes + 1))
        continue;
      Sacrifice s;
      s.boxes = c.boxes;
      s.play = c.boxes == 2 ? c.lines[1] : c.lines[0];
      for (const int l : c.lines) s.lines[static_cast<std::size_t>(s.line_count++)] = l;
      out.push_back(s);
    }
    return out;
  }

  // The value for the other player, to move after taking the sacrificed boxes.
  int SacrificedValue(Position& p, const Sacrifice& s, const std::vector<int>& safe, int depth,
                      int alpha, int beta) {
    for (int i = 0; i < s.line_count; ++i) p.Draw(s.lines[static_cast<std::size_t>(i)]);
    const int v = Safe(p, safe, depth, alpha, beta);
    for (int i = 0; i < s.line_count; ++i) p.Undraw(s.lines[static_cast<std::size_t>(i)]);
    return v;
  }

  // The loony endgame at an end of the safe phase: the chain search on a small budget (it
  // solves the ends close to the end of the game), else its structure searched from a pool
  // shared by all the ends that one choice reaches (they share most of their parts).
  int EndOfSafePhase(const Position& p) {
    const long chain_budget = std::min(budgets_.chain_leaf, chain_pool_);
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

  static int Store(SafeEntry& e, std::uint64_t key, int depth, int value, int bound) {
    e.key = key;
    e.depth = static_cast<std::int8_t>(depth);
    e.value = static_cast<std::int16_t>(value);
    e.bound = static_cast<std::uint8_t>(bound);
    return value;
  }

  // Far from the end of the safe phase: each safe line valued by the safe phases that follow
  // it played out in budgets_.wide_playouts orders (drawn from the position and one random number,
  // so that the same number plays the same line), each end valued by its chains and loops;
  // of the best, one at random.
  int WideSafeLine(const Position& p, const std::vector<int>& safe) {
    std::vector<int> best;
    long best_sum = -1000000;
    const auto salt = static_cast<std::uint64_t>(static_cast<double>(Pick(1u << 30)) * 4096.0);
    for (const int l : safe) {
      Position after = p;
      after.Draw(l);
      std::vector<int> rest;
      for (const int m : safe) {
        if (after.drawn[m] == 0 && after.Safe(m)) rest.push_back(m);
      }
      long sum = 0;
      for (int k = 0; k < budgets_.wide_playouts; ++k)
        sum -= PlayOut(after, Shuffled(rest, after.hash ^ salt, k));
      if (sum > best_sum) {
        best_sum = sum;
        best.clear();
      }
      if (sum == best_sum) best.push_back(l);
    }
    return best[Pick(best.size())];
  }

  // `order` shuffled by a generator seeded from `hash` and `k`: the same in every run.
  static std::vector<int> Shuffled(std::vector<int> order, std::uint64_t hash, int k) {
    std::uint64_t x = hash ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(k + 1));
    for (std::size_t i = order.size(); i > 1; --i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      std::swap(order[i - 1], order[x % i]);
    }
    return order;
  }

  // The rest of the safe phase played out in scan order, then the loony endgame's value,
  // for the player to move now.
  int PlayOut(const Position& p, const std::vector<int>& safe, bool searched = false) {
    Position copy = p;
    int played = 0;
    for (const int l : safe) {
      if (copy.Safe(l)) {
        copy.Draw(l);
        ++played;
      }
    }
    const int v = searched ? EndOfSafePhase(copy) : LoonyValues::QuickValue(copy);
    return played % 2 == 0 ? v : -v;
  }

  // Every line gives boxes away: open the chain or loop that costs least, a chain of two in
  // its middle so that it cannot be declined.
  int OpeningLine(const Position& p) {
    std::vector<Component> components;
    std::vector<int> edge_of;
    std::vector<int> loop_of;
    const Structure s = LoonyValues::StructureOf(p, &components, &edge_of, &loop_of);
    std::vector<std::pair<int, int>> values;  // (value, component)
    int best = -1000;
    for (int pass = 0; pass < 2; ++pass) {
      const bool loop = pass == 1;
      const std::vector<int>& of = loop ? loop_of : edge_of;
      for (std::size_t i = 0; i < of.size(); ++i) {
        const std::optional<int> v = loony_.OpeningValue(s, i, loop, budgets_.opening);
        if (!v) return OpeningLineQuick(p);
        values.emplace_back(*v, of[i]);
        best = std::max(best, *v);
      }
    }
    // Of the openings worth nearly the best, the smallest: a player who misses a chance to
    // keep control gets it back sooner.
    int chosen = -1;
    for (const auto& [v, c] : values) {
      if (v < best - kOpeningSlack) continue;
      const auto size = [&](int i) { return components[static_cast<std::size_t>(i)].boxes; };
      if (chosen < 0 || size(c) < size(chosen)) chosen = c;
    }
    if (chosen < 0) return OpeningLineQuick(p);
    return LineToOpen(p, components[static_cast<std::size_t>(chosen)]);
  }

  static int LineToOpen(const Position& p, const Component& c) {
    if (!c.loop && c.boxes == 2 && c.lines.size() >= 3) return c.lines[1];
    if (!c.lines.empty()) return c.lines.front();
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0) return l;
    }
    return -1;
  }

  // The same by pieces counted apart, for structures too large to search.
  int OpeningLineQuick(const Position& p) {
    std::vector<Component> components;
    const std::vector<Piece> pieces = LoonyValues::PiecesOf(p, &components);
    int best = -1000;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const int v = loony_.OpeningValue(pieces, i);
      if (v > best) {
        best = v;
        chosen = i;
      }
    }
    if (chosen < components.size()) return LineToOpen(p, components[chosen]);
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0) return l;
    }
    return -1;
  }

  const Budgets budgets_;
  std::function<double()> random_;
  std::function<void()> blink_;
  Solver solver_;
  ChainSearch chains_;
  LoonyValues& loony_;  // the chain search's, so that both share what they have found
  std::vector<SafeEntry> safe_table_;
  long nodes_ = 0;
  long budget_ = 0;
  bool out_of_budget_ = false;
  bool hit_horizon_ = false;
  long leaf_pool_ = 0;
  long chain_pool_ = 0;
  // The chain search at the root searches large; the positions valued on the way, small.
  bool small_leaf_chains_ = false;
  bool line_exact_ = false;
};

Engine::Engine(double effort) : budgets_(Budgets::Scaled(effort)) {}
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

BoardPos Engine::Move(const BoardGrid& board, const std::function<double()>& random,
                      const std::function<void()>& blink) {
  const Position p = FromBoard(board);
  if (p.undrawn == 0) return {0, 0};
  if (!master_) master_ = std::make_unique<Master>(budgets_);
  const int line = master_->ChooseLine(p, random, blink);
  if (line >= 0 && p.drawn[line] == 0) return TheGeometry().slot[line];
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0) return TheGeometry().slot[l];
  }
  return {0, 0};
}

BoardPos MasterMove(const BoardGrid& board, const std::function<double()>& random,
                    const std::function<void()>& blink) {
  Engine engine;
  return engine.Move(board, random, blink);
}

}  // namespace stip::master
