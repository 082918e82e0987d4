#include "console/terminal/key_sequences.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/terminal/key_translation.h"

namespace stip {
namespace {

// A description as a table of capabilities.
KeySequences SequencesOf(const std::map<std::string, std::string>& description) {
  std::vector<std::string> names;
  for (const auto& [name, value] : description) names.push_back(name);
  return TerminalKeySequences(names, [&](const char* name) -> const char* {
    auto it = description.find(name);
    return it == description.end() ? nullptr : it->second.c_str();
  });
}

TEST(KeySequences, TheDescriptionFirstThenTheCommonKeysThenTheKeypad) {
  // A console whose F1 is ESC [[A and Home ESC [1~, with an 8-bit Down, a mouse prefix and a
  // key without a PC key; ESC O w (the keypad's 7) named its upper left.
  const KeySequences seq = SequencesOf({{"kf1", "\033[[A"},
                                        {"khome", "\033[1~"},
                                        {"kcud1",
                                         "\x9b"
                                         "B"},
                                        {"kmous", "\033[M"},
                                        {"kf13", "\033[25~"},
                                        {"ka1", "\033Ow"},
                                        {"kbs", "\177"}});
  const struct {
    std::string bytes;
    std::optional<int> code;
    bool longer;
  } cases[] = {
      {"\033[[A", KEY_F(1), false},
      {"\033[[", std::nullopt, true},  // its rest may come yet
      {"\033[1~", KEY_HOME, false},
      {"\033[B", KEY_DOWN, false},      // the 8-bit form bound as the 7-bit one
      {"\033[M", std::nullopt, false},  // the mouse's prefix is the reader's own
      {"\033[25~", OtherKeyCode(), false},
      {"\033Ow", KeypadCode('w'), false},  // the keypad's 7, not Home
      {"\033[A", KEY_UP, false},           // the common keys the description lacks
      {"\033OP", KEY_F(1), false},
      {"\033[24~", KEY_F(12), false},
      {"\033", std::nullopt, true},
      {"\033[2", std::nullopt, true},
      {"\033[27", std::nullopt, false},
      {"\177", std::nullopt, false},  // not behind an Escape: read as a character
  };
  for (const auto& c : cases) {
    const KeySequences::Match match = seq.Find(c.bytes);
    EXPECT_EQ(match.code, c.code) << testing::PrintToString(c.bytes);
    EXPECT_EQ(match.longer, c.longer) << testing::PrintToString(c.bytes);
  }
  // Home and F1 as the description has them; its own keys have no PC key.
  EXPECT_EQ(TranslateKey(KEY_CODE_YES, static_cast<wint_t>(OtherKeyCode())).key, keys::Unknown);
}

TEST(KeySequences, ABindingReplacesOrKeepsWhatWasThere) {
  KeySequences seq;
  seq.Bind("\033[H", KEY_HOME);
  seq.BindIfFree("\033[H", KEY_END);
  EXPECT_EQ(seq.Find("\033[H").code, KEY_HOME);
  seq.Bind("\033[H", KEY_END);
  EXPECT_EQ(seq.Find("\033[H").code, KEY_END);
  seq.Bind("\033", KEY_UP);  // Escape alone stays the Escape key
  seq.Bind("", KEY_UP);
  EXPECT_EQ(seq.Find("\033").code, std::nullopt);
  EXPECT_TRUE(seq.Find("\033").longer);
  EXPECT_FALSE(seq.Find("\033[H").longer);
}

}  // namespace
}  // namespace stip
