// The one-line text field editor.
#pragma once
#include <string>

#include "console/console.h"

namespace stip {

enum class EditOutcome { Accepted, Abandoned };

// Edits a field of `width` cells at the cursor position in the current colours, starting
// from `initial`. Accepted: `text` holds the result padded with blanks to `width`.
// Abandoned (Escape): `text` is left as it was. Either way the text cursor is hidden on return.
EditOutcome EditField(Console& console, std::string& text, int width, const std::string& initial);

}  // namespace stip
