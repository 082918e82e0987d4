// The title screen and the main menu.
#pragma once
#include "model/program.h"

namespace stip {

// The title word in block letters at rows 5-9, columns 6-73, in the Window colours.
void DrawBanner(Program& p);
// The maker's notice at row 24, columns 27-52, bright white on black.
void DrawMakerNotice(Program& p);
// The frame, the block-letter title and the maker's notice.
void ShowTitleScreen(Program& p);
// Draws the title screen and menu and waits for 1, 2 or 9; sets MenuChoice.
void MainMenu(Program& p);

}  // namespace stip
