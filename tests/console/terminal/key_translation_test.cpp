/*
 * Feeds made-up terminal input to the key translation and compares what comes out with tables of
 * expected keys. Single reads go through TranslateKey as a status and a value. Whatever follows an
 * Escape goes through TranslateEscape, which pulls its input from a callback, so a vector and a
 * counter can stand in for the terminal. The keypad cases run both ways and must agree. Nothing is
 * shared between tests, and no curses screen is opened: only the constants of curses.h are used.
 */
#include "console/terminal/key_translation.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stip {
namespace {

// One row for TranslateKey: a single read and the result it must give.
struct Case {
  std::string what;
  // Tells how to read the value: OK for a character, KEY_CODE_YES for a curses key code, ERR for
  // no input. The number alone is ambiguous, since the code of KEY_UP in ncurses, 259, is also the
  // character U+0103.
  int status;
  wint_t value;
  // Both parts are compared, so a row for an event also demands that the key was left at its
  // default.
  TerminalInput expected;
};

// Expected result for input that is a key, including keys::Unknown: a key without a PC counterpart
// still arrives as a key and not as kNothing.
TerminalInput KeyOf(Key key) { return {TerminalInput::kKey, key}; }
// Expected result for input that is no key. The empty Key matters, because the test compares it
// too.
TerminalInput EventOf(TerminalInput::Kind kind) { return {kind, Key{}}; }

// Turns each byte of the text into one character read, in order.
std::vector<RawInput> Chars(std::string_view text) {
  std::vector<RawInput> out;
  // The step through unsigned char keeps a byte above 0x7F from being sign-extended where char is
  // signed: 0x9B would otherwise become 0xFFFFFF9B in a 32-bit wint_t.
  for (char ch : text) out.push_back({OK, static_cast<wint_t>(static_cast<unsigned char>(ch))});
  return out;
}

// Runs TranslateEscape as if the Escape had just been read and these inputs were waiting behind
// it. Once they are used up the callback returns nullopt, which stands for nothing more waiting.
EscapeOutcome EscapeOf(const std::vector<RawInput>& behind) {
  std::size_t taken = 0;
  return TranslateEscape([&]() -> std::optional<RawInput> {
    if (taken == behind.size()) return std::nullopt;
    return behind[taken++];
  });
}

// Each row is translated on its own, so no state carries over from one to the next. Several inputs
// may share a key: 13, 10 and KEY_ENTER all give Enter, while 127, 8 and KEY_BACKSPACE all give
// Backspace. The control characters 3, 26 and 12 become events, but 1 stays a character.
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
      {"keypad end", KEY_CODE_YES, KEY_C1, KeyOf(keys::End)},
      {"keypad page up", KEY_CODE_YES, KEY_A3, KeyOf(keys::PgUp)},
      {"keypad page down", KEY_CODE_YES, KEY_C3, KeyOf(keys::PgDn)},
      {"keypad centre without num lock", KEY_CODE_YES, KEY_B2, KeyOf(keys::Unknown)},
      {"F1", KEY_CODE_YES, KEY_F(1), KeyOf(Key::Extended(59))},
      {"F5", KEY_CODE_YES, KEY_F(5), KeyOf(Key::Extended(63))},
      {"F10", KEY_CODE_YES, KEY_F(10), KeyOf(Key::Extended(68))},
      {"F11", KEY_CODE_YES, KEY_F(11), KeyOf(Key::Extended(133))},
      {"F12", KEY_CODE_YES, KEY_F(12), KeyOf(Key::Extended(134))},
      {"F13 (Shift-F1) has no PC key", KEY_CODE_YES, KEY_F(13), KeyOf(keys::Unknown)},
      {"Shift-Up", KEY_CODE_YES, KEY_SR, KeyOf(keys::Unknown)},
      {"Shift-Left", KEY_CODE_YES, KEY_SLEFT, KeyOf(keys::Unknown)},
      {"Shift-Home", KEY_CODE_YES, KEY_SHOME, KeyOf(keys::Unknown)},
      {"Shift-Tab", KEY_CODE_YES, KEY_BTAB, KeyOf(keys::Unknown)},
      {"a key of the description's own (Ctrl-Up)", KEY_CODE_YES, KEY_MAX + 60,
       KeyOf(keys::Unknown)},
      {"mouse report", KEY_CODE_YES, KEY_MOUSE, EventOf(TerminalInput::kMouse)},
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
      {"Ctrl-L", OK, 12, EventOf(TerminalInput::kRedraw)},
      {"digit", OK, '9', KeyOf(Key::Char('9'))},
      {"letter", OK, 'a', KeyOf(Key::Char('a'))},
      {"blank", OK, ' ', KeyOf(Key::Char(' '))},
      {"e acute", OK, 0xE9, KeyOf(Key::Char(130))},
      {"E acute", OK, 0xC9, KeyOf(Key::Char(144))},
      {"u umlaut", OK, 0xFC, KeyOf(Key::Char(129))},
      {"euro sign is not in the code page", OK, 0x20AC, KeyOf(keys::Unknown)},
      {"Cyrillic is not in the code page", OK, 0x0416, KeyOf(keys::Unknown)},
      {"no input", ERR, 0, EventOf(TerminalInput::kNothing)},
  };
  for (const Case& c : cases) {
    const TerminalInput got = TranslateKey(c.status, c.value);
    EXPECT_EQ(got.kind, c.expected.kind) << c.what;
    EXPECT_EQ(got.key, c.expected.key) << c.what << ": got " << got.key.Name();
  }
}

