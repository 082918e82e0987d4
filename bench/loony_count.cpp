#include "loony_count.h"

#include <algorithm>
#include <climits>

namespace stip::bench {

int LoonyCount::OpenerValue(std::vector<int> chains, std::vector<int> loops) {
  if (chains.empty() && loops.empty()) return 0;
  std::sort(chains.begin(), chains.end());
  std::sort(loops.begin(), loops.end());
  std::string key(chains.begin(), chains.end());
  key.push_back('\xff');
  key.append(loops.begin(), loops.end());
  if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
  int best = INT_MIN;
  // Pieces of one size are alike: each size is tried once.
  for (std::size_t i = 0; i < chains.size(); ++i) {
    if (i > 0 && chains[i] == chains[i - 1]) continue;
    best = std::max(best, OpeningValue(chains, loops, i, false));
  }
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (i > 0 && loops[i] == loops[i - 1]) continue;
    best = std::max(best, OpeningValue(chains, loops, i, true));
  }
  memo_.emplace(std::move(key), best);
  return best;
}

int LoonyCount::OpeningValue(const std::vector<int>& chains, const std::vector<int>& loops,
                             std::size_t index, bool loop) {
  std::vector<int> rest_chains = chains;
  std::vector<int> rest_loops = loops;
  std::vector<int>& from = loop ? rest_loops : rest_chains;
  const int boxes = from[index];
  from.erase(from.begin() + static_cast<long>(index));
  // A chain of one or two is opened so that it cannot be declined (two in its middle).
  const bool declinable = loop || boxes >= 3;
  int answer = AnswerValue(boxes, loop, false, rest_chains, rest_loops);
  if (declinable) {
    answer = std::max(answer, AnswerValue(boxes, loop, true, rest_chains, rest_loops));
  }
  return -answer;
}

int LoonyCount::AnswerValue(int boxes, bool loop, bool decline, const std::vector<int>& chains,
                            const std::vector<int>& loops) {
  if (!decline) return boxes + OpenerValue(chains, loops);
  const int left = loop ? 4 : 2;
  // Takes all but `left`, which the other player takes before opening the next piece.
  return (boxes - left) - left - OpenerValue(chains, loops);
}

int LoonyCount::OpenerValue(const master2::Position& p) {
  const std::vector<master2::Component> cs = master2::Components(p, false);
  // Chains meeting at a junction box: the smaller arms are taken first, after which the two
  // largest join through the junction box into one chain. Sets of joined chains by a root.
  std::vector<int> root(cs.size());
  std::vector<int> boxes(cs.size());
  for (std::size_t i = 0; i < cs.size(); ++i) {
    root[i] = static_cast<int>(i);
    boxes[i] = cs[i].boxes;
  }
  const auto find = [&](int i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  const master2::Geometry& g = master2::TheGeometry();
  std::vector<std::vector<int>> arms(kBoxes);
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (cs[i].loop) continue;
    for (const int end : {cs[i].first_line, cs[i].last_line}) {
      if (end < 0) continue;
      for (const int b : g.boxes_of[end]) {
        if (b != master2::kNoBox && p.sides[b] < 2) arms[b].push_back(static_cast<int>(i));
      }
    }
  }
  std::vector<int> lone;  // junction boxes with no chain to join
  for (int j = 0; j < kBoxes; ++j) {
    std::vector<int>& a = arms[j];
    if (a.empty()) {
      if (p.sides[j] < 2) lone.push_back(1);
      continue;
    }
    std::sort(a.begin(), a.end(), [&](int x, int y) { return cs[x].boxes > cs[y].boxes; });
    const int first = find(a[0]);
    if (a.size() >= 2 && find(a[1]) != first) {
      const int second = find(a[1]);
      root[second] = first;
      boxes[first] += boxes[second];
    }
    boxes[first] += 1;
  }
  std::vector<int> chains = lone;
  std::vector<int> loops;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (cs[i].boxes == 0 || find(static_cast<int>(i)) != static_cast<int>(i)) continue;
    (cs[i].loop ? loops : chains).push_back(boxes[i]);
  }
  return OpenerValue(std::move(chains), std::move(loops));
}

}  // namespace stip::bench
