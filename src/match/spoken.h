// The match in words, for a screen reader (Console::Say): the selected slot, a drawn line,
// boxes won and the scores, whose turn it is, the winner. Each composes its sentence only
// where a screen reader listens (Console::Listening).
#pragma once
#include <string>

#include "model/program.h"

namespace stip {

// A line slot by its dots, counted from the top left from 1: "rij 3, horizontaal, tussen
// stip 4 en 5" on dot row 3, or "kolom 2, verticaal, tussen stip 1 en 2" in dot column 2.
std::string SlotInWords(BoardPos slot);

// Says where the selected slot is now and whether its line is drawn.
void SayCursor(Program& p);
// Says whose turn begins, as the turn line does, with the selected slot on a human's turn.
// Says the level the computer plays at ("Niveau: Beginners"), where it plays.
void SayLevel(Program& p);
void SayTurn(Program& p);
// Says that an arrow was refused at the edge of the field: "rand".
void SayEdge(Program& p);
// Says that the computer has chosen its line.
void SayComputerChose(Program& p);
// Says the line just placed at the cursor, and the boxes it won (`boxes`) with the scores.
void SayLinePlaced(Program& p, int boxes);
// Says the winner line.
void SayWinner(Program& p);

}  // namespace stip
