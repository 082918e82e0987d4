#include "console/terminal/key_translation.h"

#include <curses.h>

#include "console/cp437.h"

namespace stip {
namespace {

constexpr TerminalInput Give(Key key) { return TerminalInput{TerminalInput::kKey, key}; }
constexpr TerminalInput Event(TerminalInput::Kind kind) { return TerminalInput{kind, Key{}}; }

TerminalInput TranslateCode(wint_t code) {
  switch (code) {
    case KEY_UP:
      return Give(keys::Up);
    case KEY_DOWN:
      return Give(keys::Down);
    case KEY_LEFT:
      return Give(keys::Left);
    case KEY_RIGHT:
      return Give(keys::Right);
    case KEY_HOME:
    case KEY_A1:
      return Give(keys::Home);
    case KEY_END:
    case KEY_C1:
      return Give(keys::End);
    case KEY_PPAGE:
    case KEY_A3:
      return Give(keys::PgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return Give(keys::PgDn);
    case KEY_IC:
      return Give(keys::Ins);
    case KEY_DC:
      return Give(keys::Del);
    case KEY_ENTER:
      return Give(keys::Enter);
    case KEY_BACKSPACE:
      return Give(keys::Backspace);
    case KEY_RESIZE:
      return Event(TerminalInput::kResize);
    default:
      break;
  }
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12))) {
    return Give(keys::F(static_cast<int>(code - KEY_F0)));
  }
  return Event(TerminalInput::kNothing);
}

TerminalInput TranslateChar(wint_t ch) {
  switch (ch) {
    case 3:
      return Event(TerminalInput::kInterrupt);
    case 26:
      return Event(TerminalInput::kSuspend);
    case 10:
      return Give(keys::Enter);  // a terminal that sends line feed for Enter
    case 127:
      return Give(keys::Backspace);
    default:
      break;
  }
  if (ch < 32) return Give(Key::Char(static_cast<std::uint8_t>(ch)));
  if (auto byte = UnicodeToCp437(static_cast<char32_t>(ch))) return Give(Key::Char(*byte));
  return Event(TerminalInput::kNothing);
}

}  // namespace

TerminalInput TranslateKey(int status, wint_t value) {
  if (status == KEY_CODE_YES) return TranslateCode(value);
  if (status == OK) return TranslateChar(value);
  return Event(TerminalInput::kNothing);
}

}  // namespace stip