// A keypad key can arrive as one code, KeypadCode of its final letter, or as the separate
// characters O and that letter behind an Escape. Both paths must give the same key, so 'w' is the
// digit 7 either way.
TEST(KeyTranslation, KeypadInApplicationModeGivesWhatItsKeysShow) {
  const struct {
    char final;
    Key expected;
  } cases[] =
      {
          {'p', Key::Char('0')}, {'q', Key::Char('1')}, {'r', Key::Char('2')},
          {'s', Key::Char('3')}, {'t', Key::Char('4')}, {'u', Key::Char('5')},
          {'v', Key::Char('6')}, {'w', Key::Char('7')}, {'x', Key::Char('8')},
          {'y', Key::Char('9')}, {'k', Key::Char('+')}, {'m', Key::Char('-')},
          {'j', Key::Char('*')}, {'o', Key::Char('/')}, {'n', Key::Char('.')},
          {'l', Key::Char(',')}, {'X', Key::Char('=')}, {'M', keys::Enter},
          {'E', keys::Unknown},  // the centre key without num lock
      };
  // Collects the final of each row, to be held against kKeypadFinals after the loop.
  std::string finals;
  for (const auto& c : cases) {
    finals += c.final;
    // Bound by the backend to a code of its own.
    EXPECT_EQ(TranslateKey(KEY_CODE_YES, KeypadCode(c.final)), KeyOf(c.expected)) << c.final;
    // Or, where the sequence came apart, read behind an Escape.
    std::vector<RawInput> rest = {{OK, 'O'}, {OK, static_cast<wint_t>(c.final)}};
    EXPECT_EQ(EscapeOf(rest).key, c.expected) << "ESC O " << c.final;
  }
  std::string bound(kKeypadFinals);
  // Sorting makes the order of the rows irrelevant. Repeats still count, so a missing row, a
  // surplus one or a doubled one makes the strings differ.
  std::sort(finals.begin(), finals.end());
  std::sort(bound.begin(), bound.end());
  EXPECT_EQ(finals, bound) << "every bound sequence has its case";
}

