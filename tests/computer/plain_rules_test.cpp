// The computer player against the rules written out plainly: over whole matches at both
// levels, the fast search must choose the same line, draw the same random numbers and keep
// the display alive as often as the three steps done the slow, obvious way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"

namespace stip::test {
namespace {

using Grid = std::array<std::array<int, 31>, 19>;

// Whether the line slot (r, c) borders a box whose other three sides are drawn in g.
bool Closes(const Grid& g, int r, int c) {
  if (r % 2 == 0) {
    return (g[r - 2][c] && g[r - 1][c - 1] && g[r - 1][c + 1]) ||
           (g[r + 2][c] && g[r + 1][c - 1] && g[r + 1][c + 1]);
  }
  return (g[r][c - 2] && g[r - 1][c - 1] && g[r + 1][c - 1]) ||
         (g[r][c + 2] && g[r - 1][c + 1] && g[r + 1][c + 1]);
}

// Every line slot in scan order: rows 2-16, within a row its slots left to right.
template <typename F>
void Scan(F visit) {
  for (int r = 2; r <= 16; ++r) {
    for (int c = r % 2 == 0 ? 3 : 2; c <= 28; c += 2) visit(r, c);
  }
}

struct Plain {
  BoardPos move;
  int randoms = 0;
  int blinks = 0;
};

// The three steps as the rules state them, on a copy of the field.
Plain PlainChoice(const BoardGrid& board, int level, const std::vector<double>& numbers) {
  Plain out;
  Grid b{};
  Scan([&](int r, int c) { b[r][c] = board[r][c]; });
  const auto random = [&] { return numbers.at(static_cast<std::size_t>(out.randoms++)); };

  // Step 1: the first line that closes a box; a blink after each row.
  for (int r = 2; r <= 16; ++r) {
    for (int c = r % 2 == 0 ? 3 : 2; c <= 28; c += 2) {
      if (b[r][c] == 0 && Closes(b, r, c)) {
        out.move = {r, c};
        return out;
      }
    }
    ++out.blinks;
  }

  // Step 2: random draws, a blink after each.
  int draws = 0;
  int r = 0;
  int c = 0;
  bool unsafe = false;
  for (;;) {
    ++draws;
    r = 2 + static_cast<int>(std::floor(15 * random()));
    c = r % 2 == 0 ? 2 * (1 + static_cast<int>(std::floor(13 * random()))) + 1
                   : 2 * (1 + static_cast<int>(std::floor(14 * random())));
    unsafe = false;
    if (b[r][c] == 0) {
      b[r][c] = 1;
      for (int a = std::max(2, r - 2); a <= std::min(16, r + 2); ++a) {
        for (int d = std::max(2, c - 2); d <= std::min(28, c + 2); ++d) {
          const bool slot = (a % 2 == 0) != (d % 2 == 0);
          if (slot && b[a][d] == 0 && Closes(b, a, d)) unsafe = true;
        }
      }
      b[r][c] = 0;
    }
    ++out.blinks;
    if (draws >= 50) break;
    if (level == 1 && draws >= 10 && b[r][c] == 0) break;
    if (b[r][c] == 0 && !unsafe) break;
  }
  if (draws < 50) {
    out.move = {r, c};
    return out;
  }

  // Step 3: least loss, with the slots drawn for the opponent no longer candidates.
  Grid mark{};
  int best_loss = 1000;
  BoardPos best{0, 0};
  Scan([&](int cr, int cc) {
    if (b[cr][cc] != 0 || mark[cr][cc] != 0) return;
    Grid trial = b;
    trial[cr][cc] = 1;
    int loss = 0;
    bool changed = true;
    while (changed) {
      changed = false;
      Scan([&](int a, int d) {
        if (trial[a][d] != 0) return;
        const bool h = a % 2 == 0;
        const bool first = h ? (trial[a - 2][d] && trial[a - 1][d - 1] && trial[a - 1][d + 1])
                             : (trial[a][d - 2] && trial[a - 1][d - 1] && trial[a + 1][d - 1]);
        const bool second = h ? (trial[a + 2][d] && trial[a + 1][d - 1] && trial[a + 1][d + 1])
                              : (trial[a][d + 2] && trial[a - 1][d + 1] && trial[a + 1][d + 1]);
        for (const bool closed : {first, second}) {
          if (!closed) continue;
          ++loss;
          trial[a][d] = 1;
          mark[a][d] = 1;
          changed = true;
        }
      });
      ++out.blinks;
    }
    if (loss < best_loss) {
      best_loss = loss;
      best = {cr, cc};
    }
  });
  out.move = best;
  return out;
}

// Whole matches played by the plain rules (both sides at one level, then mixed), every
// position of them put to the fast search with the same random numbers.
TEST(ComputerAgainstPlainRules, SameLineSameDrawsSameBlinksOverWholeMatches) {
  std::mt19937 gen(20261220);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  int compared = 0;
  int least_loss = 0;
  for (int match = 0; match < 100; ++match) {
    BoardGrid board{};
    for (int move = 0; move < kLineSlots; ++move) {
      const int level = match % 3 == 2 ? 1 + move % 2 : 1 + match % 3;
      std::vector<double> numbers(200);
      for (double& n : numbers) n = fraction(gen);
      const Plain plain = PlainChoice(board, level, numbers);
      std::size_t used = 0;
      int blinks = 0;
      const BoardPos fast = ChooseMove(
          board, level, [&] { return numbers.at(used++); }, [&] { ++blinks; });
      ASSERT_EQ(fast, plain.move) << "match " << match << " move " << move << " level " << level;
      ASSERT_EQ(used, static_cast<std::size_t>(plain.randoms))
          << "match " << match << " move " << move;
      ASSERT_EQ(blinks, plain.blinks) << "match " << match << " move " << move;
      ASSERT_EQ(board[plain.move.row][plain.move.col], 0);
      if (plain.randoms == 100) ++least_loss;
      board[plain.move.row][plain.move.col] = 1;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 100 * kLineSlots);
  // The matches reach the least-loss step often enough for the comparison to mean something.
  EXPECT_GT(least_loss, 100);
}

}  // namespace
}  // namespace stip::test
