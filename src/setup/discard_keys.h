// Emptying the keyboard buffer before a question, so that keys typed ahead do not answer it.
#pragma once
#include "console/console.h"

namespace stip {

// Polls until no key waits; every key already typed is thrown away.
inline void DiscardWaitingKeys(Console& console) {
  while (!console.PollKey().empty()) {
  }
}

// Polls until a key comes and returns it.
inline Key WaitForKey(Console& console) {
  for (;;) {
    const Key key = console.PollKey();
    if (!key.empty()) return key;
  }
}

}  // namespace stip
