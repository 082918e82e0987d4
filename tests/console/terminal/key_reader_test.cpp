#include "console/terminal/key_reader.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace stip {
namespace {

// Reads every key from `input` (bytes, or key codes where the stream holds them) and
// checks that nothing is left unread.
std::vector<TerminalInput> ReadAll(const std::vector<int>& input) {
  std::size_t next = 0;
  KeyReader reader([&] { return next < input.size() ? input[next++] : ERR; });
  std::vector<TerminalInput> got;
  for (TerminalInput in = reader.Next(); in.kind != TerminalInput::kNothing; in = reader.Next()) {
    got.push_back(in);
  }
  EXPECT_EQ(next, input.size()) << "input left unread";
  return got;
}

std::vector<int> Bytes(const std::string& text) {
  std::vector<int> out;
  for (char ch : text) out.push_back(static_cast<unsigned char>(ch));
  return out;
}

TerminalInput K(Key key) { return {TerminalInput::kKey, key}; }

class KeyReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(KeyReaderTest, EveryKeyOfAStreamCountsAndNothingIsLeft) {
  const Key one = Key::Char('1');
  const Key unknown = keys::Unknown;
  const std::string forty(40, '9');
  const struct {
    std::string what;
    std::vector<int> input;
    std::vector<TerminalInput> expected;
  } cases[] = {
      {"plain keys", Bytes("1a"), {K(one), K(Key::Char('a'))}},
      {"e acute in UTF-8",
       Bytes("\xc3\xa9"
             "1"),
       {K(Key::Char(130)), K(one)}},
      {"a box character outside the keys", Bytes("\xe2\x96\x91"), {K(Key::Char(176))}},
      {"a lone FF, then 1",
       Bytes("\xff"
             "1"),
       {K(unknown), K(one)}},
      {"a lead byte cut short by 1",
       Bytes("\xc3"
             "1"),
       {K(unknown), K(one)}},
      {"three bytes cut short by 1",
       Bytes("\xe2\x96"
             "1"),
       {K(unknown), K(one)}},
      {"a stray continuation byte",
       Bytes("\x80"
             "1"),
       {K(unknown), K(one)}},
      {"a lead byte cut short by another character",
       Bytes("\xc3\xc3\xa9"),
       {K(unknown), K(Key::Char(130))}},
      {"a lead byte at the end", Bytes("1\xc3"), {K(one), K(unknown)}},
      {"a lead byte before a key code", {0xC3, KEY_UP}, {K(unknown), K(keys::Up)}},
      {"a lead byte before Escape", Bytes("\xc3\x1b"), {K(unknown), K(keys::Escape)}},
      {"40 parameters, ~ and 1", Bytes("\x1b[" + forty + "~1"), {K(unknown), K(one)}},
      {"ESC O, 40 parameters, P and 1", Bytes("\x1bO" + forty + "P1"), {K(unknown), K(one)}},
      {"a paste of parameters",
       Bytes("\x1b[" + std::string(100000, ';') + "1~1"),
       {K(unknown), K(one)}},
      {"Alt-Ctrl-Up in urxvt",
       Bytes("\x1b\x1bOa"
             "1"),
       {K(unknown), K(one)}},
      {"Alt with ESC [ a", Bytes("\x1b\x1b[a"), {K(unknown)}},
      {"Alt with ESC [97;5u", Bytes("\x1b\x1b[97;5u"), {K(unknown)}},
      {"Alt with ESC [1;5A", Bytes("\x1b\x1b[1;5A"), {K(unknown)}},
      {"two Escapes", Bytes("\x1b\x1b"), {K(keys::Escape), K(keys::Escape)}},
      {"three Escapes", Bytes("\x1b\x1b\x1b"), {K(keys::Escape), K(keys::Escape), K(keys::Escape)}},
      {"Escape, then Alt-a",
       Bytes("\x1b\x1b"
             "a1"),
       {K(keys::Escape), K(unknown), K(one)}},
      {"Escape behind invalid UTF-8",
       Bytes("\x1b\xff"
             "1"),
       {K(unknown), K(one)}},
      {"Alt with e acute",
       Bytes("\x1b\xc3\xa9"
             "1"),
       {K(unknown), K(one)}},
      {"Escape before a resize",
       {27, KEY_RESIZE},
       {K(keys::Escape), {TerminalInput::kResize, Key{}}}},
      {"a mouse report between keys",
       {'1', KEY_MOUSE, '1'},
       {K(one), {TerminalInput::kMouse, Key{}}, K(one)}},
  };
  for (const auto& c : cases) {
    const std::vector<TerminalInput> got = ReadAll(c.input);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], c.expected[i]) << c.what << ", key " << i << ": got " << got[i].key.Name();
    }
  }
}

}  // namespace
}  // namespace stip
