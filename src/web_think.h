// The web page's master search in a worker (web/think.js, web/think-worker.js), so that the
// page goes on drawing while the master thinks.
#pragma once
#include <functional>

#include "computer/computer.h"
#include "model/field.h"

namespace stip::web {

// The master's line for `board` and `number`, searched by the engine module in the page's
// worker, which keeps one computer player for the match (a fresh one with `new_match`);
// meanwhile it yields to the page in short sleeps and calls `blink` after each. Where the
// page has no worker, or the worker fails, `here` searches instead: the page's computer
// player for the match, made afresh with `new_match` too.
BoardPos ThinkInWorker(const BoardGrid& board, double number, const std::function<void()>& blink,
                       bool new_match, ComputerPlayer& here);

}  // namespace stip::web
