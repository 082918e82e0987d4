// The master level's chain search against its exhaustive solver: on endgames of real games
// with up to 30 undrawn lines, on whole small boards, and on hand-made loony endgames whose
// values the theory gives.
#include "computer/master/chains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"
#include "computer/master/loony.h"
#include "computer/master/position.h"
#include "computer/master/solver.h"

namespace stip {
namespace {

using master::ChainSearch;
using master::Position;
using master::Solver;

// The chain search's value of `p` and the value of the line it gives, both by the solver.
struct Checked {
  int chains = 0;
  int exact = 0;
  int of_line = 0;
};

Checked Check(const Position& p) {
  ChainSearch chains(18);
  const master::ChainResult c = chains.Solve(p, 50000000);
  EXPECT_TRUE(c.complete);
  Solver solver(20);
  const master::SolveResult s = solver.Solve(p, 200000000);
  EXPECT_TRUE(s.complete);
  Checked r{c.value, s.value, 0};
  Position after = p;
  const int closed = after.Draw(c.line);
  Solver rest(20);
  const int v = rest.Solve(after, 200000000).value;
  r.of_line = closed > 0 ? closed + v : -v;
  return r;
}

// The field with every line drawn but those of the boxes in the top left `rows` x `cols`
// corner, their sides shared with boxes outside drawn too: a small board of its own.
Position SmallBoard(int rows, int cols) {
  const master::Geometry& g = master::TheGeometry();
  const auto inside = [&](int box) { return box / 13 < rows && box % 13 < cols; };
  Position p;
  for (int l = 0; l < kLineSlots; ++l) {
    bool touches = false;
    bool outside = false;
    for (const int b : g.boxes_of[l]) {
      if (b == master::kNoBox) continue;
      touches = touches || inside(b);
      outside = outside || !inside(b);
    }
    if (!touches || outside) p.Draw(l);
  }
  return p;
}

TEST(MasterChains, AgreesWithTheSolverOnEndgamesOfRealGames) {
  // Games of the beginners' and the advanced level, against themselves and each other; every
  // position from 30 undrawn lines down to 14, whether a box is to be taken or not, safe
  // lines left or not.
  std::mt19937_64 gen(11);
  const std::function<double()> random = [&] {
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  int positions = 0;
  int loony = 0;
  for (int game = 0; game < 24; ++game) {
    BoardGrid b{};
    int ply = 0;
    while (kLineSlots - CountDrawnLines(b) > 14) {
      const Position p = master::FromBoard(b);
      if (p.undrawn <= 30) {
        const Checked r = Check(p);
        EXPECT_EQ(r.chains, r.exact) << "game " << game << ", " << p.undrawn << " lines";
        EXPECT_EQ(r.of_line, r.exact) << "game " << game << ", " << p.undrawn << " lines";
        ++positions;
        loony += ChainSearch::SafeCount(p) == 0 ? 1 : 0;
      }
      const int level = (game % 3 == 0 || (game % 3 == 1 && ply % 2 == 0)) ? 1 : 2;
      const BoardPos m = ChooseMove(b, level, random, {});
      b[m.row][m.col] = 1;
      ++ply;
    }
  }
  EXPECT_GT(positions, 200);
  EXPECT_GT(loony, 20) << "loony endgames among them";
}

TEST(MasterChains, AgreesWithTheSolverOnWholeSmallBoards) {
  const struct {
    int rows, cols;
  } boards[] = {{1, 1}, {1, 3}, {2, 2}, {1, 6}, {2, 3}, {3, 3}, {2, 4}, {2, 5}, {3, 4}};
  for (const auto& board : boards) {
    const Position p = SmallBoard(board.rows, board.cols);
    const Checked r = Check(p);
    const std::string name = std::to_string(board.rows) + "x" + std::to_string(board.cols);
    EXPECT_EQ(r.chains, r.exact) << name;
    EXPECT_EQ(r.of_line, r.exact) << name;
  }
}

// The solver's value of drawing `line` in `p`, for the player to move in `p`.
int LineValue(const Position& p, int line) {
  Position after = p;
  const int closed = after.Draw(line);
  Solver solver(20);
  const master::SolveResult r = solver.Solve(after, 200000000);
  EXPECT_TRUE(r.complete);
  return closed > 0 ? closed + r.value : -r.value;
}

TEST(MasterChains, ASearchCutShortKeepsTheBestLineItFinishedTheAskedOneFirst) {
  // A whole board of 3 x 3 boxes, searched with budgets too small to finish, the line
  // asked for searched first: any line given back has the value given, is worth at least
  // the line asked for (the best, where the best was asked for), and no more than the best.
  const Position p = SmallBoard(3, 3);
  ChainSearch full(18);
  const master::ChainResult whole = full.Solve(p, 50000000);
  ASSERT_TRUE(whole.complete);
  ASSERT_GE(whole.nodes, 1000);
  std::vector<int> lines;
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0) lines.push_back(l);
  }
  int given = 0;
  for (const int first : {lines.front(), lines[lines.size() / 2], lines.back(), whole.line}) {
    const int of_first = LineValue(p, first);
    for (const long budget : {whole.nodes / 8, whole.nodes / 3, whole.nodes - 1}) {
      ChainSearch cut(18);
      const master::ChainResult r = cut.Solve(p, budget, first);
      const std::string at = "first " + std::to_string(first) + ", " + std::to_string(budget);
      if (r.complete) {
        // Searching a good line first may finish sooner than the search's own order.
        EXPECT_EQ(r.value, whole.value) << at;
        continue;
      }
      if (r.line < 0) continue;
      ++given;
      EXPECT_EQ(LineValue(p, r.line), r.value) << at;
      EXPECT_GE(r.value, of_first) << at;
      EXPECT_LE(r.value, whole.value) << at;
      if (first == whole.line) {
        EXPECT_EQ(r.value, whole.value) << at;
      }
    }
  }
  EXPECT_GT(given, 0) << "no search cut short gave a line back";
  // The smallest budget that gives a line back finishes just the line asked for.
  for (const int first : {lines.back(), lines[lines.size() / 2]}) {
    long lo = 1;
    long hi = whole.nodes;
    while (lo < hi) {
      const long mid = (lo + hi) / 2;
      ChainSearch cut(18);
      if (cut.Solve(p, mid, first).line >= 0) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    ChainSearch cut(18);
    EXPECT_EQ(cut.Solve(p, lo, first).line, first) << "budget " << lo;
  }
}

// A loony endgame of a whole field: safe lines drawn at random, seeded, until none is left.
Position RandomLoonyEndgame(std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  Position p;
  while (true) {
    std::vector<int> safe;
    for (int l = 0; l < kLineSlots; ++l) {
      if (p.drawn[l] == 0 && p.Safe(l)) safe.push_back(l);
    }
    if (safe.empty()) return p;
    p.Draw(safe[gen() % safe.size()]);
  }
}

TEST(MasterChains, StructureValuesAgreeWithTheSearchOnLoonyEndgamesOfWholeFields) {
  // Endgames of 99-103 undrawn lines, each searched line by line and valued as a structure
  // of chains between junctions. Among them: a chain that runs from a junction back to it
  // (seeds 52, 216: once it is taken the junction has one side left, and the taker goes on
  // through it into the chain beyond), and chains of different lengths between the same two
  // junctions, where opening the shortest is not best (286, 300).
  for (const std::uint64_t seed : {52, 216, 286, 300, 7, 8, 9, 10, 17, 24, 29, 34, 35, 38}) {
    const Position p = RandomLoonyEndgame(seed);
    ASSERT_EQ(ChainSearch::SafeCount(p), 0);
    ChainSearch lines(18, {}, false);
    const master::ChainResult r = lines.Solve(p, 3000000);
    ASSERT_TRUE(r.complete) << "seed " << seed;
    master::LoonyValues values;
    EXPECT_EQ(values.StructureValue(master::LoonyValues::StructureOf(p, nullptr, nullptr, nullptr),
                                    10000000),
              r.value)
        << "seed " << seed;
    ChainSearch structures(18);
    EXPECT_EQ(structures.Solve(p, 10000000).value, r.value) << "seed " << seed;
  }
}

// Boxes by (row, column) of the 13 x 7 field.
struct Box {
  int row, col;
};

// The position with every line drawn but those of the given chains and loops, each given by
// its boxes in order: the lines between neighbours (a loop's last and first too) and, for a
// chain, a side of each end box on the field's edge.
Position Pieces(const std::vector<std::vector<Box>>& chains,
                const std::vector<std::vector<Box>>& loops) {
  const master::Geometry& g = master::TheGeometry();
  const auto box = [](const Box& b) { return b.row * 13 + b.col; };
  const auto between = [&](int a, int b) {
    for (const int l : g.lines_of[a]) {
      if (g.boxes_of[l][0] == b || g.boxes_of[l][1] == b) return l;
    }
    return -1;
  };
  const auto edge_side = [&](int a, int not_line) {
    for (const int l : g.lines_of[a]) {
      if (l != not_line && (g.boxes_of[l][0] == master::kNoBox || g.boxes_of[l][1] == master::kNoBox))
        return l;
    }
    return -1;
  };
  std::vector<int> open;
  const auto link = [&](const std::vector<Box>& boxes, bool loop) {
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i)
      open.push_back(between(box(boxes[i]), box(boxes[i + 1])));
    if (loop) {
      open.push_back(between(box(boxes.back()), box(boxes.front())));
    } else {
      open.push_back(edge_side(box(boxes.front()), -1));
      open.push_back(edge_side(box(boxes.back()), open.back()));
    }
  };
  for (const auto& c : chains) link(c, false);
  for (const auto& l : loops) link(l, true);
  Position p;
  for (int l = 0; l < kLineSlots; ++l) {
    if (std::find(open.begin(), open.end(), l) == open.end()) p.Draw(l);
  }
  return p;
}

// The boxes from `from` to `to` along one row or column.
std::vector<Box> Boxes(Box from, Box to) {
  std::vector<Box> out{from};
  while (out.back().row != to.row || out.back().col != to.col) {
    Box b = out.back();
    b.row += (to.row > b.row) - (to.row < b.row);
    b.col += (to.col > b.col) - (to.col < b.col);
    out.push_back(b);
  }
  return out;
}

std::vector<Box> Joined(std::vector<Box> a, const std::vector<Box>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(MasterChains, StructureValuesKeptForOneStructureAreNeverTakenForAnother) {
  // Structures valued one after another by one table, each against the search line by
  // line. Two chains of nine and a loop of four, then a chain of nineteen and one or two
  // loops of four, is the order of a lost game in which the second came out five boxes too
  // good for the opener (-10 and -6): the first was kept under the second's key.
  const std::vector<Box> nine_a = Boxes({6, 0}, {6, 8});
  const std::vector<Box> nine_b = Boxes({0, 4}, {0, 12});
  const std::vector<Box> nineteen = Joined(Boxes({0, 0}, {0, 12}), Boxes({1, 12}, {6, 12}));
  const std::vector<Box> four_a = {{2, 2}, {2, 3}, {3, 3}, {3, 2}};
  const std::vector<Box> four_b = {{2, 6}, {2, 7}, {3, 7}, {3, 6}};
  const struct {
    const char* name;
    Position p;
    int value;
  } in_order[] = {
      {"9 9 L4", Pieces({nine_a, nine_b}, {four_a}), -10},
      {"19 L4", Pieces({nineteen}, {four_a}), -15},
      {"9 9 L4 L4", Pieces({nine_a, nine_b}, {four_a, four_b}), -6},
      {"19 L4 L4", Pieces({nineteen}, {four_a, four_b}), -11},
  };
  master::LoonyValues values;
  for (const auto& c : in_order) {
    ChainSearch lines(16, {}, false);
    const master::ChainResult r = lines.Solve(c.p, 1000000);
    ASSERT_TRUE(r.complete) << c.name;
    EXPECT_EQ(r.value, c.value) << c.name;
    EXPECT_EQ(values.StructureValue(
                  master::LoonyValues::StructureOf(c.p, nullptr, nullptr, nullptr), 1000000),
              r.value)
        << c.name;
  }
  // Every structure of up to three chains and loops apart, valued by one table, against
  // the values of separate chains and loops.
  std::vector<master::Piece> kinds;
  for (int n = 1; n <= 24; ++n) kinds.push_back({false, n});
  for (int n = 4; n <= 16; n += 2) kinds.push_back({true, n});
  master::LoonyValues shared;
  master::LoonyValues exact;
  int wrong = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    for (std::size_t j = i; j <= kinds.size(); ++j) {
      for (std::size_t k = j; k <= kinds.size(); ++k) {
        std::vector<master::Piece> pieces{kinds[i]};
        if (j < kinds.size()) pieces.push_back(kinds[j]);
        if (j < kinds.size() && k < kinds.size()) pieces.push_back(kinds[k]);
        if (j == kinds.size() && k < kinds.size()) continue;
        master::Structure s;
        for (const master::Piece& piece : pieces) {
          if (piece.loop) {
            s.loops.push_back(piece.boxes);
          } else {
            s.edges.push_back({-1, -1, piece.boxes});
          }
        }
        const std::optional<int> v = shared.StructureValue(s, 1000000);
        ASSERT_TRUE(v.has_value());
        if (*v != exact.ExactValue(pieces)) ++wrong;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "structures valued wrong after others";
}

TEST(MasterChains, TablesKeptFromSearchToSearchGiveTheValuesOfFreshOnes) {
  // As the master keeps its tables for a match: one chain search (a small table, so that
  // entries are replaced often) and one solver value the positions of games one after
  // another on budgets that often cut them short. Whatever was kept from searches cut short
  // or searched under other windows, every search that finishes gives a fresh search's value.
  std::mt19937_64 gen(5);
  const std::function<double()> random = [&] {
    return static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  ChainSearch kept(12);
  Solver kept_solver(10);
  const long budgets[] = {20, 500, 3000000};
  int finished = 0;
  int cut = 0;
  int solved = 0;
  std::size_t turn = 0;
  for (int game = 0; game < 4; ++game) {
    BoardGrid b{};
    while (CountDrawnLines(b) < kLineSlots) {
      const Position p = master::FromBoard(b);
      if (ChainSearch::SafeCount(p) <= 2) {
        const long budget = budgets[turn++ % 3];
        const master::ChainResult r = kept.Solve(p, budget);
        if (r.complete) {
          ChainSearch fresh(18);
          const master::ChainResult f = fresh.Solve(p, 50000000);
          ASSERT_TRUE(f.complete);
          EXPECT_EQ(r.value, f.value) << "game " << game << ", " << p.undrawn << " lines";
          ++finished;
        } else {
          ++cut;
        }
        if (p.undrawn <= 26) {
          const master::SolveResult s = kept_solver.Solve(p, budget);
          if (s.complete) {
            Solver fresh(16);
            EXPECT_EQ(s.value, fresh.Solve(p, 50000000).value) << "game " << game;
            ++solved;
          }
        }
      }
      const BoardPos m = ChooseMove(b, game % 2 == 0 ? 2 : 1, random, {});
      b[m.row][m.col] = 1;
    }
  }
  EXPECT_GT(finished, 100);
  EXPECT_GT(cut, 8) << "searches cut short in between";
  EXPECT_GT(solved, 30);
}

TEST(MasterChains, SolvesLoonyEndgamesFarBeyondTheSolver) {
  // Thirteen columns, each a chain of seven from edge to edge, 104 lines undrawn. The other
  // player keeps control by all-but-two: 12 x (5 - 2) + 7 = 43 boxes ahead of the opener.
  ChainSearch chains(16);
  const master::ChainResult r = chains.Solve(master::FromBoard(test::Ladders()), 100000);
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.value, -43);
  // One chain opened: the other takes five, leaves two, and the opener must open the next
  // of twelve (-40 for the opener): 5 - 2 + 40.
  BoardGrid b = test::Ladders();
  b[2][3] = 1;  // the top of the first column
  const Position opened = master::FromBoard(b);
  const master::ChainResult answer = chains.Solve(opened, 100000);
  ASSERT_TRUE(answer.complete);
  EXPECT_EQ(answer.value, 43);
}

}  // namespace
}  // namespace stip
