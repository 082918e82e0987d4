#include "web_think.h"

#include <emscripten.h>

#include "computer/computer.h"

// Hands the field and the number to the page's worker (`fresh`: the match's first search);
// the job's number, or 0 where the page has no worker.
EM_JS(int, stip_think_start, (const void* cells, int count, double number, int fresh), {
  if (typeof stippelveldThink === 'undefined') return 0;
  return stippelveldThink.start(HEAP16.slice(cells >> 1, (cells >> 1) + count), number,
                                fresh !== 0);
});

// The answer to job `id`: row * 256 + column, -1 while the worker thinks, -2 when it failed.
EM_JS(int, stip_think_result, (int id), { return stippelveldThink.result(id); });

namespace stip::web {
namespace {

// Between two looks at the worker: short enough for the page to draw every frame and for the
// cursor to blink on time.
constexpr int kStepMs = 10;

bool IsEmptySlot(const BoardGrid& board, BoardPos m) {
  return IsLineSlot(m.row, m.col) && board[m.row][m.col] == 0;
}

}  // namespace

BoardPos ThinkInWorker(const BoardGrid& board, double number, const std::function<void()>& blink,
                       bool new_match, ComputerPlayer& here) {
  if (new_match) here = ComputerPlayer();
  const int id = stip_think_start(board.data(), kBoardRows * kBoardCols, number, new_match ? 1 : 0);
  if (id > 0) {
    for (;;) {
      const int answer = stip_think_result(id);
      if (answer >= 0) {
        const BoardPos m{answer / 256, answer % 256};
        if (IsEmptySlot(board, m)) return m;
        break;
      }
      if (answer == -2) break;
      emscripten_sleep(kStepMs);
      if (blink) blink();
    }
  }
  return here.ChooseMasterMove(board, number, blink);
}

}  // namespace stip::web
