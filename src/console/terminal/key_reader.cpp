#include "console/terminal/key_reader.h"

#include <curses.h>

#include <cwchar>
#include <vector>

#include "console/terminal/mouse_report.h"

namespace stip {
namespace {

// What an invalid byte or a character cut short reads as: a character outside the code
// page, so an unknown key.
constexpr wint_t kReplacement = 0xFFFD;
constexpr int kEscape = 27;
// The 8-bit control sequence introducers.
constexpr wint_t kCsi = 0x9B;
constexpr wint_t kSs3 = 0x8F;

bool IsByte(int in) { return in >= 0 && in <= 0xFF; }

TerminalInput Refused() { return TerminalInput{TerminalInput::kKey, keys::Unknown}; }

}  // namespace

std::optional<int> KeyReader::At(std::size_t i) {
  while (pending_.size() <= i) {
    if (dry_) return std::nullopt;
    const int in = source_();
    if (in == ERR) {
      dry_ = true;
      return std::nullopt;
    }
    // A resize between the bytes of a key is not part of it (curses hands it over as soon
    // as a SIGWINCH comes); it is given on its own, and the key is read as if it had not come.
    if (in == KEY_RESIZE) {
      resized_ = true;
      continue;
    }
    pending_.push_back(in);
    last_ = now_;
  }
  return pending_[i];
}

KeyReader::Decoded KeyReader::DecodeAt(std::size_t i) {
  const int first = pending_[i];
  if (!IsByte(first)) return {RawInput{KEY_CODE_YES, static_cast<wint_t>(first)}, i + 1};
  if (first < 0x80) return {RawInput{OK, static_cast<wint_t>(first)}, i + 1};
  // A character of the locale's encoding, one byte at a time.
  std::mbstate_t state{};
  for (std::size_t j = i;; ++j) {
    const char byte = static_cast<char>(pending_[j]);
    wchar_t wide = 0;
    const std::size_t n = std::mbrtowc(&wide, &byte, 1, &state);
    // The byte that broke a character begins the next one.
    if (n == static_cast<std::size_t>(-1)) return {RawInput{OK, kReplacement}, j == i ? i + 1 : j};
    if (n != static_cast<std::size_t>(-2)) return {RawInput{OK, static_cast<wint_t>(wide)}, j + 1};
    const std::optional<int> next = At(j + 1);
    if (!next) return {RawInput{OK, kReplacement}, j + 1, true};
    if (!IsByte(*next)) return {RawInput{OK, kReplacement}, j + 1};
  }
}

TerminalInput KeyReader::Next() {
  now_ = clock_();
  dry_ = false;
  held_ = false;
  if (resized_) return TakeResize();  // it came while the last key was read
  if (!At(0)) return TakeResize();
  Unit unit = Frame(false);
  if (!unit.whole) {
    // The same sum as HeldUntil gives, so that a wait until then always ends the hold.
    if (now_ < last_ + delay_) {
      held_ = true;
      return TakeResize();
    }
    unit = Frame(true);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(unit.length));
  return unit.input;
}

TerminalInput KeyReader::TakeResize() {
  if (!resized_) return {};
  resized_ = false;
  return TerminalInput{TerminalInput::kResize, Key{}};
}

std::optional<double> KeyReader::HeldUntil() const {
  if (!held_) return std::nullopt;
  return last_ + delay_;
}

KeyReader::Unit KeyReader::Frame(bool cut) {
  Decoded first = DecodeAt(0);
  if (first.cut_short && !cut) return Unit{{}, 0, false};
  // An 8-bit CSI or SS3, a byte of its own or a character of the locale, begins a sequence
  // as its 7-bit form does.
  const int byte = pending_[0];
  const bool raw = first.end == 1 && first.in.value == kReplacement &&
                   (byte == static_cast<int>(kCsi) || byte == static_cast<int>(kSs3));
  const bool encoded = first.in.status == OK && (first.in.value == kCsi || first.in.value == kSs3);
  if (raw || encoded) {
    const bool csi = raw ? byte == static_cast<int>(kCsi) : first.in.value == kCsi;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(first.end));
    pending_.push_front(csi ? '[' : 'O');
    pending_.push_front(kEscape);
    return FrameEscape(cut);
  }
  if (first.in.status == OK && first.in.value == kEscape) return FrameEscape(cut);
  return Unit{TranslateKey(first.in.status, first.in.value), first.end};
}

