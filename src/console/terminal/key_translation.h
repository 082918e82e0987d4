// Turns what the terminal's get_wch gives into the game's keys, or into the few events the
// terminal backend handles itself (a resize, a suspend, an interrupt, a redraw, a mouse
// report). Every key the terminal sends becomes a key: a PC key where one stands for it,
// else the unknown key, which every screen refuses.
#pragma once
#include <cwchar>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace stip {

// A mouse report as the terminal sends it: the button field (0-2 the buttons, 3 a release in
// the X10 form, plus 4, 8, 16 for Shift, Alt, Ctrl, 32 for motion, 64 and up for the wheel),
// whether a button went down, and the cell, from 0. `button` is -1 where the report's
// content is not known.
struct MouseReport {
  int button = -1;
  bool press = false;
  int row = 0;
  int col = 0;
  bool operator==(const MouseReport&) const = default;
};

struct TerminalInput {
  enum Kind { kNothing, kKey, kResize, kSuspend, kInterrupt, kRedraw, kMouse };
  constexpr TerminalInput() = default;
  constexpr TerminalInput(Kind what, Key which, MouseReport report = {})
      : kind(what), key(which), mouse(report) {}
  Kind kind = kNothing;
  Key key;            // the key when kind is kKey
  MouseReport mouse;  // the report when kind is kMouse
  bool operator==(const TerminalInput&) const = default;
};

// One result of get_wch: `status` OK for a character, KEY_CODE_YES for a key code.
struct RawInput {
  int status = 0;
  wint_t value = 0;
  bool operator==(const RawInput&) const = default;
};

// The keypad's keys in application mode arrive as ESC O and a final character. The backend
// binds each of these sequences to a code of its own (KeypadCode), whatever the terminal's
// description calls it, so that a keypad key means the same on every terminal.
inline constexpr std::string_view kKeypadFinals = "pqrstuvwxyjklmnoMXE";
inline constexpr int kKeypadCodeBase = 0x1000;
constexpr int KeypadCode(char final) { return kKeypadCodeBase + static_cast<unsigned char>(final); }

// Translates one character or key code of the terminal's input. A character code page 437
// lacks and a function key without a PC key (Shift or Ctrl with an arrow, Shift-Tab, F13, ...)
// give the unknown key; Ctrl-C gives kInterrupt, Ctrl-Z kSuspend, Ctrl-L kRedraw, KEY_MOUSE
// kMouse; a failed read gives kNothing. Escape is the Escape key here: the caller then asks
// TranslateEscape.
TerminalInput TranslateKey(int status, wint_t value);

// The key an Escape stands for, judged by the input that waits right behind it. `next`
// gives that input one at a time and nothing once none waits. Nothing behind it, another
// Escape on its own or before a key, a resize or a mouse report: the Escape key itself.
// ESC [ or ESC O and the rest of a control sequence of any length, the same behind a second
// Escape (Alt with that key), or ESC and a key: one key, never Escape; ESC O and a keypad
// character gives the keypad's key, anything else the unknown key. `unread` is input taken
// that belongs to the next keys and must be read again, in its order.
struct EscapeOutcome {
  Key key;
  std::vector<RawInput> unread;
};
EscapeOutcome TranslateEscape(const std::function<std::optional<RawInput>()>& next);

// The Escape delay in milliseconds: ESCDELAY when it holds a whole number from 0 to 10000,
// otherwise 100, long enough for a key's bytes over a slow link and still instant to a person.
int EscapeDelayMilliseconds(const char* escdelay);

}  // namespace stip
