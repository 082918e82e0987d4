/*
 * A refused key is beeped at and dropped; the loop returns only a key that `accepts` took.
 */
#include "console/key_wait.h"

namespace stip {

void DiscardTypedKeys(Console& console) { console.DiscardTypedKeys(); }

Key AwaitAcceptedKey(Console& console, const std::function<bool(const Key&)>& accepts) {
  for (;;) {
    const Key key = console.WaitKey();
    if (accepts(key)) return key;
    console.Beep();
  }
}

}  // namespace stip
