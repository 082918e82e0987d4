#include "console/terminal/key_translation.h"

#include <curses.h>

#include <cstdlib>
#include <utility>

#include "console/cp437.h"

namespace stip {
namespace {

constexpr TerminalInput Give(Key key) { return TerminalInput{TerminalInput::kKey, key}; }
constexpr TerminalInput Event(TerminalInput::Kind kind) { return TerminalInput{kind, Key{}}; }

// The key of ESC O and `final` without parameters: the keypad in application mode (digits
// and operators as typed, Enter), the cursor keys in application mode, and F1 to F4.
Key Ss3Key(wint_t final) {
  if (final >= 'p' && final <= 'y') return Key::Char(static_cast<std::uint8_t>('0' + final - 'p'));
  switch (final) {
    case 'j':
      return Key::Char('*');
    case 'k':
      return Key::Char('+');
    case 'l':
      return Key::Char(',');
    case 'm':
      return Key::Char('-');
    case 'n':
      return Key::Char('.');
    case 'o':
      return Key::Char('/');
    case 'X':
      return Key::Char('=');
    case 'M':
      return keys::Enter;
    case 'A':
      return keys::Up;
    case 'B':
      return keys::Down;
    case 'C':
      return keys::Right;
    case 'D':
      return keys::Left;
    case 'H':
      return keys::Home;
    case 'F':
      return keys::End;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::F(static_cast<int>(final - 'P' + 1));
    default:
      return keys::Unknown;  // the keypad's centre without num lock (E) and the like
  }
}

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
    // The keypad's corners, where a terminal names them so (ESC O sequences are bound to
    // keypad codes of their own): its keys without num lock.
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
    case KEY_MOUSE:
      return Event(TerminalInput::kMouse);
    default:
      break;
  }
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12))) {
    return Give(keys::F(static_cast<int>(code - KEY_F0)));
  }
  if (code >= static_cast<wint_t>(kKeypadCodeBase) &&
      code < static_cast<wint_t>(kKeypadCodeBase + 128)) {
    return Give(Ss3Key(code - static_cast<wint_t>(kKeypadCodeBase)));
  }
  return Give(keys::Unknown);
}

TerminalInput TranslateChar(wint_t ch) {
  switch (ch) {
    case 3:
      return Event(TerminalInput::kInterrupt);
    case 12:
      return Event(TerminalInput::kRedraw);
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
  return Give(keys::Unknown);
}

bool IsChar(const RawInput& in, wint_t ch) { return in.status == OK && in.value == ch; }

// Parameter and intermediate bytes of a control sequence, and its final byte.
bool IsParameterByte(const RawInput& in) {
  return in.status == OK && in.value >= 0x20 && in.value <= 0x3F;
}
bool IsFinalByte(const RawInput& in) {
  return in.status == OK && in.value >= 0x40 && in.value <= 0x7E;
}

// The rest of a control sequence after ESC [ or ESC O: parameters, then the final byte.
// Gives the final byte without parameters, or nothing (an unknown key); input that cannot
// belong to the sequence is left unread. However many parameters there are, they all belong
// to the one key (the input that waits is finite, so a stream of them still ends).
struct SequenceEnd {
  std::optional<wint_t> plain_final;
  std::vector<RawInput> unread;
};
SequenceEnd ReadSequence(const std::function<std::optional<RawInput>()>& next) {
  bool parameters = false;
  for (;;) {
    const std::optional<RawInput> in = next();
    if (!in) return {};  // cut short
    if (IsParameterByte(*in)) {
      parameters = true;
      continue;
    }
    if (IsFinalByte(*in)) {
      if (parameters) return {};
      return {in->value, {}};
    }
    return {std::nullopt, {*in}};
  }
}

}  // namespace

TerminalInput TranslateKey(int status, wint_t value) {
  if (status == KEY_CODE_YES) return TranslateCode(value);
  if (status == OK) return TranslateChar(value);
  return Event(TerminalInput::kNothing);
}

EscapeOutcome TranslateEscape(const std::function<std::optional<RawInput>()>& next) {
  const std::optional<RawInput> after = next();
  if (!after) return {keys::Escape, {}};
  if (after->status == KEY_CODE_YES) {
    if (after->value == KEY_RESIZE || after->value == KEY_MOUSE) return {keys::Escape, {*after}};
    return {keys::Unknown, {}};  // Alt with a function key
  }
  if (after->status != OK) return {keys::Escape, {*after}};
  if (IsChar(*after, 27)) {
    // A second Escape that starts a control sequence: Alt with that key (urxvt's Alt-Ctrl-Up
    // is ESC ESC O a). Otherwise the first Escape stands alone.
    const std::optional<RawInput> third = next();
    if (!third) return {keys::Escape, {*after}};
    if (!IsChar(*third, '[') && !IsChar(*third, 'O')) return {keys::Escape, {*after, *third}};
    return {keys::Unknown, ReadSequence(next).unread};
  }
  if (IsChar(*after, '[')) {
    SequenceEnd end = ReadSequence(next);
    return {keys::Unknown, std::move(end.unread)};
  }
  if (IsChar(*after, 'O')) {
    SequenceEnd end = ReadSequence(next);
    return {end.plain_final ? Ss3Key(*end.plain_final) : keys::Unknown, std::move(end.unread)};
  }
  // Alt with a character. The keys that stop, suspend or redraw the program still act.
  if (IsChar(*after, 3) || IsChar(*after, 26) || IsChar(*after, 12)) {
    return {keys::Unknown, {*after}};
  }
  return {keys::Unknown, {}};
}

int EscapeDelayMilliseconds(const char* escdelay) {
  constexpr int kDefault = 100;
  if (escdelay == nullptr || *escdelay < '0' || *escdelay > '9') return kDefault;
  char* end = nullptr;
  const long ms = std::strtol(escdelay, &end, 10);
  if (*end != '\0' || ms > 10000) return kDefault;
  return static_cast<int>(ms);
}

}  // namespace stip
