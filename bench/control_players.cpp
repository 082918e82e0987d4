#include "control_players.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "master1/position.h"
#include "offers.h"

namespace stip::bench {
namespace {

using master1::Position;

std::size_t Pick(const std::function<double()>& random, std::size_t n) {
  const double x = random();
  return std::min(n - 1, static_cast<std::size_t>(std::max(0.0, x) * static_cast<double>(n)));
}

BoardPos Slot(int line) { return master1::TheGeometry().slot[line]; }

// True when, after `p` has its offers taken, a chain of three or more boxes or a loop is
// left besides the offer being decided on.
bool FurtherLongChain(const Position& p) {
  Position rest = p;
  TakeAll(rest);
  for (const master1::Component& c : master1::Components(rest, false)) {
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
  for (const master1::Component& c : master1::Components(p, false)) n += !c.loop && c.boxes >= 3;
  return n;
}

// Whether the long chain rule gives the mover control, the chains counted as they stand
// once the safe lines are played out.
bool ParityWon(const Position& p, bool first_player, int double_crosses) {
  const bool even = (LongChainsAtEnd(p) + double_crosses) % 2 == 0;
  return even == first_player;
}

// The safe phase searched to its end, both players drawing only safe lines, each end valued
// by the long chain rule on the chains as they stand; gives up past a budget of positions.
class SafePhaseSearch {
 public:
  SafePhaseSearch(int double_crosses, long budget) : crosses_(double_crosses), budget_(budget) {}

  // Whether the mover (the player who began when `mover_first`) wins the parity; nullopt
  // when the budget ran out.
  std::optional<bool> MoverWins(const Position& p, bool mover_first) {
    const bool won = Search(p, mover_first);
    if (budget_ < 0) return std::nullopt;
    return won;
  }

 private:
  bool Search(const Position& p, bool mover_first) {
    if (--budget_ < 0) return false;
    const std::uint64_t key = p.hash ^ (mover_first ? 1 : 0);
    if (const auto it = seen_.find(key); it != seen_.end()) return it->second;
    const std::vector<int> safe = SafeLinesOf(p);
    bool won = false;
    if (safe.empty()) {
      won = ParityWon(p, mover_first, crosses_);
    } else {
      for (const int l : safe) {
        Position q = p;
        q.Draw(l);
        if (!Search(q, !mover_first)) {
          won = true;
          break;
        }
        if (budget_ < 0) return false;
      }
    }
    seen_[key] = won;
    return won;
  }

  int crosses_;
  long budget_;
  std::unordered_map<std::uint64_t, bool> seen_;
};

// The sacrificer's answer to an offer in the safe phase: take, or decline two boxes when
// only declining keeps the parity; -1 when nothing is on offer.
int SacrificerTake(const Position& p, bool first, int crosses) {
  const std::vector<Offer> offers = OffersOf(p);
  if (offers.empty()) return -1;
  for (const Offer& o : offers) {
    if (o.decline < 0) return o.take;
  }
  if (offers.size() > 1) return offers.front().take;
  const Offer& last = offers.front();
  Position taken = p;
  TakeAll(taken);
  if (SafeLinesOf(taken).empty()) return GreedyTake(p);
  if (ParityWon(taken, first, crosses)) return last.take;
  Position declined = p;
  declined.Draw(last.decline);
  // The other player takes the boxes left with one line closing two (a double-cross).
  TakeAll(declined);
  const int crosses_after = crosses + (last.both_open ? 2 : 1);
  return ParityWon(declined, first, crosses_after) ? last.decline : last.take;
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
    if (given >= best_given) continue;
    if (good(q)) {
      best = l;
      best_given = given;
    }
  }
  return best;
}

// Near the end of the safe phase: a safe line that wins the parity against every answer,
// else the cheapest gift after which the other player cannot win it; nullopt when the
// search ran out of budget, or neither exists and a random safe line is as good as any.
std::optional<int> SearchedMove(const Position& p, const std::function<double()>& random,
                                bool first, int crosses) {
  SafePhaseSearch search(crosses, kSearchBudget);
  std::vector<int> good;
  for (const int l : SafeLinesOf(p)) {
    Position q = p;
    q.Draw(l);
    const std::optional<bool> other_wins = search.MoverWins(q, !first);
    if (!other_wins) return std::nullopt;
    if (!*other_wins) good.push_back(l);
  }
  if (!good.empty()) return good[Pick(random, good.size())];
  const int gift = CheapestGift(p, [&](const Position& q) {
    const std::optional<bool> other_wins = search.MoverWins(q, !first);
    return other_wins && !*other_wins;
  });
  if (gift >= 0) return gift;
  return std::nullopt;
}

}  // namespace

BoardPos GreedyMove(const BoardGrid& board, const std::function<double()>& random) {
  const Position p = master1::FromBoard(board);
  if (const int l = GreedyTake(p); l >= 0) return Slot(l);
  const std::vector<int> safe = SafeLinesOf(p);
  if (!safe.empty()) return Slot(safe[Pick(random, safe.size())]);
  return Slot(OpenSmallest(p));
}

BoardPos SacrificeMove(const BoardGrid& board, const std::function<double()>& random,
                       bool first_player, int double_crosses) {
  const Position p = master1::FromBoard(board);
  if (const int l = SacrificerTake(p, first_player, double_crosses); l >= 0) return Slot(l);
  const std::vector<int> safe = SafeLinesOf(p);
  if (safe.empty()) return Slot(OpenSmallest(p));
  if (static_cast<int>(safe.size()) <= kSearchSafeLines) {
    if (const std::optional<int> l = SearchedMove(p, random, first_player, double_crosses)) {
      return Slot(*l);
    }
  }
  std::vector<int> good;
  for (const int l : safe) {
    Position q = p;
    q.Draw(l);
    if (ParityWon(q, first_player, double_crosses)) good.push_back(l);
  }
  if (!good.empty()) return Slot(good[Pick(random, good.size())]);
  if (static_cast<int>(safe.size()) < kSacrificeSafeLines) {
    if (const int l = CheapestGift(
            p, [&](const Position& q) { return ParityWon(q, first_player, double_crosses); });
        l >= 0) {
      return Slot(l);
    }
  }
  return Slot(safe[Pick(random, safe.size())]);
}

}  // namespace stip::bench
