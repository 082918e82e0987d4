#include "console/browser/browser_backend.h"

namespace stip {

// The console has no key for a click yet: clicks and taps on the screen carry nothing.
std::optional<Key> KeyForClick(const CellClick&) { return std::nullopt; }

}  // namespace stip