// Pins down three things per case: the key, the inputs handed back, and how many were pulled. A
// second Escape needs one more look: before '[' or 'O' it belongs to a sequence, while before 'a'
// both inputs go back and the first Escape stands alone. An input that breaks a sequence, such as
// Enter after ESC [ 1, is handed back so that it still counts as a key.
TEST(KeyTranslation, NoSequenceBehindAnEscapeIsReadAsEscape) {
  const RawInput esc{OK, 27};
  const RawInput resize{KEY_CODE_YES, KEY_RESIZE};
  const std::vector<RawInput> none;
  // Takes its first list by value, so the appending changes only a copy.
  const auto with = [](std::vector<RawInput> a, const std::vector<RawInput>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Parentheses are needed here: with braces this would be a string of two characters, the one
  // with code 40 and a '9'.
  const std::string forty(40, '9');
  const struct {
    std::string what;
    std::vector<RawInput> behind;  // what waits right behind the Escape
    Key expected;
    // Order matters: for Escape before Alt-a the second Escape must come back ahead of the 'a'.
    std::vector<RawInput> unread;  // what the next reads give again
    // Separates input never pulled from input pulled and given back. With "ab" waiting, Alt-a
    // takes 1: the 'a' is used up and the 'b' stays at the source, so it does not appear in
    // unread.
    std::size_t taken;             // how much of `behind` it took, unread included
  } cases[] = {
      {"Escape alone", {}, keys::Escape, none, 0},
      {"two Escapes: the first", {esc, esc}, keys::Escape, {esc, esc}, 2},
      {"two Escapes alone: the first", {esc}, keys::Escape, {esc}, 1},
      {"Escape before Alt-a", with({esc}, Chars("a")), keys::Escape, with({esc}, Chars("a")), 2},
      {"Escape before a resize", {resize}, keys::Escape, {resize}, 1},
      {"Ctrl-Up as ESC [1;5A", Chars("[1;5A"), keys::Unknown, none, 5},
      {"Shift-Left as ESC [1;2D", Chars("[1;2Dx"), keys::Unknown, none, 5},
      {"Shift-Home as ESC [1;2H", Chars("[1;2H"), keys::Unknown, none, 5},
      {"Shift-Tab as ESC [Z", Chars("[Z"), keys::Unknown, none, 2},
      {"an unknown editing key ESC [25~", Chars("[25~"), keys::Unknown, none, 4},
      {"an SGR mouse report nobody asked for", Chars("[<0;10;5M"), keys::Unknown, none, 9},
      {"a sequence cut short", Chars("[1;5"), keys::Unknown, none, 4},
      {"a sequence broken by Enter",
       {{OK, '['}, {OK, '1'}, {OK, 13}},
       keys::Unknown,
       {{OK, 13}},
       3},
      {"40 parameters and a final", Chars("[" + forty + "~1"), keys::Unknown, none, 42},
      {"ESC O, 40 parameters and a final", Chars("O" + forty + "P9"), keys::Unknown, none, 42},
      {"Alt-Ctrl-Up as ESC ESC O a", with({esc}, Chars("Oa")), keys::Unknown, none, 3},
      {"Alt with ESC [ a", with({esc}, Chars("[a")), keys::Unknown, none, 3},
      {"Alt with ESC [ 97;5u", with({esc}, Chars("[97;5u")), keys::Unknown, none, 7},
      {"Alt-Ctrl-Up as ESC ESC [1;5A", with({esc}, Chars("[1;5A")), keys::Unknown, none, 6},
      {"Ctrl-F1 as ESC O 5 P", Chars("O5P"), keys::Unknown, none, 3},
      {"Up in application mode", Chars("OA"), keys::Up, none, 2},
      {"F1 as ESC O P", Chars("OP"), keys::F(1), none, 2},
      {"Alt-O", Chars("O"), keys::Unknown, none, 1},
      {"Alt-a", Chars("ab"), keys::Unknown, none, 1},
      {"Alt-[", Chars("["), keys::Unknown, none, 1},
      {"Alt-Up as ESC and Up", {{KEY_CODE_YES, KEY_UP}}, keys::Unknown, none, 1},
      {"Alt-Ctrl-C still stops", {{OK, 3}}, keys::Unknown, {{OK, 3}}, 1},
  };
  for (const auto& c : cases) {
    std::size_t taken = 0;
    const EscapeOutcome got = TranslateEscape([&]() -> std::optional<RawInput> {
      if (taken == c.behind.size()) return std::nullopt;
      // Counts only inputs really delivered; the nullopt at the end leaves the counter alone.
      return c.behind[taken++];
    });
    EXPECT_EQ(got.key, c.expected) << c.what << ": got " << got.key.Name();
    EXPECT_EQ(got.unread, c.unread) << c.what;
    // Catches reading too far or stopping early. For '[' with 40 digits and '~' the count is 1 +
    // 40 + 1 = 42, and the '1' behind them must stay unread.
    EXPECT_EQ(taken, c.taken) << c.what;
  }
}

// The text counts only if all of it is a number from 0 to 10000, both ends included. Anything else
// gives the default of 100, as does a null pointer.
TEST(KeyTranslation, EscapeDelayFromTheEnvironment) {
  EXPECT_EQ(EscapeDelayMilliseconds(nullptr), 100);
  EXPECT_EQ(EscapeDelayMilliseconds(""), 100);
  EXPECT_EQ(EscapeDelayMilliseconds("250"), 250);
  EXPECT_EQ(EscapeDelayMilliseconds("0"), 0);
  EXPECT_EQ(EscapeDelayMilliseconds("10000"), 10000);
  // Out of range means the default, not the nearest limit: 10001 gives 100 and not 10000.
  EXPECT_EQ(EscapeDelayMilliseconds("10001"), 100);
  EXPECT_EQ(EscapeDelayMilliseconds("-5"), 100);
  EXPECT_EQ(EscapeDelayMilliseconds("25ms"), 100);
  EXPECT_EQ(EscapeDelayMilliseconds(" 25"), 100);
  // Too large even for 64 bits, so a conversion that overflows must end at the default as well.
  EXPECT_EQ(EscapeDelayMilliseconds("99999999999999999999"), 100);
}

}  // namespace
}  // namespace stip
