/*
 * Tests the outer shell: the title screen and menu, single passes of the main loop, whole program
 * runs, and the reporting of faults on row 25. Most tests build a rig, initialise the screen,
 * queue keys and run one entry point, then compare the screen and the state. A menu without a
 * valid key keeps waiting, so such runs go through RunUntilScriptEnds. Faults in the console go to
 * the installed trap, failures that escape a step are caught by RunGuardedStep, and damaged
 * storage ends the program by a ProgramEnd exception.
 */
#include "shell/title.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/error_handler.h"
#include "shell/shell.h"
#include "support/rig.h"

namespace stip {
namespace {

using test::Rig;
using test::RunUntilScriptEnds;

// Row r of the screen is element r - 1. Row 25 is left out because fault reports are written
// there. Each string spans 80 columns, the last one blank.
const char* const kTitleRows[24] = {
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░ ",
    "░░░╔═══════════════════════════════════════════════════════════════════════╗░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║ ▓▓▓▓▓▓ ▓▓▓▓▓▓ ▓▓ ▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓▓▓ ▓▓    ▓▓  ▓▓ ▓▓▓▓▓▓ ▓▓    ▓▓▓▓▓   ║░░░ ",
    "░░░║ ▓▓       ▓▓   ▓▓ ▓▓ ▓▓ ▓▓ ▓▓ ▓▓     ▓▓    ▓▓  ▓▓ ▓▓     ▓▓    ▓▓  ▓▓  ║░░░ ",
    "░░░║ ▓▓▓▓▓▓   ▓▓   ▓▓ ▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓   ▓▓    ▓▓  ▓▓ ▓▓▓▓   ▓▓    ▓▓  ▓▓  ║░░░ ",
    "░░░║     ▓▓   ▓▓   ▓▓ ▓▓    ▓▓    ▓▓     ▓▓     ▓▓▓▓  ▓▓     ▓▓    ▓▓  ▓▓  ║░░░ ",
    "░░░║ ▓▓▓▓▓▓   ▓▓   ▓▓ ▓▓    ▓▓    ▓▓▓▓▓▓ ▓▓▓▓▓   ▓▓   ▓▓▓▓▓▓ ▓▓▓▓▓ ▓▓▓▓▓   ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                          1. Stippelveld spelen                        ║░░░ ",
    "░░░║                          2. Instrukties                               ║░░░ ",
    "░░░║                          9. Einde programma                           ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                         Kies een mogelijkheid                         ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░║                                                                       ║░░░ ",
    "░░░╚═══════════════════════════════════════════════════════════════════════╝░░░ ",
    "░░░░░░░░░░░░░░░░░░░░░░░░░░Stippelveld 1.0 - (c) 2026░░░░░░░░░░░░░░░░░░░░░░░░░░░ ",
};

// Runs the program's start-up and one main menu with the given keys pressed.
void RunMenu(Rig& rig, const std::vector<Key>& keys) {
  // The screen is initialised before the trap is installed, the same order as in the tests that do
  // these steps themselves.
  InitScreen(rig.program);
  InstallErrorTrap(rig.program);
  rig.backend.Press(keys);
  // With no keys, or only refused ones, MainMenu does not return by itself; the wrapper ends the
  // run when the script has no more keys, leaving the drawn menu to be examined.
  RunUntilScriptEnds([&] { MainMenu(rig.program); });
}

TEST(TitleScreen, IsExactOnAColourDisplay) {
  Rig rig;
  RunMenu(rig, {});
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(rig.Row(row), kTitleRows[row - 1]) << "row " << row;
  EXPECT_EQ(rig.Row(25), std::string(80, ' '));
  // Sampled cells rather than whole rows: corners and edges of each coloured area, so that a
  // shifted boundary shows.
  const auto attr = [&](int r, int c) { return rig.screen().at(r, c).attr; };
  EXPECT_EQ(rig.state.DisplayKind, DisplayKindT::Colour);
  EXPECT_EQ(attr(1, 1), MakeAttr(15, 4)) << "border in the Bar colours";
  EXPECT_EQ(attr(2, 4), MakeAttr(15, 4));
  EXPECT_EQ(attr(12, 76), MakeAttr(15, 4));
  EXPECT_EQ(attr(3, 5), MakeAttr(15, 6)) << "work area in the Window colours";
  EXPECT_EQ(attr(5, 6), MakeAttr(15, 6));
  EXPECT_EQ(attr(15, 31), MakeAttr(15, 6));
  // The notice takes columns 27-52, so this and the next check are its first and last cells.
  EXPECT_EQ(attr(24, 27), MakeAttr(15, 0)) << "maker's notice";
  EXPECT_EQ(attr(24, 52), MakeAttr(15, 0));
  EXPECT_EQ(attr(1, 80), MakeAttr(15, 0));
  EXPECT_EQ(attr(25, 1), MakeAttr(15, 0));
  EXPECT_FALSE(rig.console.CursorVisible());
}

// --version prints the project's version; the notice must show the same one, so that a new
// version number is a choice made for both.
TEST(TitleScreen, NoticeShowsTheVersionThatVersionPrints) {
  Rig rig;
  RunMenu(rig, {});
  // The macro has to be a string literal, since it is joined to its neighbours. The length 26 fits
  // a version of three characters: 1.10 would make the notice 27 long, and both this number and
  // the title row above would have to follow.
  EXPECT_EQ(rig.Text(24, 27, 26), "Stippelveld " STIPPELVELD_VERSION " - (c) 2026");
}

TEST(TitleScreen, MonochromeDisplayIsDetectedAndDrawnInItsColours) {
  Rig rig;
  // Has to come before InitScreen inside RunMenu, which is where the display kind is determined.
  rig.backend.SetHasColour(false);
  RunMenu(rig, {});
  EXPECT_EQ(rig.state.DisplayKind, DisplayKindT::Monochrome);
  EXPECT_EQ(rig.state.ColourScheme.Bar.fg, 0);
  EXPECT_EQ(rig.state.ColourScheme.Bar.bg, 7);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(rig.Row(row), kTitleRows[row - 1]) << "row " << row;
  // Border, work area and notice are all 15 on 0 here, although the Bar pair in the scheme is 0 on
  // 7.
  EXPECT_EQ(rig.screen().at(1, 1).attr, MakeAttr(15, 0));
  EXPECT_EQ(rig.screen().at(3, 5).attr, MakeAttr(15, 0));
  EXPECT_EQ(rig.screen().at(24, 27).attr, MakeAttr(15, 0));
}

TEST(TitleScreen, DetectionLeavesNoVisibleMark) {
  Rig rig;
  InitScreen(rig.program);
  // Cell (1,1) has to be blank and 7 on 0 again once initialising is done, with nothing else drawn
  // on the row.
  EXPECT_EQ(rig.Row(1), std::string(80, ' '));
  EXPECT_EQ(rig.screen().at(1, 1).attr, MakeAttr(7, 0));
}

TEST(MainMenu, OtherKeysBeepOnceEachAndChangeNothing) {
  Rig rig;
  RunMenu(rig, {});
  const Screen before = rig.screen();
  // Drops the tones of the first run, so that the count below covers the refused keys only.
  rig.backend.ClearTones();
  // The click lands on the first character of "1. Stippelveld spelen", so even pointing at a menu
  // item is refused here. None of the eleven keys is a valid choice, hence the wrapper around the
  // menu.
  const std::vector<Key> refused = {
      Key::Char('a'), Key::Char('3'), keys::Enter,         keys::Escape,
      keys::Up,       keys::PgDn,     keys::F(1),          keys::F(10),
      Key::Char('0'), keys::Unknown,  Key::Click({15, 31})};
  rig.backend.Press(refused);
  RunUntilScriptEnds([&] {
    // MainMenu redraws its screen; the keys come after it waits.
    MainMenu(rig.program);
  });
  EXPECT_EQ(rig.Beeps(), static_cast<int>(refused.size()));
  EXPECT_EQ(rig.screen(), before);
}

TEST(MainMenu, EachValidKeySetsTheChoice) {
  for (const char choice : {'1', '2', '9'}) {
    Rig rig;
    InitScreen(rig.program);
    rig.backend.Press(Key::Char(choice));
    // Called directly, because a valid key makes the menu return.
    MainMenu(rig.program);
    EXPECT_EQ(rig.state.MenuChoice, choice - '0');
    EXPECT_EQ(rig.Beeps(), 0);
  }
}

TEST(MainMenu, KeysTypedBeforeTheMenuIsUpAreDiscarded) {
  Rig rig;
  InitScreen(rig.program);
  // Reading the 9 would set the wrong choice and reading the x would beep, so the two checks below
  // cover both keys.
  rig.backend.TypeAhead({Key::Char('9'), Key::Char('x')});
  rig.backend.Press(Key::Char('2'));
  MainMenu(rig.program);
  EXPECT_EQ(rig.state.MenuChoice, 2);
  EXPECT_EQ(rig.Beeps(), 0);
}

TEST(Program, TypeaheadAtStartIsDiscardedAndNineEndsWithAClearedScreen) {
  Rig rig;
  // Were the typed-ahead 9 read, the program would end without a beep and with keys left over.
  // Instead x beeps at the menu and the second 9 ends the run.
  rig.backend.TypeAhead({Key::Char('9'), Key::Char('1')});
  rig.backend.Press({Key::Char('x'), Key::Char('9')});
  EXPECT_EQ(RunProgram(rig.console), 0);
  EXPECT_EQ(rig.Beeps(), 1);
  EXPECT_EQ(rig.backend.PendingKeys(), 0u);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.Row(row), std::string(80, ' '));
  // The cleared screen has 7 on 0 again instead of the title's colours, and the console is left
  // set to the same pair.
  EXPECT_EQ(rig.screen().at(13, 40).attr, MakeAttr(7, 0));
  EXPECT_EQ(rig.console.CurrentAttr(), MakeAttr(7, 0));
}

TEST(Program, EscapeFromTheSetupComesBackToTheMenuWithoutAMatch) {
  Rig rig;
  rig.backend.Press({Key::Char('1'), keys::Escape});
  // Read by the second menu. A match started after the Escape would take this key for itself.
  rig.backend.Press(Key::Char('9'));
  EXPECT_EQ(RunProgram(rig.console), 0);
  EXPECT_EQ(rig.Beeps(), 0);
}

// One pass of the main loop that leaves the setup or the level choice by Escape: the reset
// values stand and no match is started (a match would wait for keys the script lacks).
TEST(MainLoop, EscapeFromTheSetupOrTheLevelResetsScoreAndLevelAndPlaysNoMatch) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int row;  // a row that shows where the pass stopped
    std::string text;
  };
  // Each script begins with 1 for playing and ends with the Escape. In AtTheLevel player 1 has to
  // be the computer, since otherwise no level is asked. The leading blanks count from column 5, so
  // 15 of them put a text at column 20.
  const std::vector<Case> cases = {
      {"AtFirstQuestion",
       {Key::Char('1'), keys::Escape},
       14,
       "               Speler 1: ............... COMPUTER? (J/N)"},
      {"InSecondField",
       {Key::Char('1'), Key::Char('n'), keys::Enter, Key::Char('N'), keys::Escape},
       16,
       "               Speler 2: Wat is Uw naam?"},
      {"AtTheLevel",
       {Key::Char('1'), Key::Char('J'), Key::Char('N'), keys::Enter, keys::Escape},
       20,
       "                          Kies het spelniveau"},
  };
  for (const Case& c : cases) {
    Rig rig;
    InitScreen(rig.program);
    InstallErrorTrap(rig.program);
    // Values from an earlier match, so that the zeros below can only come from the reset in this
    // pass.
    rig.state.Score = {0, 5, 7};
    rig.state.Level = 2;
    rig.backend.Press(c.keys);
    MainLoopPass(rig.program);
    EXPECT_EQ(rig.state.AbortFlag, 1) << c.name;
    EXPECT_EQ(rig.state.Level, 0) << c.name;
    EXPECT_EQ(rig.state.Score[1], 0) << c.name;
    EXPECT_EQ(rig.state.Score[2], 0) << c.name;
    EXPECT_EQ(rig.state.QuitFlag, 0) << c.name;
    EXPECT_EQ(rig.Text(c.row, 5, static_cast<int>(c.text.size())), c.text) << c.name;
    // The top edge of the title frame is still there, which a drawn board would have replaced.
    EXPECT_EQ(rig.Row(2), kTitleRows[1]) << c.name << ": no board drawn";
    // The whole script was used, so the pass stopped at the Escape and not earlier.
    EXPECT_EQ(rig.backend.PendingKeys(), 0u) << c.name;
  }
}

