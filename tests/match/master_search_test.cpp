// The seam for running the master's search elsewhere (the web page's worker): the match hands
// it the field, the one number ChooseMove would draw and whether it is the match's first
// search, and plays the line it gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "computer/computer.h"
#include "match/match.h"
#include "model/field.h"
#include "support/rig.h"

namespace stip {
namespace {

struct Recorded {
  std::vector<BoardPos> lines;  // placed, in order
  int searches = 0;             // calls of the installed search
  int drawn_at_search = 0;      // lines drawn when the search was last called
  int new_matches = 0;          // calls that started a new match
  bool first_was_new = false;
};

// A whole match of two masters over a virtual console seeded with `seed`; with `elsewhere`,
// through an installed search that keeps a computer player of its own for the match (as the
// page's worker does), calling the blink hook first.
Recorded PlayMasters(double seed, bool elsewhere) {
  test::Rig rig;
  Recorded r;
  GameState& s = rig.state;
  ComputerPlayer player;
  if (elsewhere) {
    rig.program.settings.master_search = [&](const BoardGrid& board, double number,
                                             const std::function<void()>& blink, bool new_match) {
      if (r.searches == 0) r.first_was_new = new_match;
      ++r.searches;
      r.new_matches += new_match ? 1 : 0;
      r.drawn_at_search = CountDrawnLines(board);
      EXPECT_EQ(board, s.Board) << "the field as it stands";
      blink();
      if (new_match) player = ComputerPlayer();
      return player.ChooseMasterMove(board, number, blink);
    };
  }
  s.PlayerName = {"", kComputerName, kComputerName};
  s.Level = kMasterLevel;
  rig.console.SeedRandom(seed);
  rig.program.hooks.line_scored = [&] { r.lines.push_back(s.ComputerMove); };
  rig.backend.Press(keys::Escape);
  PlayMatch(rig.program);
  return r;
}

TEST(MasterSearchSeam, AnInstalledSearchPlaysTheSameMatchAsTheSearchHere) {
  const Recorded here = PlayMasters(7, false);
  const Recorded elsewhere = PlayMasters(7, true);
  ASSERT_EQ(here.lines.size(), static_cast<std::size_t>(kLineSlots));
  EXPECT_EQ(here.searches, 0);
  EXPECT_EQ(elsewhere.searches, kLineSlots) << "every move searched through the seam";
  EXPECT_EQ(elsewhere.drawn_at_search, kLineSlots - 1);
  EXPECT_TRUE(elsewhere.first_was_new);
  EXPECT_EQ(elsewhere.new_matches, 1);
  EXPECT_EQ(elsewhere.lines, here.lines);
}

TEST(MasterSearchSeam, OtherLevelsNeverUseIt) {
  test::Rig rig;
  int searches = 0;
  rig.program.settings.master_search = [&](const BoardGrid&, double, const std::function<void()>&,
                                           bool) {
    ++searches;
    return BoardPos{2, 3};
  };
  rig.state.PlayerName = {"", kComputerName, kComputerName};
  rig.state.Level = 2;
  rig.console.SeedRandom(3);
  rig.backend.Press(keys::Escape);
  PlayMatch(rig.program);
  EXPECT_EQ(CountDrawnLines(rig.state.Board), kLineSlots);
  EXPECT_EQ(searches, 0);
}

}  // namespace
}  // namespace stip
