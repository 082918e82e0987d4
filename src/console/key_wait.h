// The two ways a screen waits for the user: throw away what was typed ahead, then wait for
// one of the keys it accepts, answering every other key with a beep.
#pragma once
#include <functional>

#include "console/console.h"

namespace stip {

// Every key already typed is thrown away, before the screen drawn for the wait shows (see
// Console::DiscardTypedKeys).
void DiscardTypedKeys(Console& console);

// Waits for a key that `accepts` takes and returns it; every other key is answered with
// Beep. The wait sleeps until a key comes, since nothing on the screen moves meanwhile.
Key AwaitAcceptedKey(Console& console, const std::function<bool(const Key&)>& accepts);

}  // namespace stip
