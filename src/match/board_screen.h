// The match screen: title box, level line, the dot field, the score bar, and the parts of it
// that change during a match.
#pragma once
#include <string>

#include "model/program.h"

namespace stip {

// A name as the score bar and the turn line show it: trailing blanks removed, then "."
// appended up to 8 characters.
std::string PaddedNameOf(const std::string& name);

// Draws the whole screen for a new match from PlayerName and Level: dots only.
void DrawBoardScreen(Program& p);
// Draws the slot at (CursorRow, CursorCol) highlighted or in its true state.
void DrawSlot(Program& p, bool highlighted);
// The blink step: toggles the selected slot when more than 0.1 s passed since BlinkTime; on
// a steady screen (Console::SteadyScreen) it keeps the slot highlighted instead.
void BlinkCursor(Program& p);
// Writes the owner's number into the closed box at board cell (boxRow, boxCol).
void DrawOwnerMark(Program& p, int boxRow, int boxCol, int player);
// Shows Score(player) right-aligned in two columns of the score bar.
void DrawScore(Program& p, int player);

}  // namespace stip
