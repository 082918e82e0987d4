// The match in words: what a screen reader is told about the cursor, the lines drawn, the
// boxes won, the turns and the winner; and the steady cursor of a screen that must not blink.
#include "match/spoken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/match.h"
#include "model/field.h"
#include "support/rig.h"

namespace stip {
namespace {

TEST(SlotInWords, NamesTheRowOrColumnAndTheTwoDots) {
  const struct {
    BoardPos slot;
    const char* words;
  } cases[] = {
      {{2, 3}, "rij 1, horizontaal, tussen stip 1 en 2"},
      {{6, 9}, "rij 3, horizontaal, tussen stip 4 en 5"},
      {{16, 27}, "rij 8, horizontaal, tussen stip 13 en 14"},
      {{3, 2}, "kolom 1, verticaal, tussen stip 1 en 2"},
      {{9, 12}, "kolom 6, verticaal, tussen stip 4 en 5"},
      {{15, 28}, "kolom 14, verticaal, tussen stip 7 en 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(SlotInWords(c.slot), c.words);
}

struct SpokenTest : ::testing::Test {
  test::Rig rig;
  GameState& s = rig.state;
  void SetUp() override { s.PlayerName = {"", "Ann     ", "Bob     "}; }
};

TEST_F(SpokenTest, AHumanMatchSaysTurnsStepsLinesBoxesAndScores) {
  // Ann draws the top of the first box, Bob its left side, Ann its bottom; Bob selects its
  // right side with a click and closes the box with a second one.
  const Key right_side = Key::Click(SlotScreenPos(3, 4));
  rig.backend.Press({keys::Enter, keys::Down, keys::Enter, keys::Down, keys::Enter, keys::Up,
                     right_side, right_side, keys::Escape});
  PlayMatch(rig.program);
  const std::vector<std::string> expected = {
      "(1) Ann: Geef Uw keuze. rij 1, horizontaal, tussen stip 1 en 2, leeg",
      "Lijn getrokken: rij 1, horizontaal, tussen stip 1 en 2.",
      "(2) Bob: Geef Uw keuze. rij 1, horizontaal, tussen stip 1 en 2, getrokken",
      "kolom 1, verticaal, tussen stip 1 en 2, leeg",
      "Lijn getrokken: kolom 1, verticaal, tussen stip 1 en 2.",
      "(1) Ann: Geef Uw keuze. kolom 1, verticaal, tussen stip 1 en 2, getrokken",
      "rij 2, horizontaal, tussen stip 1 en 2, leeg",
      "Lijn getrokken: rij 2, horizontaal, tussen stip 1 en 2.",
      "(2) Bob: Geef Uw keuze. rij 2, horizontaal, tussen stip 1 en 2, getrokken",
      "kolom 1, verticaal, tussen stip 1 en 2, getrokken",
      "kolom 2, verticaal, tussen stip 1 en 2, leeg",
      "Lijn getrokken: kolom 2, verticaal, tussen stip 1 en 2. 1 vierkantje voor (2) Bob. "
      "Stand: Ann 0, Bob 1.",
      "(2) Bob: Geef Uw keuze. kolom 2, verticaal, tussen stip 1 en 2, getrokken",
  };
  EXPECT_EQ(rig.backend.said(), expected);
}

TEST_F(SpokenTest, AnArrowRefusedAtTheEdgeSaysRandAndAStepAfterItSaysTheSlot) {
  // The first slot is the top left one: up leaves the field (twice), down does not.
  rig.backend.Press({keys::Up, keys::Up, keys::Down, keys::Escape});
  PlayMatch(rig.program);
  const std::vector<std::string> expected = {
      "(1) Ann: Geef Uw keuze. rij 1, horizontaal, tussen stip 1 en 2, leeg",
      "rand",
      "rand",
      "kolom 1, verticaal, tussen stip 1 en 2, leeg",
  };
  EXPECT_EQ(rig.backend.said(), expected);
}

TEST_F(SpokenTest, TheComputerSaysItsChoiceAndLineButNotItsWalkAndTheWinnerIsSaid) {
  s.PlayerName = {"", "COMPUTER", "COMPUTER"};
  s.Level = 1;
  rig.console.SeedRandom(3);
  rig.backend.Press(keys::Escape);  // at the winner line
  PlayMatch(rig.program);
  const std::vector<std::string>& said = rig.backend.said();
  int choices = 0;
  int lines = 0;
  for (const std::string& text : said) {
    choices += text == "(1) COMPUTER: Dit is mijn keuze !!!" ||
               text == "(2) COMPUTER: Dit is mijn keuze !!!";
    lines += text.starts_with("Lijn getrokken: ");
    EXPECT_FALSE(text.ends_with(", leeg") || text.ends_with(", getrokken")) << text;
  }
  EXPECT_EQ(choices, kLineSlots);
  EXPECT_EQ(lines, kLineSlots);
  const int winner = s.Score[1] > s.Score[2] ? 1 : 2;
  EXPECT_EQ(said.back(), "Winnaar: (" + std::to_string(winner) + ") COMPUTER, " +
                             std::to_string(s.Score[winner]) + " tegen " +
                             std::to_string(s.Score[3 - winner]) + " (Druk op ESCAPE)");
}

// The looks of the first slot and of the one below it at every idle of a match in which the
// player waits, steps down, waits, places the line there and waits again.
std::vector<std::string> LooksWhileWaiting(bool steady) {
  test::Rig rig;
  rig.state.PlayerName = {"", "Ann     ", "Bob     "};
  rig.backend.SetSteadyScreen(steady);
  std::vector<std::string> looks;
  rig.backend.OnIdle([&] { looks.push_back(rig.Text(5, 8, 4) + "|" + rig.Text(6, 7, 1)); });
  rig.backend.Press(std::vector{keys::Down, keys::Enter, keys::Escape}, 1.0);
  PlayMatch(rig.program);
  return looks;
}

TEST(SteadyScreen, KeepsTheSelectedSlotHighlightedWhereItWouldBlink) {
  const std::vector<std::string> steady = LooksWhileWaiting(true);
  ASSERT_GE(steady.size(), 3u);
  // The first slot highlighted until the step, then the one below (drawn or not).
  std::size_t i = 0;
  while (i < steady.size() && steady[i] == "════| ") ++i;
  EXPECT_GE(i, 1u);
  while (i < steady.size() && steady[i] == "    |║") ++i;
  EXPECT_EQ(i, steady.size()) << "a look out of order: " << steady[i];
  EXPECT_EQ(steady.back(), "    |║");
  // Blinking, the same waits show the slots in their true state too.
  const std::vector<std::string> blinking = LooksWhileWaiting(false);
  EXPECT_NE(std::find(blinking.begin(), blinking.end(), "    | "), blinking.end());
  EXPECT_NE(std::find(blinking.begin(), blinking.end(), "    |│"), blinking.end());
}

}  // namespace
}  // namespace stip