TEST(MainLoop, EveryPassClearsTheAbortFlagAndNineSetsTheQuitFlag) {
  Rig rig;
  InitScreen(rig.program);
  InstallErrorTrap(rig.program);
  // Left over from an earlier pass. The Escape that closes the instructions must not set it again,
  // so 0 is expected afterwards.
  rig.state.AbortFlag = 1;
  rig.backend.Press({Key::Char('2'), keys::Escape});
  MainLoopPass(rig.program);
  EXPECT_EQ(rig.state.AbortFlag, 0);
  EXPECT_EQ(rig.state.QuitFlag, 0);
  EXPECT_EQ(rig.Text(3, 5, 24), " INSTRUKTIES STIPPELVELD") << "choice 2 shows the instructions";
  rig.backend.Press(Key::Char('9'));
  MainLoopPass(rig.program);
  EXPECT_EQ(rig.state.MenuChoice, 9);
  EXPECT_EQ(rig.state.QuitFlag, 1);
}

TEST(FaultHandler, ReportsOnRow25AndAShortReportLeavesTheLongOnesTail) {
  Rig rig;
  RunMenu(rig, {});
  const Screen before = rig.screen();
  ErrorHandler(rig.program, Fault{5, 12345});
  EXPECT_EQ(rig.Text(25, 1, 23), "Fout 5 op adres 12345  ");
  // The number starts in column 17. 12345 fills columns 17-21; "300 " covers only 17-20, so the
  // old 5 in column 21 stays visible.
  ErrorHandler(rig.program, Fault{5, 300});
  EXPECT_EQ(rig.Text(25, 1, 23), "Fout 5 op adres 300 5  ");
  EXPECT_EQ(rig.state.ErrorCode, 5);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(rig.Row(row), before.RowText(row));
}

