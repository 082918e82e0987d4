/*
 * Checks when ChooseLevel asks for a level, what it draws and says, and how it treats each key.
 * The fixture puts the screen in the state that follows player setup; a test then sets both names,
 * queues keys, calls ChooseLevel and compares state, screen, beeps and the keys left over. Whether
 * anything is asked depends on a name being exactly COMPUTER. The answer ends up in Level, or in
 * AbortFlag after Escape.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/frame.h"
#include "setup/setup.h"
#include "support/rig.h"

namespace stip {
namespace {

using test::Rig;

Key Ch(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }

// The screen as player setup leaves it: frame, and two player lines in rows 14 and 16.
struct LevelTest : ::testing::Test {
  Rig r;
  // Only draws, so tests also call it to restore the screen between rounds; names, level, beeps
  // and callbacks keep their values.
  void SetUp() override {
    DrawScreenFrame(r.program);
    r.console.MoveCursor(14, 20);
    r.console.WriteText("Speler 1: ............... COMPUTER");
    r.console.MoveCursor(16, 20);
    r.console.WriteText("Speler 2: Wat is Uw naam? Piet");
  }
  // Players are numbered from 1, so element 0 is a filler.
  void Names(const std::string& a, const std::string& b) { r.state.PlayerName = {"", a, b}; }
};

TEST_F(LevelTest, WithoutAComputerPlayerNothingIsAsked) {
  // The second pair holds near misses: the right word in lower case, and the capitals with the
  // last letter missing.
  for (const auto& [a, b] :
       {std::pair{"Piet    ", "Speler 2"}, std::pair{"computer", "COMPUTE "}}) {
    Names(a, b);
    const Screen before = r.screen();
    r.backend.Press(Ch('1'));
    // Measured rather than written as 1, because the rig is shared: the key left unread in the
    // first round makes it 2 in the second.
    const std::size_t pending = r.backend.PendingKeys();
    ChooseLevel(r.program);
    EXPECT_EQ(r.state.Level, 0);
    EXPECT_EQ(r.screen(), before);
    EXPECT_EQ(r.backend.PendingKeys(), pending) << "no key read";
  }
}

TEST_F(LevelTest, AComputerPlayerIsAskedItsLevel) {
  struct Case {
    std::string a, b;
    char key;
  };
  for (const Case& c : {Case{"COMPUTER", "Piet    ", '1'}, Case{"Piet    ", "COMPUTER", '2'},
                        Case{"COMPUTER", "COMPUTER", '2'}}) {
    SetUp();
    Names(c.a, c.b);
    r.state.Level = 0;
    std::vector<Screen> waits;
    // The callback refers to a vector local to this round, so it is removed again after the call,
    // before the vector goes out of scope.
    r.backend.OnIdle([&] { waits.push_back(r.screen()); });
    r.backend.Press(Ch(c.key));
    ChooseLevel(r.program);
    r.backend.OnIdle(nullptr);
    EXPECT_EQ(r.state.Level, c.key - '0');
    EXPECT_EQ(r.state.AbortFlag, 0);
    ASSERT_EQ(waits.size(), 1u) << "asked once";
    for (int row = 11; row <= 22; ++row) {
      // Positions are offsets from column 5: offset 28 is column 33 and offset 26 is column 31.
      // Rows 14 and 16 must have lost their player lines.
      std::string expected(71, ' ');
      if (row == 15) expected.replace(28, 12, "1. Beginners");
      if (row == 16) expected.replace(28, 14, "2. Gevorderden");
      if (row == 20) expected.replace(26, 19, "Kies het spelniveau");
      EXPECT_EQ(waits[0].Text(row, 5, 71), expected) << "row " << row;
      EXPECT_EQ(waits[0].Attrs(row, 5, 71), std::string(71, static_cast<char>(MakeAttr(15, 6))));
    }
    EXPECT_EQ(waits[0].Text(7, 4, 1), "║") << "frame and banner stay";
  }
}

TEST_F(LevelTest, OtherKeysBeepAndKeysTypedAheadAreDiscarded) {
  Names("COMPUTER", "Piet    ");
  // If these were read, 2 would set the level or Escape the abort flag.
  r.backend.TypeAhead({Ch('2'), keys::Escape});
  // Ten refused keys and then the valid 1, so ten beeps. The 3 is among the refused ones because
  // the master level is not on offer here.
  r.backend.Press({Ch('a'), Ch('A'), keys::Enter, keys::Up, keys::F(1), Ch('3'), Ch('0'), Ch(' '),
                   keys::PgDn, keys::Unknown, Ch('1')});
  ChooseLevel(r.program);
  EXPECT_EQ(r.state.Level, 1);
  EXPECT_EQ(r.state.AbortFlag, 0);
  EXPECT_EQ(r.Beeps(), 10);
}

TEST_F(LevelTest, TheMasterLevelIsOfferedOnlyWhenAskedFor) {
  Names("COMPUTER", "Piet    ");
  int asked = 0;
  // Counts its calls, to show that the offer is looked up once per question and not once per key:
  // two keys are read below, but asked ends at 1.
  r.program.settings.offer_master = [&] {
    ++asked;
    return true;
  };
  std::vector<Screen> waits;
  r.backend.OnIdle([&] { waits.push_back(r.screen()); });
  r.backend.Press({Ch('4'), Ch('3')});
  ChooseLevel(r.program);
  r.backend.OnIdle(nullptr);
  EXPECT_EQ(r.state.Level, 3);
  EXPECT_EQ(r.Beeps(), 1) << "4 is still no answer";
  EXPECT_EQ(asked, 1);
  ASSERT_FALSE(r.backend.said().empty());
  EXPECT_EQ(r.backend.said().back(),
            "1. Beginners. 2. Gevorderden. 3. Meester. Kies het spelniveau");
  ASSERT_FALSE(waits.empty());
  for (int row = 11; row <= 22; ++row) {
    std::string expected(71, ' ');
    if (row == 15) expected.replace(28, 12, "1. Beginners");
    if (row == 16) expected.replace(28, 14, "2. Gevorderden");
    if (row == 17) expected.replace(28, 10, "3. Meester");
    if (row == 20) expected.replace(26, 19, "Kies het spelniveau");
    // The first wait comes before the refused 4, so this is the question as first drawn.
    EXPECT_EQ(waits[0].Text(row, 5, 71), expected) << "row " << row;
    EXPECT_EQ(waits[0].Attrs(row, 5, 71), std::string(71, static_cast<char>(MakeAttr(15, 6))));
  }

  // Switched off again (the web page's switch): the two levels only, and 3 is refused.
  SetUp();
  r.program.settings.offer_master = [] { return false; };
  r.backend.Press({Ch('3'), Ch('2')});
  ChooseLevel(r.program);
  EXPECT_EQ(r.state.Level, 2);
  // Beeps add up over the life of the rig: one for the 4 earlier and one for the 3 now.
  EXPECT_EQ(r.Beeps(), 2);
  EXPECT_EQ(r.Text(17, 5, 71), std::string(71, ' '));
  EXPECT_EQ(r.backend.said().back(), "1. Beginners. 2. Gevorderden. Kies het spelniveau");
}

TEST_F(LevelTest, EscapeSetsTheAbortFlag) {
  Names("Piet    ", "COMPUTER");
  // The 1 behind Escape would set a level if the question went on; it has to stay in the queue.
  r.backend.Press({keys::Escape, Ch('1')});
  ChooseLevel(r.program);
  EXPECT_EQ(r.state.AbortFlag, 1);
  EXPECT_EQ(r.state.Level, 0);
  EXPECT_EQ(r.backend.PendingKeys(), 1u);
  EXPECT_EQ(r.Beeps(), 0);
}

}  // namespace
}  // namespace stip
