#include "control_players.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "loony_count.h"
#include "master2/position.h"
#include "offers.h"

namespace stip::bench {
namespace {

using master2::Position;

std::size_t Pick(const std::function<double()>& random, std::size_t n) {
  const double x = random();
  return std::min(n - 1, static_cast<std::size_t>(std::max(0.0, x) * static_cast<double>(n)));
}

BoardPos Slot(int line) { return master2::TheGeometry().slot[line]; }

// The loony counts of every move of this thread: the values depend on the pieces alone.
LoonyCount& Loony() {
  thread_local LoonyCount loony;
  return loony;
}

// True when, after `p` has its offers taken, a chain of three or more boxes or a loop is
// left besides the offer being decided on.
bool FurtherLongChain(const Position& p) {
  Position rest = p;
  TakeAll(rest);
  for (const master2::Component& c : master2::Components(rest, false)) {
    if (c.loop || c.boxes >= 3) return true;
  }
  return false;
}

// The greedy player's answer to what is on offer: a line to draw, or -1 when nothing is.
int GreedyTake(const Position& p) {
  const std::vector<Offer> offers = OffersOf(p);
  if (offers.empty()) return -1;
  for (const Offer& o : offers) {
    if (o.decline < 0) return o.take;
  }
  // Only offers that can be declined: take all but one, then decide on the last.
  if (offers.size() > 1) return offers.front().take;
  const Offer& last = offers.front();
  Position after = p;
  TakeAll(after);
  if (SafeLinesOf(after).empty() && FurtherLongChain(p)) return last.decline;
  return last.take;
}

// Long chains (three boxes or more, loops not counted) once the safe lines are played out in
// scan order.
int LongChainsAtEnd(Position p) {
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0 && p.Safe(l)) p.Draw(l);
  }
  int n = 0;
  for (const master2::Component& c : master2::Components(p, false)) n += !c.loop && c.boxes >= 3;
  return n;
}

// Whether the long chain rule gives the mover control, the chains counted as they stand
// once the safe lines are played out.
bool ParityWon(const Position& p, bool first_player, int double_crosses) {
  const bool even = (LongChainsAtEnd(p) + double_crosses) % 2 == 0;
  return even == first_player;
}

// The safe phase searched to its end, both players drawing only safe lines, each end valued
// by the loony endgame of its chains and loops; gives up past a budget of positions.
class SafePhaseSearch {
 public:
  explicit SafePhaseSearch(long budget) : budget_(budget) {}

  // The net boxes still to come for the player to move in `p`, which has no box on offer;
  // nullopt when the budget ran out.
  std::optional<int> Value(const Position& p) {
    const int v = Search(p);
    if (budget_ < 0) return std::nullopt;
    return v;
  }

 private:
  int Search(const Position& p) {
    if (--budget_ < 0) return 0;
    if (const auto it = seen_.find(p.hash); it != seen_.end()) return it->second;
    const std::vector<int> safe = SafeLinesOf(p);
    int best = INT_MIN;
    if (safe.empty()) {
      best = Loony().OpenerValue(p);
    } else {
      for (const int l : safe) {
        Position q = p;
        q.Draw(l);
        best = std::max(best, -Search(q));
        if (budget_ < 0) return 0;
      }
    }
    seen_[p.hash] = best;
    return best;
  }

  long budget_;
  std::unordered_map<std::uint64_t, int> seen_;
};

// The value, for the player to move, of taking the last two boxes of `o` (four of an opened
// loop) or of leaving them, the position searched by `value` (net boxes to come for the
// player to move, nullopt when unknown). Returns the line to draw, or nullopt.
template <typename Value>
std::optional<int> TakeOrDecline(const Position& p, const Offer& o, const Value& value) {
  Position taken = p;
  TakeAll(taken);
  Position declined = p;
  declined.Draw(o.decline);
  TakeAll(declined);
  const std::optional<int> after_take = value(taken);
  const std::optional<int> after_decline = value(declined);
  if (!after_take || !after_decline) return std::nullopt;
  // Taken, the boxes are the mover's and it moves again; left, they are the other player's,
  // who then moves.
  const int take = o.boxes + *after_take;
  const int decline = -o.boxes - *after_decline;
  return decline > take ? o.decline : o.take;
}

// The chain or loop to open in a position with no safe line and no box on offer: the one
// whose opening the loony count values best (the smallest of equals), by its first line (a
// chain of two in its middle).
int OpenBest(const Position& p, LoonyCount& loony) {
  const std::vector<master2::Component> cs = master2::Components(p);
  std::vector<int> chains;
  std::vector<int> loops;
  std::vector<const master2::Component*> chain_of;
  std::vector<const master2::Component*> loop_of;
  for (const master2::Component& c : cs) {
    if (c.boxes == 0 || c.lines.empty()) continue;
    (c.loop ? loops : chains).push_back(c.boxes);
    (c.loop ? loop_of : chain_of).push_back(&c);
  }
  const master2::Component* best = nullptr;
  int best_value = INT_MIN;
  int best_size = INT_MAX;
  for (int kind = 0; kind < 2; ++kind) {
    const bool loop = kind == 1;
    const std::size_t n = loop ? loops.size() : chains.size();
    for (std::size_t i = 0; i < n; ++i) {
      const int v = loony.OpeningValue(chains, loops, i, loop);
      // Of equal values the smallest piece, a loop counted one larger: it gives the least
      // away to a player who errs.
      const int size = loop ? loops[i] + 1 : chains[i];
      if (v > best_value || (v == best_value && size < best_size)) {
        best_value = v;
        best_size = size;
        best = loop ? loop_of[i] : chain_of[i];
      }
    }
  }
  if (best == nullptr) return OpenSmallest(p);
  if (!best->loop && best->boxes == 2 && best->lines.size() >= 3) return best->lines[1];
  return best->lines.front();
}