TEST(FaultHandler, AConsoleFaultIsReportedAndTheProgramGoesOn) {
  Rig rig;
  InitScreen(rig.program);
  InstallErrorTrap(rig.program);
  rig.console.SetColour(7, 0);
  rig.console.MoveCursor(0, 3);  // out of range: reported, the move is skipped
  const std::string report = rig.Row(25);
  // rfind from position 0 tests for a prefix. The address is left out of the comparison.
  EXPECT_EQ(report.rfind("Fout 5 op adres ", 0), 0u) << report;
  // The handler wrote on row 25, yet the next move and write have to work as if nothing had
  // happened.
  rig.console.MoveCursor(3, 3);
  rig.console.WriteText("ok");
  EXPECT_EQ(rig.Text(3, 3, 2), "ok");
}

TEST(FaultHandler, AFailureEscapingAStepIsReportedUnderTheNextMenu) {
  Rig rig;
  RunMenu(rig, {});
  // Must stay directly above the call: a line put between them, even a comment, makes the expected
  // address one too small.
  const int line = __LINE__ + 1;
  RunGuardedStep(rig.program, [] { throw std::runtime_error("broken"); });
  const std::string report = "Fout 51 op adres " + std::to_string(line) + " ";
  EXPECT_EQ(rig.Text(25, 1, static_cast<int>(report.size())), report)
      << "placed at the line that ran the step";
  // The menu is drawn again in full before 9 is read, and it must leave row 25 alone.
  rig.backend.Press(Key::Char('9'));
  MainMenu(rig.program);
  EXPECT_EQ(rig.Text(25, 1, static_cast<int>(report.size())), report)
      << "the menu redraw keeps the report visible";
  EXPECT_EQ(rig.Row(2), kTitleRows[1]);
}

