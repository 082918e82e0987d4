// One whole match between two computer players on a virtual console, with the field and the
// computer's promises checked after every move.
#pragma once
#include <string>
#include <vector>

namespace stip::bench {

struct SelfPlayResult {
  int score[3] = {0, 0, 0};         // index 1 and 2
  int moves = 0;                    // lines placed
  std::vector<std::string> faults;  // broken checks, empty when the match was sound
};

// Plays a match with both players named COMPUTER, player 1 at `level1`, player 2 at
// `level2`, the console's generator seeded with `seed`.
SelfPlayResult PlaySelfMatch(int level1, int level2, double seed);

// The same match for the bare engine: the computer player's choices on a field alone, each
// line placed and its boxes counted, with no console, screen, cursor walk or checks. The
// random numbers are drawn as the console draws them from the same seed.
SelfPlayResult PlayBareMatch(int level1, int level2, double seed);

}  // namespace stip::bench
