#include "console/terminal/key_translation.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace stip {
namespace {

struct Case {
  std::string what;
  int status;
  wint_t value;
  TerminalInput expected;
};

TerminalInput KeyOf(Key key) { return {TerminalInput::kKey, key}; }
TerminalInput EventOf(TerminalInput::Kind kind) { return {kind, Key{}}; }

TEST(KeyTranslation, TerminalCodesBecomePcKeys) {
  const Case cases[] = {
      {"up", KEY_CODE_YES, KEY_UP, KeyOf(Key::Extended(72))},
      {"down", KEY_CODE_YES, KEY_DOWN, KeyOf(Key::Extended(80))},
      {"left", KEY_CODE_YES, KEY_LEFT, KeyOf(Key::Extended(75))},
      {"right", KEY_CODE_YES, KEY_RIGHT, KeyOf(Key::Extended(77))},
      {"home", KEY_CODE_YES, KEY_HOME, KeyOf(Key::Extended(71))},
      {"end", KEY_CODE_YES, KEY_END, KeyOf(Key::Extended(79))},
      {"ins", KEY_CODE_YES, KEY_IC, KeyOf(Key::Extended(82))},
      {"del", KEY_CODE_YES, KEY_DC, KeyOf(Key::Extended(83))},
      {"page up", KEY_CODE_YES, KEY_PPAGE, KeyOf(Key::Extended(73))},
      {"page down", KEY_CODE_YES, KEY_NPAGE, KeyOf(Key::Extended(81))},
      {"keypad home", KEY_CODE_YES, KEY_A1, KeyOf(keys::Home)},
      {"keypad page down", KEY_CODE_YES, KEY_C3, KeyOf(keys::PgDn)},
      {"F1", KEY_CODE_YES, KEY_F(1), KeyOf(Key::Extended(59))},
      {"F5", KEY_CODE_YES, KEY_F(5), KeyOf(Key::Extended(63))},
      {"F10", KEY_CODE_YES, KEY_F(10), KeyOf(Key::Extended(68))},
      {"F11", KEY_CODE_YES, KEY_F(11), KeyOf(Key::Extended(133))},
      {"F12", KEY_CODE_YES, KEY_F(12), KeyOf(Key::Extended(134))},
      {"F13 has no PC key", KEY_CODE_YES, KEY_F(13), EventOf(TerminalInput::kNothing)},
      {"mouse is no key", KEY_CODE_YES, KEY_MOUSE, EventOf(TerminalInput::kNothing)},
      {"resize is no key", KEY_CODE_YES, KEY_RESIZE, EventOf(TerminalInput::kResize)},
      {"Enter as carriage return", OK, 13, KeyOf(keys::Enter)},
      {"Enter as line feed", OK, 10, KeyOf(keys::Enter)},
      {"keypad Enter", KEY_CODE_YES, KEY_ENTER, KeyOf(keys::Enter)},
      {"Escape", OK, 27, KeyOf(keys::Escape)},
      {"Backspace code", KEY_CODE_YES, KEY_BACKSPACE, KeyOf(keys::Backspace)},
      {"Backspace as DEL", OK, 127, KeyOf(keys::Backspace)},
      {"Backspace as Ctrl-H", OK, 8, KeyOf(keys::Backspace)},
      {"Tab", OK, 9, KeyOf(keys::Tab)},
      {"other control character", OK, 1, KeyOf(Key::Char(1))},
      {"Ctrl-C", OK, 3, EventOf(TerminalInput::kInterrupt)},
      {"Ctrl-Z", OK, 26, EventOf(TerminalInput::kSuspend)},
      {"digit", OK, '9', KeyOf(Key::Char('9'))},
      {"letter", OK, 'a', KeyOf(Key::Char('a'))},
      {"blank", OK, ' ', KeyOf(Key::Char(' '))},
      {"e acute", OK, 0xE9, KeyOf(Key::Char(130))},
      {"E acute", OK, 0xC9, KeyOf(Key::Char(144))},
      {"u umlaut", OK, 0xFC, KeyOf(Key::Char(129))},
      {"euro sign is not in the code page", OK, 0x20AC, EventOf(TerminalInput::kNothing)},
      {"Cyrillic is not in the code page", OK, 0x0416, EventOf(TerminalInput::kNothing)},
      {"no input", ERR, 0, EventOf(TerminalInput::kNothing)},
  };
  for (const Case& c : cases) {
    const TerminalInput got = TranslateKey(c.status, c.value);
    EXPECT_EQ(got.kind, c.expected.kind) << c.what;
    EXPECT_EQ(got.key, c.expected.key) << c.what << ": got " << got.key.Name();
  }
}

}  // namespace
}  // namespace stip
