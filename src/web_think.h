// The web page's master search in a worker (web/think.js, web/think-worker.js), so that the
// page goes on drawing while the master thinks.
#pragma once
#include <functional>

#include "model/field.h"

namespace stip::web {

// The line ChooseMasterMove gives for `board` and `number`, searched by the engine module in
// the page's worker; meanwhile it yields to the page in short sleeps and calls `blink` after
// each. Where the page has no worker, or the worker fails, the search runs here instead.
BoardPos ThinkInWorker(const BoardGrid& board, double number, const std::function<void()>& blink);

}  // namespace stip::web