KeyReader::Unit KeyReader::FrameEscape(bool cut) {
  if (std::optional<Unit> mouse = FrameX10Mouse(cut)) return *mouse;
  if (std::optional<Unit> known = FrameKnownSequence(cut)) return *known;
  // Anything else behind the Escape, a character or key code at a time.
  std::vector<std::size_t> ends;  // the index behind each input taken
  std::size_t at = 1;
  bool ran_out = false;
  const EscapeOutcome outcome = TranslateEscape([&]() -> std::optional<RawInput> {
    if (ran_out || !At(at)) {
      ran_out = true;
      return std::nullopt;
    }
    const Decoded next = DecodeAt(at);
    if (next.cut_short) {
      ran_out = true;
      if (!cut) return std::nullopt;
    }
    at = next.end;
    ends.push_back(at);
    return next.in;
  });
  if (ran_out && !cut) return Unit{{}, 0, false};
  // What it gives back to be read again is the last it took.
  const std::size_t kept = ends.size() - outcome.unread.size();
  const std::size_t length = kept == 0 ? 1 : ends[kept - 1];
  Unit unit{TerminalInput{TerminalInput::kKey, outcome.key}, length};
  // ESC [ < fields and M or m: an SGR mouse report, refused whole when it does not read.
  if (length >= 4 && pending_[1] == '[' && pending_[2] == '<') {
    std::string fields;
    for (std::size_t i = 3; i + 1 < length; ++i) fields += static_cast<char>(pending_[i]);
    const std::optional<MouseReport> report =
        SgrMouseReport(fields, static_cast<char>(pending_[length - 1]));
    if (report) unit.input = TerminalInput{TerminalInput::kMouse, Key{}, *report};
  }
  return unit;
}

std::optional<KeyReader::Unit> KeyReader::FrameX10Mouse(bool cut) {
  if (At(1) != '[' || At(2) != 'M') return std::nullopt;
  // A terminal whose key sends ESC [ M (the SCO console's F1) has no X10 reports.
  if (sequences_.Find("\033[M").code) return std::nullopt;
  // Three bytes of 32 and up: a byte below that cuts the report short and begins the next key.
  unsigned char fields[3] = {};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::optional<int> in = At(3 + k);
    if (!in && !cut) return Unit{{}, 0, false};
    if (!in || !IsByte(*in) || *in < 32) return Unit{Refused(), 3 + k};
    fields[k] = static_cast<unsigned char>(*in);
  }
  return Unit{
      TerminalInput{TerminalInput::kMouse, Key{}, X10MouseReport(fields[0], fields[1], fields[2])},
      6};
}

std::optional<KeyReader::Unit> KeyReader::FrameKnownSequence(bool cut) {
  std::string bytes;
  std::optional<int> code;
  std::size_t length = 0;
  for (std::size_t i = 0;; ++i) {
    const std::optional<int> in = At(i);
    // A longer sequence may begin here: its rest may come yet.
    if (!in && !cut) return Unit{{}, 0, false};
    if (!in || !IsByte(*in)) break;
    bytes += static_cast<char>(*in);
    const KeySequences::Match match = sequences_.Find(bytes);
    if (match.code) {
      code = match.code;
      length = i + 1;
    }
    if (!match.longer) break;
  }
  if (!code) return std::nullopt;
  return Unit{TranslateKey(KEY_CODE_YES, static_cast<wint_t>(*code)), length};
}

}  // namespace stip
