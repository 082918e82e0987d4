// The sparring partner against the exhaustive search written apart from it (bench/exhaustive.h)
// on small endgames of random games: its whole-turn values, and the lines it plays.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "exhaustive.h"
#include "master2/position.h"
#include "offers.h"
#include "sparring/safe_game.h"
#include "sparring/sparring.h"

namespace stip::sparring {
namespace {

using master2::Position;

// A position of a random game with at most `undrawn` lines left: random safe lines first
// (all of them, or stopping early where `keep_safe`), then random lines, every box offered
// taken at once; with `offer_left` one more line then offers boxes.
Position RandomEndgame(std::mt19937& gen, int undrawn, bool keep_safe, bool offer_left) {
  Position p;
  const auto pick = [&](const std::vector<int>& lines) {
    return lines[std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(gen)];
  };
  while (p.undrawn > undrawn) {
    const std::vector<int> safe = bench::SafeLinesOf(p);
    if (!safe.empty() && !(keep_safe && p.undrawn <= undrawn + 6)) {
      p.Draw(pick(safe));
      continue;
    }
    std::vector<int> any;
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0) any.push_back(l);
    }
    p.Draw(pick(any));
    bench::TakeAll(p);
  }
  if (offer_left) {
    // One more line that gives a box its third side.
    std::vector<int> offering;
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0 && !p.Safe(l)) offering.push_back(l);
    }
    if (!offering.empty()) p.Draw(pick(offering));
  }
  return p;
}

struct Kind {
  const char* name;
  int undrawn;
  bool keep_safe;
  bool offer_left;
};

// Loony endgames of chains, loops and junctions, positions with safe lines and sacrifices
// still to be made, and positions with boxes on offer (take or decline).
const Kind kKinds[] = {
    {"loony 16", 16, false, false}, {"loony 20", 20, false, false},
    {"safe 18", 18, true, false},   {"safe 20", 20, true, false},
    {"offer 18", 18, false, true},  {"offer safe 18", 18, true, true},
};

TEST(Sparring, WholeTurnValuesAgreeWithTheExhaustiveSearch) {
  std::mt19937 gen(29);
  Engine engine;
  for (const Kind& k : kKinds) {
    if (k.offer_left) continue;
    for (int i = 0; i < 10; ++i) {
      const Position p = RandomEndgame(gen, k.undrawn, k.keep_safe, false);
      const BoardGrid board = master2::ToBoard(p);
      EXPECT_EQ(engine.ExactValue(p), bench::ExhaustiveValue(board)) << k.name << " #" << i;
    }
  }
}

TEST(Sparring, PlaysTheBestLineOfSmallEndgames) {
  std::mt19937 gen(5);
  Engine engine;
  const auto random = [&gen] { return std::uniform_real_distribution<double>(0, 1)(gen); };
  int offers = 0;
  for (const Kind& k : kKinds) {
    for (int i = 0; i < 8; ++i) {
      const Position p = RandomEndgame(gen, k.undrawn, k.keep_safe, k.offer_left);
      offers += p.three_sided > 0 ? 1 : 0;
      const BoardGrid board = master2::ToBoard(p);
      const BoardPos m = engine.Move(board, random);
      ASSERT_EQ(board[m.row][m.col], 0) << k.name << " #" << i;
      EXPECT_EQ(bench::ExhaustiveLineValue(board, m), bench::ExhaustiveValue(board))
          << k.name << " #" << i;
    }
  }
  EXPECT_GT(offers, 8);  // the answers to offers were tried
}

// Berlekamp's values of simple loony endgames, for the player who must open.
TEST(Sparring, SimpleLoonyValues) {
  struct Case {
    std::vector<int> chains, loops;
    int value;
  };
  const Case cases[] = {
      {{3}, {}, -3},         {{3, 3}, {}, -2},    {{1, 3}, {}, 2},      {{2, 3}, {}, 1},
      {{}, {4}, -4},         {{}, {4, 4}, 0},     {{4}, {4}, 0},       {{3, 3, 3}, {}, -1},
      {{1, 1, 5}, {}, -5},   {{6, 6}, {}, -8},    {{}, {6, 4}, -2},     {{2, 2}, {}, 0},
  };
  Engine engine;
  for (const Case& c : cases) {
    EXPECT_EQ(engine.SimpleLoonyValue(c.chains, c.loops), c.value)
        << c.chains.size() << " chains, " << c.loops.size() << " loops";
  }
}

