/*
 * Checks that text from outside is shown with its readable characters intact, while control
 * characters and malformed UTF-8 turn into question marks. A well-formed control character gives
 * one mark even when it takes two bytes, but a malformed sequence gives one for each byte.
 */
#include "console/safe_text.h"

#include <gtest/gtest.h>

#include <string>

namespace stip {
namespace {

TEST(SafeText, OnlyTextThatCannotSteerTheTerminalIsKept) {
  const struct {
    const char* what;
    // Strings rather than char pointers, because one case holds a NUL and passes its length, 7.
    // Some literals are split so that a hex escape does not swallow the digit after it.
    std::string text, shown;
  } cases[] = {
      {"plain", "xterm-256color", "xterm-256color"},
      {"letters beyond ASCII", "kl\xc3\xa9ur \xe2\x82\xac \xf0\x9f\x8e\xb2",
       "kl\xc3\xa9ur \xe2\x82\xac \xf0\x9f\x8e\xb2"},
      {"C0: a window title", "xterm\x1b]2;pwned\a", "xterm?]2;pwned?"},
      {"newline, tab and NUL", std::string("a\nb\tc\0d", 7), "a?b?c?d"},
      {"DEL", "a\x7f", "a?"},
      {"C1 CSI in UTF-8",
       "--x\xc2\x9b"
       "2J",
       "--x?2J"},
      {"C1 NEL and APC in UTF-8", "\xc2\x85\xc2\x9f", "??"},
      {"the first character past C1", "\xc2\xa0", "\xc2\xa0"},
      {"C1 as a Latin-1 byte",
       "a\x9b"
       "2J",
       "a?2J"},
      {"a lone lead byte", "\xc3", "?"},
      {"a lead byte before ASCII",
       "\xc3"
       "1",
       "?1"},
      {"a character cut short", "\xe2\x96", "??"},
      {"a byte never in UTF-8", "\xff\xfe", "??"},
      {"an overlong slash", "\xc0\xaf", "??"},
      {"an overlong ESC", "\xe0\x80\x9b", "???"},
      {"a surrogate", "\xed\xa0\x80", "???"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "????"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeToShow(c.text), c.shown) << c.what;
}

}  // namespace
}  // namespace stip
