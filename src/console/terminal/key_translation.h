// Turns what the terminal's get_wch gives into the game's keys, or into the few events the
// terminal backend handles itself (a resize, a suspend, an interrupt).
#pragma once
#include <cwchar>
#include <optional>

#include "console/key.h"

namespace stip {

struct TerminalInput {
  enum Kind { kNothing, kKey, kResize, kSuspend, kInterrupt };
  Kind kind = kNothing;
  Key key;  // the key when kind is kKey
  bool operator==(const TerminalInput&) const = default;
};

// Translates one get_wch result: `status` is OK for a character or KEY_CODE_YES for a
// function key code in `value`. Keys the game cannot take (a character code page 437 lacks,
// an unknown function key) give kNothing; Ctrl-C gives kInterrupt, Ctrl-Z kSuspend.
TerminalInput TranslateKey(int status, wint_t value);

}  // namespace stip