// The recursion in full, every piece tried at every step, without the controlled-value
// shortcut the engine takes.
int FullLoonyValue(std::vector<int> chains, std::vector<int> loops) {
  int best = chains.empty() && loops.empty() ? 0 : -1000;
  for (int kind = 0; kind < 2; ++kind) {
    std::vector<int>& pieces = kind == 0 ? chains : loops;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const int c = pieces[i];
      pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
      const int v = FullLoonyValue(chains, loops);
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i), c);
      const int d = kind == 0 ? (c <= 2 ? 1000 : 4) : 8;  // 1000: cannot be declined
      best = std::max(best, -std::max(c + v, c - d - v));
    }
  }
  return best;
}

TEST(Sparring, SimpleLoonyShortcutAgreesWithTheFullRecursion) {
  std::mt19937 gen(7);
  Engine engine;
  for (int i = 0; i < 300; ++i) {
    std::vector<int> chains, loops;
    const int n = std::uniform_int_distribution<int>(1, 6)(gen);
    for (int k = 0; k < n; ++k) {
      if (std::uniform_int_distribution<int>(0, 3)(gen) == 0) {
        loops.push_back(std::uniform_int_distribution<int>(4, 10)(gen));
      } else {
        chains.push_back(std::uniform_int_distribution<int>(1, 9)(gen));
      }
    }
    std::string what;
    for (const int c : chains) what += " " + std::to_string(c);
    what += " /";
    for (const int c : loops) what += " " + std::to_string(c);
    EXPECT_EQ(engine.SimpleLoonyValue(chains, loops), FullLoonyValue(chains, loops)) << what;
  }
}

}  // namespace
}  // namespace stip::sparring

namespace stip::sparring {
namespace {

// The game of safe lines searched on the whole field, line by line, with no regions and no
// shapes.
int WholeFieldGrundy(master2::Position& p, std::map<std::uint64_t, int>& seen) {
  if (const auto it = seen.find(p.hash); it != seen.end()) return it->second;
  std::uint64_t reached = 0;
  for (const int l : bench::SafeLinesOf(p)) {
    master2::Position q = p;
    q.Draw(l);
    reached |= std::uint64_t{1} << WholeFieldGrundy(q, seen);
  }
  int mex = 0;
  while ((reached >> mex & 1) != 0) ++mex;
  seen[p.hash] = mex;
  return mex;
}

TEST(SparringSafeGame, RegionsAndShapesAgreeWithTheWholeFieldSearch) {
  std::mt19937 gen(11);
  SafeGame game;  // one table of shapes for every position, as in play
  int nonzero = 0;
  for (int i = 0; i < 40; ++i) {
    // Random safe lines until only a few are left.
    master2::Position p;
    const std::size_t left = 4 + static_cast<std::size_t>(i % 12);
    for (std::vector<int> safe = bench::SafeLinesOf(p); safe.size() > left;
         safe = bench::SafeLinesOf(p)) {
      p.Draw(safe[std::uniform_int_distribution<std::size_t>(0, safe.size() - 1)(gen)]);
    }
    std::map<std::uint64_t, int> seen;
    master2::Position copy = p;
    const int whole = WholeFieldGrundy(copy, seen);
    const int value = game.Value(p);
    ASSERT_TRUE(game.exact()) << i;
    EXPECT_EQ(value, whole) << i;
    nonzero += whole != 0 ? 1 : 0;
  }
  EXPECT_GT(nonzero, 5);
  EXPECT_LT(nonzero, 35);
}

}  // namespace
}  // namespace stip::sparring
