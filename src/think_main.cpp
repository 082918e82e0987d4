// The master's search as a module of its own, for the web page's worker: the computer player
// and the field's rules only, no console and no waits, so that a search runs at full speed
// while the page goes on drawing.
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "computer/computer.h"
#include "model/field.h"

// The master's line for the field in `cells` (the board grid, row by row) and the move's one
// number, as row * 256 + column.
extern "C" EMSCRIPTEN_KEEPALIVE int stip_think(const std::int16_t* cells, double number) {
  stip::BoardGrid board;
  std::memcpy(board.data(), cells, sizeof board);
  const stip::BoardPos m = stip::ChooseMasterMove(board, number, {});
  return m.row * 256 + m.col;
}

// The size of the board grid in bytes, for the worker to allocate.
extern "C" EMSCRIPTEN_KEEPALIVE int stip_board_bytes() {
  return static_cast<int>(sizeof(stip::BoardGrid));
}
