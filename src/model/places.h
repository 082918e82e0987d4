// Places on the screen that several screens share: the window inside the title frame and the
// match's status line.
#pragma once
#include "console/screen.h"

namespace stip {

// The window inside the frame of the title screen and the instruction pages.
inline constexpr int kWindowFirstRow = 3, kWindowLastRow = 22;
inline constexpr int kWindowFirstCol = 5, kWindowWidth = 71;  // columns 5-75

// The match's status line in the score bar: the turn line "(1) NAME....: " at its start,
// then the message "Geef Uw keuze" or "Dit is mijn keuze !!!", in a status area of 39 cells.
inline constexpr ScreenPos kTurnLinePos{23, 4};
inline constexpr ScreenPos kStatusMessagePos{23, 20};
inline constexpr int kStatusAreaWidth = 39;

}  // namespace stip
