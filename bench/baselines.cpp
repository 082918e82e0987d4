#include "baselines.h"

#include <algorithm>
#include <vector>

#include "master2/position.h"
#include "offers.h"

namespace stip::bench {
namespace {

using master2::kNoBox;
using master2::Position;
using master2::TheGeometry;

std::size_t Pick(const std::function<double()>& random, std::size_t n) {
  const double x = random();
  return std::min(n - 1, static_cast<std::size_t>(std::max(0.0, x) * static_cast<double>(n)));
}

// A box to take, or the double-dealing line that leaves the last two (four) of a chain
// (loop) to the other player; -1 when there is nothing to take.
int CaptureOrDecline(const Position& p) {
  int decline = -1;
  int take = -1;
  int chains = 0;
  for (int a = 0; a < kBoxes; ++a) {
    if (p.sides[a] != 3) continue;
    const int l = OpenLineOf(p, a, -1);
    const int n = OtherBox(l, a);
    if (n == kNoBox || p.sides[n] != 2) return l;
    int boxes = 1;
    int box = n;
    int from = l;
    int second = -1;
    bool both_open = false;
    while (true) {
      ++boxes;
      const int next_line = OpenLineOf(p, box, from);
      if (boxes == 2) second = next_line;
      const int next = OtherBox(next_line, box);
      if (next == kNoBox || p.sides[next] < 2) break;
      if (p.sides[next] == 3) {
        both_open = true;
        ++boxes;
        break;
      }
      box = next;
      from = next_line;
    }
    ++chains;
    take = l;
    if ((!both_open && boxes == 2) || (both_open && boxes == 4)) {
      decline = second;
    } else {
      return l;
    }
  }
  if (take < 0) return -1;
  // Keeps control only when no safe line is left and more than this chain remains.
  const int boxes_left = [&] {
    int n = 0;
    for (int b = 0; b < kBoxes; ++b) n += p.sides[b] < 4 ? 1 : 0;
    return n;
  }();
  if (chains == 1 && SafeLinesOf(p).empty() && boxes_left > 4) return decline;
  return take;
}

BoardPos Slot(int line) { return TheGeometry().slot[line]; }

// Long chains after the safe lines are played out in scan order.
int LongChainsAtEnd(Position p) {
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0 && p.Safe(l)) p.Draw(l);
  }
  return master2::CountLongChains(p);
}

}  // namespace

BoardPos DoubleDealingMove(const BoardGrid& board, const std::function<double()>& random) {
  const Position p = master2::FromBoard(board);
  if (const int l = CaptureOrDecline(p); l >= 0) return Slot(l);
  const std::vector<int> safe = SafeLinesOf(p);
  if (!safe.empty()) return Slot(safe[Pick(random, safe.size())]);
  return Slot(OpenSmallest(p));
}

BoardPos LongChainRuleMove(const BoardGrid& board, const std::function<double()>& random,
                           bool first_player) {
  Position p = master2::FromBoard(board);
  if (const int l = CaptureOrDecline(p); l >= 0) return Slot(l);
  const std::vector<int> safe = SafeLinesOf(p);
  if (safe.empty()) return Slot(OpenSmallest(p));
  // 112 dots: the first player wants an even number of long chains, the second an odd one.
  std::vector<int> good;
  for (const int l : safe) {
    p.Draw(l);
    const int chains = LongChainsAtEnd(p);
    p.Undraw(l);
    if ((chains % 2 == 0) == first_player) good.push_back(l);
  }
  const std::vector<int>& from = good.empty() ? safe : good;
  return Slot(from[Pick(random, from.size())]);
}

}  // namespace stip::bench
