// stippelveld-chain-reach: the master's chain search on positions read from standard input,
// one per line as stippelveld-strength --dump-chain-positions prints them ("position " and a
// 0 or 1 for each line slot in order). Each is searched afresh up to the budget given
// (default 4 000 000 positions); prints how many it solved within the master's own budget and
// within the one given, the positions searched and the time per position searched.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "computer/master/chains.h"
#include "parse_number.h"

int main(int argc, char** argv) {
  long budget = 4000000;
  if (argc > 2 ||
      (argc == 2 && (!stip::bench::ParseNumber(std::string_view(argv[1]), budget) || budget < 1))) {
    std::fputs("usage: stippelveld-chain-reach [BUDGET] < positions\n", stderr);
    return 2;
  }
  std::vector<long> solved;  // the positions searched by each one solved
  long unsolved = 0;
  long searched = 0;
  double seconds = 0;
  std::string word, lines;
  while (std::cin >> word >> lines) {
    if (word != "position" || lines.size() != static_cast<std::size_t>(stip::kLineSlots) ||
        lines.find_first_not_of("01") != std::string::npos) {
      std::fputs("stippelveld-chain-reach: a line is no position\n", stderr);
      return 2;
    }
    stip::master::Position p;
    for (int l = 0; l < stip::kLineSlots; ++l) {
      if (lines[static_cast<std::size_t>(l)] == '1') p.Draw(l);
    }
    stip::master::ChainSearch search(18);
    const auto start = std::chrono::steady_clock::now();
    const stip::master::ChainResult r = search.Solve(p, budget);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    searched += r.nodes;
    if (r.complete) {
      solved.push_back(r.nodes);
    } else {
      ++unsolved;
    }
  }
  const auto within = std::count_if(solved.begin(), solved.end(),
                                    [](long n) { return n <= stip::master::kRootChainBudget; });
  std::printf("%zu positions: %ld solved within the master's budget of %ld, %zu within %ld\n",
              solved.size() + static_cast<std::size_t>(unsolved), static_cast<long>(within),
              stip::master::kRootChainBudget, solved.size(), budget);
  std::printf("%ld positions searched, %.3f us each\n", searched,
              searched > 0 ? seconds * 1e6 / static_cast<double>(searched) : 0.0);
  return 0;
}
