// The selected slot: the zig-zag cursor step and placing a line.
#include "match/board_screen.h"
#include "match/match.h"
#include "model/field.h"

namespace stip {
namespace {

// The next position for `key`, or false when the step would leave the line slots.
bool Step(int& row, int& col, const Key& key) {
  // After a diagonal step the new row (or column) parity picks the side of the dot.
  auto col_after_row_step = [&] { col += (row % 2 == 0) ? 1 : -1; };
  auto row_after_col_step = [&] { row += (col % 2 == 0) ? 1 : -1; };
  // The rightmost column holds only vertical slots and the bottom row only horizontal ones:
  // there the cursor steps straight along, two cells at a time.
  if (key == keys::Up) {
    if (col == kLastFieldCol) {
      if (row <= kFirstVerticalSlotRow) return false;
      row -= 2;
    } else {
      if (row <= kFirstFieldRow) return false;
      row -= 1;
      col_after_row_step();
    }
  } else if (key == keys::Down) {
    if (col == kLastFieldCol) {
      if (row >= kLastVerticalSlotRow) return false;
      row += 2;
    } else {
      if (row >= kLastFieldRow) return false;
      row += 1;
      col_after_row_step();
    }
  } else if (key == keys::Left) {
    if (row == kLastFieldRow) {
      if (col <= FirstSlotCol(row)) return false;
      col -= 2;
    } else {
      if (col <= kFirstFieldCol) return false;
      col -= 1;
      row_after_col_step();
    }
  } else if (key == keys::Right) {
    if (row == kLastFieldRow) {
      if (col >= LastSlotCol(row)) return false;
      col += 2;
    } else {
      if (col >= kLastFieldCol) return false;
      col += 1;
      row_after_col_step();
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

void StepCursor(Program& p, const Key& key) {
  int row = p.state.CursorRow;
  int col = p.state.CursorCol;
  if (!Step(row, col, key)) {
    p.console.Beep();
    return;
  }
  p.console.PlayTone(1000, 0.2);
  p.state.CursorRow = row;
  p.state.CursorCol = col;
}

void SelectSlot(Program& p, BoardPos slot) {
  p.console.PlayTone(1000, 0.2);
  p.state.CursorRow = slot.row;
  p.state.CursorCol = slot.col;
}

void PlaceLine(Program& p) {
  p.state.BlinkPhase = 0;
  p.state.Board[p.state.CursorRow][p.state.CursorCol] = 1;
  DrawSlot(p, false);
}

}  // namespace stip
