// The program's top level: start-up, the main loop over the menu choices, shutdown.
#pragma once
#include "console/console.h"
#include "model/program.h"

namespace stip {

// Exit status of a program ended by a fault (code 242, or a fault before the handler).
inline constexpr int kFaultExitStatus = 3;

// Runs the whole program on the console and returns its exit status.
int RunProgram(Console& console, const ProgramSettings& settings = {});

// Opens the console, finds the display kind, fills ColourScheme, seeds the random generator.
void InitScreen(Program& p);
// Makes ErrorHandler the handler of every fault from now on; sets QuitFlag to 0.
void InstallErrorTrap(Program& p);
// Plays the match that settings.kept_match holds, if it holds one, from where it stood.
void ResumeKeptMatch(Program& p);
// One pass of the main loop: the menu and what the choice asks for.
void MainLoopPass(Program& p);

}  // namespace stip
