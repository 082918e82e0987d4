// The master's one random number: ChooseMove draws exactly one for the master and plays
// ChooseMasterMove with it, so that another instance of the engine (the web page's worker)
// given the field and that number makes the same move.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "computer/computer.h"
#include "computer/fixtures.h"

namespace stip {
namespace {

double Fraction(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-53; }

// The lines of a game of `first` against the advanced level, every number from `seed`, up to
// `lines` lines (all of them by default).
std::vector<BoardPos> PlayGame(std::uint64_t seed, int first = kMasterLevel,
                               int lines_wanted = kLineSlots) {
  std::mt19937_64 gen(seed);
  const std::function<double()> random = [&] { return Fraction(gen); };
  BoardGrid b{};
  std::vector<BoardPos> lines;
  int mover = 0;
  while (CountDrawnLines(b) < lines_wanted) {
    const BoardPos m = ChooseMove(b, mover == 0 ? first : 2, random, {});
    const int closed_before = CountClosedBoxes(b);
    b[m.row][m.col] = 1;
    lines.push_back(m);
    if (CountClosedBoxes(b) == closed_before) mover = 1 - mover;
  }
  return lines;
}

// Fields from the three stages of a game: the empty field, one in the middle of a game and
// one after it (from a game of two advanced players, which is quick to play), and an endgame
// of chains alone.
std::vector<std::pair<std::string, BoardGrid>> Fields() {
  std::vector<std::pair<std::string, BoardGrid>> out{{"empty", BoardGrid{}}};
  const std::vector<BoardPos> game = PlayGame(11, 2);
  for (const std::size_t drawn : {std::size_t{90}, std::size_t{150}}) {
    BoardGrid b{};
    for (std::size_t i = 0; i < drawn; ++i) b[game[i].row][game[i].col] = 1;
    out.emplace_back(std::to_string(drawn) + " lines drawn", b);
  }
  out.emplace_back("ladders", test::Ladders());
  return out;
}

TEST(MasterNumber, ChooseMoveDrawsOneNumberAndPlaysChooseMasterMoveWithIt) {
  for (const auto& [name, board] : Fields()) {
    for (const double number : {0.0, 0.25, 0.7, 0.999999}) {
      int draws = 0;
      const std::function<double()> random = [&] {
        ++draws;
        return number;
      };
      const BoardPos chosen = ChooseMove(board, kMasterLevel, random, {});
      EXPECT_EQ(draws, 1) << name << ", number " << number;
      EXPECT_EQ(chosen, ChooseMasterMove(board, number, {})) << name << ", number " << number;
      ASSERT_TRUE(IsLineSlot(chosen.row, chosen.col));
      EXPECT_EQ(board[chosen.row][chosen.col], 0) << name;
    }
  }
}

TEST(MasterNumber, TheSameFieldAndNumberGiveTheSameMoveWhateverCameBefore) {
  const auto fields = Fields();
  for (const auto& [name, board] : fields) {
    const BoardPos first = ChooseMasterMove(board, 0.4, {});
    // Other searches in between (caches warm, other fields) change nothing.
    for (const auto& other : fields) ChooseMasterMove(other.second, 0.9, {});
    EXPECT_EQ(ChooseMasterMove(board, 0.4, {}), first) << name;
  }
}

TEST(MasterNumber, TheNumberChoosesAmongEqualLines) {
  // On the empty field every line is as good as another: the number decides.
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 20; ++i) {
    const BoardPos m = ChooseMasterMove(BoardGrid{}, i / 20.0, {});
    seen.insert({m.row, m.col});
  }
  EXPECT_GT(seen.size(), 5u);
}

TEST(MasterNumber, NumbersOutOfRangeAreHeldToIt) {
  const BoardGrid empty{};
  EXPECT_EQ(ChooseMasterMove(empty, -3.0, {}), ChooseMasterMove(empty, 0.0, {}));
  EXPECT_EQ(ChooseMasterMove(empty, std::nan(""), {}), ChooseMasterMove(empty, 0.0, {}));
  EXPECT_EQ(ChooseMasterMove(empty, 7.0, {}), ChooseMasterMove(empty, 1.0, {}));
  const BoardPos top = ChooseMasterMove(empty, 1.0, {});
  EXPECT_TRUE(IsLineSlot(top.row, top.col));
}

TEST(MasterNumber, GamesRepeatFromTheSameSeed) {
  EXPECT_EQ(PlayGame(5), PlayGame(5));
  // Another seed: another game from its first lines on.
  EXPECT_NE(PlayGame(5, kMasterLevel, 30), PlayGame(6, kMasterLevel, 30));
}

}  // namespace
}  // namespace stip
