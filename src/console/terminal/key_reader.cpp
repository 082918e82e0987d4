#include "console/terminal/key_reader.h"

#include <curses.h>

#include <cwchar>

namespace stip {
namespace {

// What an invalid byte or a character cut short reads as: a character outside the code
// page, so an unknown key.
constexpr wint_t kReplacement = 0xFFFD;

bool IsByte(int in) { return in >= 0 && in <= 0xFF; }

}  // namespace

int KeyReader::NextByte() {
  if (bytes_.empty()) return source_();
  const int in = bytes_.front();
  bytes_.pop_front();
  return in;
}

std::optional<RawInput> KeyReader::NextInput() {
  if (!unread_.empty()) {
    const RawInput in = unread_.front();
    unread_.pop_front();
    return in;
  }
  const int first = NextByte();
  if (first == ERR) return std::nullopt;
  if (!IsByte(first)) return RawInput{KEY_CODE_YES, static_cast<wint_t>(first)};
  if (first < 0x80) return RawInput{OK, static_cast<wint_t>(first)};
  // A character of the locale's encoding, one byte at a time.
  std::mbstate_t state{};
  int in = first;
  for (bool lead = true;; lead = false) {
    const char byte = static_cast<char>(in);
    wchar_t wide = 0;
    const std::size_t n = std::mbrtowc(&wide, &byte, 1, &state);
    if (n != static_cast<std::size_t>(-1) && n != static_cast<std::size_t>(-2)) {
      return RawInput{OK, static_cast<wint_t>(wide)};
    }
    if (n == static_cast<std::size_t>(-1)) {
      // The byte that broke a character begins the next one.
      if (!lead) bytes_.push_front(in);
      return RawInput{OK, kReplacement};
    }
    in = NextByte();
    if (!IsByte(in)) {
      if (in != ERR) bytes_.push_front(in);
      return RawInput{OK, kReplacement};
    }
  }
}

TerminalInput KeyReader::Next() {
  const std::optional<RawInput> raw = NextInput();
  if (!raw) return TerminalInput{};
  TerminalInput input = TranslateKey(raw->status, raw->value);
  if (input.kind == TerminalInput::kKey && input.key == keys::Escape) {
    // Escape alone, or the start of a key's sequence that the terminal description lacks:
    // what follows at once tells.
    EscapeOutcome outcome = TranslateEscape([this] { return NextInput(); });
    unread_.insert(unread_.begin(), outcome.unread.begin(), outcome.unread.end());
    input.key = outcome.key;
  }
  return input;
}

}  // namespace stip
