// The master's search as a module of its own, for the web page's worker: the computer player
// and the field's rules only, no console and no waits, so that a search runs at full speed
// while the page goes on drawing. The worker keeps one computer player for each match.
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "computer/computer.h"
#include "model/field.h"

// A computer player for a new match, for stip_think; the worker ends it with stip_player_end.
extern "C" EMSCRIPTEN_KEEPALIVE stip::ComputerPlayer* stip_player_new() {
  return new stip::ComputerPlayer();
}

extern "C" EMSCRIPTEN_KEEPALIVE void stip_player_end(stip::ComputerPlayer* player) {
  delete player;
}

// The master's line for the field in `cells` (the board grid, row by row) and the move's one
// number, by the match's `player`, as row * 256 + column.
extern "C" EMSCRIPTEN_KEEPALIVE int stip_think(stip::ComputerPlayer* player,
                                               const std::int16_t* cells, double number) {
  stip::BoardGrid board;
  std::memcpy(board.data(), cells, sizeof board);
  const stip::BoardPos m = player->ChooseMasterMove(board, number, {});
  return m.row * 256 + m.col;
}

// The size of the board grid in bytes, for the worker to allocate.
extern "C" EMSCRIPTEN_KEEPALIVE int stip_board_bytes() {
  return static_cast<int>(sizeof(stip::BoardGrid));
}