TEST(FaultHandler, EachKindOfEscapingFailureCarriesItsCode) {
  struct Case {
    std::function<void()> step;
    std::string report;  // from column 1 of row 25; "@" stands for the line of the step's call
  };
  // A failed allocation is reported as 7 and another standard exception as 51, both with the line
  // of the call. A thrown Fault brings its own code and address, so its text has no "@" to fill
  // in.
  const std::vector<Case> cases = {
      {[] { throw std::bad_alloc(); }, "Fout 7 op adres @ "},
      {[] { throw std::logic_error("x"); }, "Fout 51 op adres @ "},
      {[] {
         throw Fault{6, 4321};
       },
       "Fout 6 op adres 4321 "},
  };
  for (const Case& c : cases) {
    Rig rig;
    RunMenu(rig, {});
    // Has to be the line right before the call, since the report gives the place of RunGuardedStep
    // and not that of the throw inside the step.
    const int line = __LINE__ + 1;
    RunGuardedStep(rig.program, c.step);
    std::string report = c.report;
    // The Fault case has no placeholder and is compared as it stands.
    if (const auto at = report.find('@'); at != std::string::npos) {
      report.replace(at, 1, std::to_string(line));
    }
    EXPECT_EQ(rig.Text(25, 1, static_cast<int>(report.size())), report);
    EXPECT_EQ(rig.Row(24), kTitleRows[23]) << "the screen above row 25 is untouched";
  }
}

TEST(FaultHandler, DamagedStorageEndsTheProgramAtOnceWithoutAMessage) {
  Rig rig;
  RunMenu(rig, {});
  const Screen before = rig.screen();
  rig.state.Board[3][3] = 7;  // a box cell never holds anything
  // Ends by exception instead of a report on row 25, so the screen has to equal the copy taken
  // before.
  EXPECT_THROW(CheckStorage(rig.program), ProgramEnd);
  EXPECT_EQ(rig.screen(), before);
  // Restored first, so that the names below are the only damage and the check is seen to pass
  // again.
  rig.state.Board[3][3] = 0;
  EXPECT_NO_THROW(CheckStorage(rig.program));
  // One name too short with 4 characters and one too long with 9.
  for (const char* name : {"Piet", "Speler 10"}) {  // a name is always 8 characters
    rig.state.PlayerName[2] = name;
    EXPECT_THROW(CheckStorage(rig.program), ProgramEnd) << name;
  }
  EXPECT_EQ(rig.screen(), before);
}

TEST(FaultHandler, BeforeTheTrapIsInstalledAFaultEndsTheProgram) {
  Rig rig;
  // The Fault itself comes out of SetColour, because no trap is there to turn it into a report.
  EXPECT_THROW(rig.console.SetColour(99, 0), Fault);
}

}  // namespace
}  // namespace stip
