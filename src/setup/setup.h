// Before a match: who the computer plays, the human players' names, the level.
#pragma once
#include "model/program.h"

namespace stip {

// Asks for player 1 and then player 2 whether the computer plays it, else the name; fills
// PlayerName. Escape sets AbortFlag and ends at once.
void SetUpPlayers(Program& p);
// Asks the level when a player is exactly "COMPUTER"; sets Level 1 or 2. Escape sets
// AbortFlag.
void ChooseLevel(Program& p);

}  // namespace stip
