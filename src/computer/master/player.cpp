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
#include "computer/master/safe_phase.h"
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
        safe_(chains_, blink_, kSafeTableBits) {}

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
    safe_.Clear();
    // The values of separate pieces are kept while they are few (kPiecesKept sets of pieces).
    if (loony_.PiecesKept() > kPiecesKept) loony_.ForgetPieces();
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
    std::vector<int> safe = SafeLinesOf(p);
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
    if (SafeLinesOf(p).empty()) return loony_.PositionValue(p);
    Position copy = p;
    int best_line = -1;
    SafeBudgets b = SafeBudgetsOf(static_cast<int>(SafeLinesOf(p).size()));
    b.nodes = budgets_.safe / 2;
    return safe_.Search(copy, SafeLinesOf(p), b, best_line);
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

  // The safe phase: negamax over the safe lines and short gifts (safe_phase.h); lines of
  // equal value are chosen among at random, the safe lines shuffled once.
  int SafeSearchLine(const Position& p, const std::vector<int>& safe) {
    Position copy = p;
    int best_line = safe.front();
    std::vector<int> order = safe;
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[Pick(i)]);
    safe_.Search(copy, order, SafeBudgetsOf(static_cast<int>(safe.size())), best_line);
    return best_line;
  }

  // The safe-phase search's budgets for a position with `safe_lines` safe lines: where the
  // fight for control is decided it reaches further, with more positions and more of its
  // ends valued by the chain search and the structure search.
  SafeBudgets SafeBudgetsOf(int safe_lines) const {
    SafeBudgets b;
    b.nodes = budgets_.safe;
    b.leaf_chain = budgets_.chain_leaf;
    b.chain_pool = budgets_.chain_leaf_pool;
    b.leaf = budgets_.leaf;
    b.leaf_pool = budgets_.leaf_pool;
    const long f = budgets_.SafeScale(safe_lines);
    b.nodes *= f;
    b.chain_pool *= f;
    b.leaf_pool *= f;
    return b;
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
        sum -= safe_.PlayOut(after, Shuffled(rest, after.hash ^ salt, k), true);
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
  SafePhaseSearch safe_;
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