// The sacrificer's answer to what is on offer: a line to draw, or -1 when nothing is.
int SacrificerTake(const Position& p, int safe_left) {
  const std::vector<Offer> offers = OffersOf(p);
  if (offers.empty()) return -1;
  for (const Offer& o : offers) {
    if (o.decline < 0) return o.take;
  }
  if (offers.size() > 1) return offers.front().take;
  const Offer& last = offers.front();
  Position after = p;
  TakeAll(after);
  if (SafeLinesOf(after).empty()) {
    const auto value = [&](const Position& q) -> std::optional<int> {
      // Nothing safe is left: the player to move opens the next piece.
      return SafeLinesOf(q).empty() ? std::optional<int>(Loony().OpenerValue(q)) : std::nullopt;
    };
    return TakeOrDecline(p, last, value).value_or(GreedyTake(p));
  }
  if (safe_left > kSearchSafeLines) return last.take;
  SafePhaseSearch search(kSearchBudget);
  const auto value = [&](const Position& q) { return search.Value(q); };
  return TakeOrDecline(p, last, value).value_or(last.take);
}

// Near the end of the safe phase: the safe line or the gift of one or two boxes that the
// search values best (a safe line where they are equal, the first of equal gifts in scan
// order); nullopt when the search ran out of budget.
std::optional<int> SearchedMove(const Position& p, const std::function<double()>& random) {
  SafePhaseSearch search(kSearchBudget);
  std::vector<int> best_lines;
  int best = INT_MIN;
  for (const int l : SafeLinesOf(p)) {
    Position q = p;
    q.Draw(l);
    const std::optional<int> other = search.Value(q);
    if (!other) return std::nullopt;
    if (-*other > best) {
      best = -*other;
      best_lines.clear();
    }
    if (-*other == best) best_lines.push_back(l);
  }
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] != 0 || p.Safe(l)) continue;
    Position q = p;
    q.Draw(l);
    const int given = TakeAll(q);
    if (given > 2) continue;
    // The other player takes the gift and moves.
    const std::optional<int> other = search.Value(q);
    if (!other) return std::nullopt;
    if (-given - *other > best) {
      best = -given - *other;
      best_lines = {l};
    }
  }
  return best_lines[Pick(random, best_lines.size())];
}

// The cheapest gift of one or two boxes after which, the other player having taken it,
// `good` holds; ties go to the first in scan order; -1 when there is none.
template <typename Good>
int CheapestGift(const Position& p, const Good& good) {
  int best = -1;
  int best_given = 3;
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] != 0 || p.Safe(l)) continue;
    Position q = p;
    q.Draw(l);
    const int given = TakeAll(q);
    if (given < best_given && good(q)) {
      best = l;
      best_given = given;
    }
  }
  return best;
}

}  // namespace

BoardPos GreedyMove(const BoardGrid& board, const std::function<double()>& random) {
  const Position p = master2::FromBoard(board);
  if (const int l = GreedyTake(p); l >= 0) return Slot(l);
  const std::vector<int> safe = SafeLinesOf(p);
  if (!safe.empty()) return Slot(safe[Pick(random, safe.size())]);
  return Slot(OpenSmallest(p));
}

BoardPos SacrificeMove(const BoardGrid& board, const std::function<double()>& random,
                       bool first_player, int double_crosses) {
  const Position p = master2::FromBoard(board);
  const std::vector<int> safe = SafeLinesOf(p);
  const int safe_left = static_cast<int>(safe.size());
  if (const int l = SacrificerTake(p, safe_left); l >= 0) return Slot(l);
  if (safe.empty()) return Slot(OpenBest(p, Loony()));
  if (safe_left <= kSearchSafeLines) {
    if (const std::optional<int> l = SearchedMove(p, random)) return Slot(*l);
  }
  // Further from the end: the long chain rule on the chains the safe lines leave in scan order.
  std::vector<int> good;
  for (const int l : safe) {
    Position q = p;
    q.Draw(l);
    if (ParityWon(q, first_player, double_crosses)) good.push_back(l);
  }
  if (!good.empty()) return Slot(good[Pick(random, good.size())]);
  if (safe_left < kSacrificeSafeLines) {
    if (const int l = CheapestGift(
            p, [&](const Position& q) { return ParityWon(q, first_player, double_crosses); });
        l >= 0) {
      return Slot(l);
    }
  }
  return Slot(safe[Pick(random, safe.size())]);
}

}  // namespace stip::bench
