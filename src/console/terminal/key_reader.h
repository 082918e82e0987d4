// The keys in the terminal's input, one at a time, from what curses' wgetch gives: bytes
// decoded into the locale's characters, key codes, and the sequences behind an Escape taken
// whole. It knows nothing of the terminal itself, so that tests and fuzzing feed it bytes.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "console/terminal/key_translation.h"

namespace stip {

class KeyReader {
 public:
  // One result of wgetch: a byte (0-255), a key code (KEY_MIN and up), or ERR when no
  // input waits.
  using Source = std::function<int()>;

  explicit KeyReader(Source source) : source_(std::move(source)) {}

  // The next key or event (see TranslateKey and TranslateEscape); kNothing once no input
  // waits, and then nothing taken from the source is held back. A byte that starts no
  // character of the locale, or a character cut short, is one unknown key; the byte that cut
  // it short begins the next key.
  TerminalInput Next();

 private:
  // The next character or key code, or nothing once no input waits.
  std::optional<RawInput> NextInput();
  int NextByte();

  Source source_;
  std::deque<int> bytes_;        // taken from the source, to be decoded again
  std::deque<RawInput> unread_;  // decoded, to be translated again
};

}  // namespace stip
