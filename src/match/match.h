// A match: the line loop, the human's and the computer's input, scoring, the winner.
#pragma once
#include <array>
#include <string>

#include "computer/computer.h"
#include "console/key.h"
#include "model/program.h"

namespace stip {

// What a match keeps for itself while it runs; a fresh one for every match.
struct MatchState {
  std::array<std::string, 3> PaddedName;  // index 1 and 2, as the status line shows them
  int MoveNumber = 0;                     // the line being placed, 1 to 202
  Key KeyPressed;                         // the key acted on in one pass of the input loop
  bool MoveChosen = false;                // computer turn: ComputerMove set, cursor on its way
  int PauseCount = 0;                     // computer turn: pause steps before choosing / Enter
  ComputerPlayer Computer;                // the computer's search tables, kept for the match
  bool SearchedElsewhere = false;         // the master's search ran through master_search
};

struct KeptMatch;

// Plays a match from the board screen to Escape or the end of the winner line, a new one or,
// given `resume`, the kept one from where it stood. Clicks are wanted from the console while
// it runs (Console::SetPointerWanted); the match is kept through settings.keep_match while it
// runs and dropped when it ends or is left.
void PlayMatch(Program& p, const KeptMatch* resume = nullptr);

// Resets the field, scores, turn, cursor and blink state, draws the board screen and fills
// m.PaddedName; m is made fresh.
void StartMatch(Program& p, MatchState& m);

// Moves the selected slot by the zig-zag rule: an allowed step clicks at 1000 Hz, a refused
// one beeps and leaves the cursor.
void StepCursor(Program& p, const Key& key);
// Moves the selected slot to the line slot `slot` with the step's 1000 Hz click: a click on
// that slot.
void SelectSlot(Program& p, BoardPos slot);
// Stores the line at the cursor in Board and draws it in its true state.
void PlaceLine(Program& p);

// One pass of the computer's turn: pauses, chooses (once), then gives the keys that walk the
// cursor to ComputerMove and press Enter there. Every key typed meanwhile is read and
// dropped without a sound, except Escape, which is returned.
Key ComputerStep(Program& p, MatchState& m);
// The key that takes the cursor one step towards ComputerMove; on the target, the arrival
// pause: "" for three passes, then Enter, which clears m.MoveChosen.
Key NextComputerKey(Program& p, MatchState& m);

// Writes "(#) NAME....: " for CurrentPlayer at row 23, column 4.
void WriteTurnLine(Program& p, const MatchState& m);
// Marks and counts the boxes that the line at the cursor closed for CurrentPlayer; true when
// it closed at least one.
bool ScoreClosedBoxes(Program& p);
// Passes the turn after a line that closed nothing (`box_closed` false), else shows the new
// score; then clears the status area.
void ApplyTurnRule(Program& p, bool box_closed);
// Names the winner in the status area and waits for Escape; other keys beep, clicks do
// nothing.
void ShowWinner(Program& p);

// Chooses the computer's line for the program's field and stores it in ComputerMove, keeping
// the selected slot blinking while it searches, by the match's computer player (or the
// installed master search); then calls hooks.computer_chose if set. On a field with every
// line drawn ComputerMove becomes the selected slot, so no walk follows.
void ChooseComputerMove(Program& p, MatchState& m);

}  // namespace stip
