/*
 * Carries a run from start-up to its exit status: the display is set up, faults are routed to
 * ErrorHandler, a kept match is resumed, then menu passes repeat until QuitFlag is set. The steps
 * of a pass share GameState, so an AbortFlag set during player setup skips the level choice and
 * the match. InitScreen must come first, because the menu draws in the ColourScheme it picks.
 */
#include "shell/shell.h"

#include <exception>

#include "console/key_wait.h"
#include "instructions/instructions.h"
#include "match/match.h"
#include "match/snapshot.h"
#include "setup/setup.h"
#include "shell/error_handler.h"
#include "shell/title.h"

namespace stip {
void InitScreen(Program& p) {
  Console& con = p.console;
  GameState& s = p.state;
  con.OpenConsole();
  con.SetColour(kBlack, kBlack);
  con.ClearScreen();
  DiscardTypedKeys(con);
  con.MoveCursor(1, 1);
  con.WriteText("H");
  // The "H", written black on black, serves as a probe: if monochrome memory holds the same
  // character at offset 0, the display is monochrome.
  s.DisplayKind = con.PeekMonochromeMemory(0) == con.ReadScreenChar(1, 1) ? DisplayKindT::Monochrome
                                                                          : DisplayKindT::Colour;
  s.ColourScheme =
      s.DisplayKind == DisplayKindT::Monochrome ? kMonochromeDisplayScheme : kColourDisplayScheme;
  con.SetColour(kLightGrey, kBlack);
  con.ClearScreen();
  con.SeedRandom(con.ClockSeconds());
}

void InstallErrorTrap(Program& p) {
  p.console.SetFaultTrap([&p](const Fault& fault) { ErrorHandler(p, fault); });
  p.state.QuitFlag = 0;
}

void MainLoopPass(Program& p) {
  GameState& s = p.state;
  s.AbortFlag = 0;
  // If a fault cuts the menu short, 0 matches no branch below and the menu returns on the next
  // pass.
  s.MenuChoice = 0;
  RunGuardedStep(p, [&] { MainMenu(p); });
  if (s.MenuChoice == 1) {
    s.Score[1] = 0;
    s.Score[2] = 0;
    RunGuardedStep(p, [&] { SetUpPlayers(p); });
    // ChooseLevel sets a level only for a computer player, so without this two humans would
    // inherit the previous match's level.
    s.Level = 0;
    if (s.AbortFlag == 0) RunGuardedStep(p, [&] { ChooseLevel(p); });
    if (s.AbortFlag == 0) RunGuardedStep(p, [&] { PlayMatch(p); });
  } else if (s.MenuChoice == 2) {
    RunGuardedStep(p, [&] { ShowInstructions(p); });
  } else if (s.MenuChoice == 9) {
    s.QuitFlag = 1;
  }
  CheckStorage(p);
}

void ResumeKeptMatch(Program& p) {
  if (!p.settings.kept_match) return;
  const std::optional<KeptMatch> kept = ReadMatchSnapshot(p.settings.kept_match());
  if (!kept) return;
  p.state.AbortFlag = 0;
  RunGuardedStep(p, [&] { PlayMatch(p, &*kept); });
  CheckStorage(p);
}

int RunProgram(Console& console, const ProgramSettings& settings) {
  Program p(console, settings);
  try {
    InitScreen(p);
    InstallErrorTrap(p);
    ResumeKeptMatch(p);
    while (p.state.QuitFlag == 0) MainLoopPass(p);
    console.SetColour(kLightGrey, kBlack);
    console.ClearScreen();
    console.Present();
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const Fault&) {
    // A fault before the handler was installed ends the program.
    return kFaultExitStatus;
  } catch (const std::exception&) {
    return kFaultExitStatus;
  }
  return 0;
}

}  // namespace stip
