/*
 * Runs SetUpPlayers, and in the last two tests ChooseLevel after it, with scripted keys and checks
 * names, rows, colours, beeps and unread keys. For each player setup asks whether the computer
 * plays; J stores COMPUTER, while N opens a name field whose blank result becomes a default name.
 * Player 1 is finished and stored before player 2 is asked, so an Escape keeps what was already
 * settled. The fixture starts from a drawn menu with old names, which makes leftovers on the
 * screen or in the state visible.
 */
#include "setup/setup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/frame.h"
#include "support/rig.h"

namespace stip {
namespace {

using test::Rig;

const std::uint8_t kWindow = MakeAttr(15, 6);
const std::uint8_t kField = MakeAttr(0, 7);

Key Ch(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }

// Columns 5-75 of a row holding the given texts at the given columns, blanks elsewhere.
std::string WorkRow(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row(71, ' ');
  // A column becomes an offset by taking off 5, so column 20 is offset 15. The length is in bytes,
  // so texts have to be plain ASCII and end by column 75, or the row would no longer be 71 long.
  for (const auto& [col, text] : parts) row.replace(col - 5, text.size(), text);
  return row;
}

// The title screen with the menu, as the main loop leaves it when setup starts.
struct SetupTest : ::testing::Test {
  Rig r;
  void SetUp() override {
    DrawScreenFrame(r.program);
    for (int row : {11, 22}) {  // the edges of the area setup clears
      r.console.MoveCursor(row, 5);
      // Filled to the full width, so that clearing one row or column too few leaves an x behind.
      r.console.WriteText(std::string(71, 'x'));
    }
    r.console.MoveCursor(15, 31);
    r.console.WriteText("1. Stippelveld spelen");
    r.console.MoveCursor(20, 30);
    r.console.WriteText("Kies een mogelijkheid");
    // Recognisable old values: a test that ends early can tell a name that was left alone from one
    // that was stored.
    r.state.PlayerName = {"", "old 1   ", "old 2   "};
  }
  std::string Work(int row) const { return r.Text(row, 5, 71); }
  // Rows 11-22 other than the two player rows are blank in the Window colours.
  void ExpectOnlyPlayerRows() const {
    for (int row = 11; row <= 22; ++row) {
      if (row == 14 || row == 16) continue;
      EXPECT_EQ(Work(row), std::string(71, ' ')) << "row " << row;
      EXPECT_EQ(r.screen().Attrs(row, 5, 71), std::string(71, static_cast<char>(kWindow)));
    }
  }
  // The three stretches cover the work area: columns 5-45, the name field in 46-53 and the rest in
  // 54-75, together 71 cells. The field starts at 46 because the 26 characters of prompt begin at
  // column 20.
  void ExpectPlayerRowColours(int row) const {
    EXPECT_EQ(r.screen().Attrs(row, 5, 41), std::string(41, static_cast<char>(kWindow)));
    EXPECT_EQ(r.screen().Attrs(row, 46, 8), std::string(8, static_cast<char>(kField)));
    EXPECT_EQ(r.screen().Attrs(row, 54, 22), std::string(22, static_cast<char>(kWindow)));
  }
};

TEST_F(SetupTest, TwoHumansWithBlankNamesGetTheDefaultNamesInTheirFields) {
  // Enter on an untouched field returns only blanks, which setup replaces by the default name, in
  // the state and on the screen.
  r.backend.Press({Ch('N'), keys::Enter, Ch('n'), keys::Enter});
  SetUpPlayers(r.program);
  EXPECT_EQ(r.state.PlayerName[1], "Speler 1");
  EXPECT_EQ(r.state.PlayerName[2], "Speler 2");
  EXPECT_EQ(r.state.AbortFlag, 0);
  EXPECT_EQ(Work(14), WorkRow({{20, "Speler 1: Wat is Uw naam? Speler 1"}}));
  EXPECT_EQ(Work(16), WorkRow({{20, "Speler 2: Wat is Uw naam? Speler 2"}}));
  ExpectPlayerRowColours(14);
  ExpectPlayerRowColours(16);
  ExpectOnlyPlayerRows();
  EXPECT_EQ(r.Beeps(), 0);
  EXPECT_FALSE(r.console.CursorVisible());
}

TEST_F(SetupTest, TwoComputersAskedOneAfterTheOther) {
  std::vector<Screen> waits;  // the screen at each wait for a key
  std::vector<bool> cursor_shown;
  r.backend.OnIdle([&] {
    waits.push_back(r.screen());
    cursor_shown.push_back(r.console.CursorVisible());
  });
  r.backend.Press({Ch('J'), Ch('j')});
  SetUpPlayers(r.program);
  EXPECT_EQ(r.state.PlayerName[1], "COMPUTER");
  EXPECT_EQ(r.state.PlayerName[2], "COMPUTER");
  EXPECT_EQ(r.state.AbortFlag, 0);

  ASSERT_EQ(waits.size(), 2u);
  // The first wait shows player 1's question alone; row 16 is still blank because player 2 is
  // asked only after the first answer.
  EXPECT_EQ(waits[0].Text(14, 5, 71), WorkRow({{20, "Speler 1: ............... COMPUTER? (J/N)"}}));
  EXPECT_EQ(waits[0].Text(15, 5, 71), std::string(71, ' ')) << "the menu is cleared";
  EXPECT_EQ(waits[0].Text(16, 5, 71), std::string(71, ' '));
  // While the question stands, columns 46-53 have the Window colours as well. They take the field
  // colours once the answer is in, and the "? (J/N)" behind the name is wiped.
  EXPECT_EQ(waits[0].Attrs(14, 20, 41), std::string(41, static_cast<char>(kWindow)));
  EXPECT_EQ(waits[1].Text(16, 5, 71), WorkRow({{20, "Speler 2: ............... COMPUTER? (J/N)"}}));
  EXPECT_EQ(cursor_shown, (std::vector<bool>{false, false}));

  EXPECT_EQ(Work(14), WorkRow({{20, "Speler 1: ............... COMPUTER"}}));
  EXPECT_EQ(Work(16), WorkRow({{20, "Speler 2: ............... COMPUTER"}}));
  ExpectPlayerRowColours(14);
  ExpectPlayerRowColours(16);
  ExpectOnlyPlayerRows();
  EXPECT_EQ(r.Text(2, 4, 1), "╔") << "the frame stays";
}

TEST_F(SetupTest, TypedNamesKeepTheirBlanksAndABlankNameBecomesTheDefault) {
  r.backend.Press(Ch('n'));
  r.backend.PressText("  Al");
  r.backend.Press({keys::Enter, Ch('N')});
  r.backend.PressText("   ");
  r.backend.Press(keys::Enter);
  SetUpPlayers(r.program);
  EXPECT_EQ(r.state.PlayerName[1], "  Al    ");
  EXPECT_EQ(r.state.PlayerName[2], "Speler 2");
  // Three blanks stand before Al: one from the prompt and two from the name itself.
  EXPECT_EQ(Work(14), WorkRow({{20, "Speler 1: Wat is Uw naam?   Al"}}));
}

TEST_F(SetupTest, OtherKeysBeepAtTheQuestion) {
  // Eight keys are refused before the first N, Y and y among them since yes is J. The next Enter
  // closes the name field without a beep, and the x at the second question is the ninth.
  r.backend.Press({Ch('Y'), Ch('y'), keys::Enter, keys::Up, keys::F(1), Ch('1'), keys::Tab,
                   keys::Unknown, Ch('N'), keys::Enter, Ch('x'), Ch('J')});
  SetUpPlayers(r.program);
  EXPECT_EQ(r.Beeps(), 9);
  EXPECT_EQ(r.state.PlayerName[1], "Speler 1");
  EXPECT_EQ(r.state.PlayerName[2], "COMPUTER");
}

TEST_F(SetupTest, KeysTypedBeforeAQuestionAreDiscarded) {
  // J typed before the first question, and J typed right behind the Enter that closes
  // player 1's field: neither answers a question.
  r.backend.TypeAhead(Ch('J'));
  bool typed = false;
  r.backend.OnIdle([&] {
    // A visible cursor means that a name field is open, since the questions are asked with it
    // hidden. The flag limits the injection to the first field; without it the second field would
    // get the same two keys.
    if (!typed && r.console.CursorVisible()) {
      typed = true;
      r.backend.TypeAhead({keys::Enter, Ch('J')});
    }
  });
  // The first N opens field 1, which the injected Enter closes. The injected J must then be
  // dropped, so that the second N answers for player 2 and the Enter closes that field.
  r.backend.Press({Ch('N'), Ch('N'), keys::Enter});
  SetUpPlayers(r.program);
  EXPECT_TRUE(typed);
  EXPECT_EQ(r.state.PlayerName[1], "Speler 1");
  EXPECT_EQ(r.state.PlayerName[2], "Speler 2");
}

struct EscapeCase {
  const char* name;
  std::vector<Key> keys;  // ending with the Escape
  std::string name1, name2;
  // Names the case in test output (instead of dumping its bytes).
  friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class SetupEscape : public SetupTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(SetupEscape, EndsTheSetupAtOnce) {
  const EscapeCase& c = GetParam();
  r.backend.Press(c.keys);
  r.backend.Press({Ch('J'), Ch('J')});  // would answer a question that is no longer asked
  SetUpPlayers(r.program);
  EXPECT_EQ(r.state.AbortFlag, 1);
  EXPECT_EQ(r.state.PlayerName[1], c.name1);
  EXPECT_EQ(r.state.PlayerName[2], c.name2);
  // Only the two J keys queued behind the Escape are left.
  EXPECT_EQ(r.backend.PendingKeys(), 2u);
  EXPECT_EQ(r.Beeps(), 0);
}

// The letters Pi are lost when Escape comes inside the field but kept as "Pi      " when Enter
// closed it first: a name is stored on Enter, not while typing.
INSTANTIATE_TEST_SUITE_P(
    Escape, SetupEscape,
    ::testing::Values(
        EscapeCase{"AtFirstQuestion", {keys::Escape}, "old 1   ", "old 2   "},
        EscapeCase{
            "InFirstField", {Ch('N'), Ch('P'), Ch('i'), keys::Escape}, "old 1   ", "old 2   "},
        EscapeCase{"AtSecondQuestion",
                   {Ch('N'), Ch('P'), Ch('i'), keys::Enter, keys::Escape},
                   "Pi      ",
                   "old 2   "},
        EscapeCase{"InSecondField", {Ch('J'), Ch('n'), keys::Escape}, "COMPUTER", "old 2   "}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Setup followed by the level choice, as the main loop runs them.
TEST_F(SetupTest, NameCOMPUTERInCapitalsMakesAComputerPlayerAndTheLevelIsAsked) {
  // The player answers that this is no computer and then types the word; the name alone decides,
  // so player 1 still becomes one.
  r.backend.Press(Ch('N'));
  r.backend.PressText("COMPUTER");
  r.backend.Press({keys::Enter, Ch('N')});
  r.backend.PressText("computer");
  r.backend.Press({keys::Enter, Ch('2')});
  SetUpPlayers(r.program);
  EXPECT_EQ(r.state.PlayerName[1], "COMPUTER");
  EXPECT_EQ(r.state.PlayerName[2], "computer");
  EXPECT_TRUE(IsComputer(r.state.PlayerName[1]));
  EXPECT_FALSE(IsComputer(r.state.PlayerName[2]));
  ChooseLevel(r.program);
  EXPECT_EQ(r.state.Level, 2);
  EXPECT_EQ(Work(20), WorkRow({{31, "Kies het spelniveau"}}));
  EXPECT_EQ(Work(14), std::string(71, ' ')) << "the player lines are gone";
}

TEST_F(SetupTest, NameComputerInLowerCaseIsAHumanAndNoLevelIsAsked) {
  r.backend.Press(Ch('n'));
  r.backend.PressText("computer");
  // Enter leaves player 2 blank and thus Speler 2. The final 1 would answer a level question and
  // has to remain unread.
  r.backend.Press({keys::Enter, Ch('N'), keys::Enter, Ch('1')});
  SetUpPlayers(r.program);
  const Screen after_setup = r.screen();
  ChooseLevel(r.program);
  EXPECT_EQ(r.state.Level, 0);
  EXPECT_EQ(r.screen(), after_setup);
  EXPECT_EQ(r.backend.PendingKeys(), 1u);
}

}  // namespace
}  // namespace stip
