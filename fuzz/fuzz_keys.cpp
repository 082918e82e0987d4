// Fuzzes the pure parts of the terminal input and text path: UTF-8 <-> code page 437,
// the key text form, the translation of terminal input into keys, and whole byte streams
// through the key reader as the terminal's bytes (and key codes) reach it: at once, in
// pieces apart in time, and cut short at every byte.
// The whole input is taken as text and as a stream for the key reader; it is also read as
// records of one status byte and a four-byte value for TranslateKey.
#include <curses.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/key.h"
#include "console/terminal/key_reader.h"
#include "console/terminal/key_sequences.h"
#include "console/terminal/key_translation.h"

namespace {

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

void CheckText(std::string_view data) {
  const std::string cp = stip::Utf8ToCp437(data);
  Require(cp.size() <= data.size(), "Utf8ToCp437 gives at most one byte per input byte");
  // The UTF-8 of any code page text converts back to one byte per cell, and every printable
  // byte comes back as itself.
  const std::string utf8 = stip::Cp437ToUtf8(data);
  const std::string back = stip::Utf8ToCp437(utf8);
  Require(back.size() == data.size(), "Cp437ToUtf8 then Utf8ToCp437 keeps the length");
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto b = static_cast<unsigned char>(data[i]);
    if (b >= 32) Require(back[i] == data[i], "printable code page bytes survive UTF-8");
  }
  Require(stip::Utf8ToCp437(stip::Cp437ToUtf8(cp)).size() == cp.size(),
          "converted text converts again one to one");
}

void CheckKeyText(std::string_view data) {
  const stip::Key key = stip::Key::FromText(data);
  const bool well_formed = data.size() == 1 || (data.size() == 2 && data[0] == '\0');
  Require(key.empty() != well_formed, "FromText takes exactly the key forms");
  if (well_formed) Require(key.Text() == data, "a key's text is the text it came from");
}

void CheckTranslation(int status, wint_t value) {
  const stip::TerminalInput in = stip::TranslateKey(status, value);
  Require(in.kind >= stip::TerminalInput::kNothing && in.kind <= stip::TerminalInput::kMouse,
          "kind in range");
  Require((in.kind == stip::TerminalInput::kKey) != in.key.empty(), "a key exactly for kKey");
  if (status != OK && status != KEY_CODE_YES) {
    Require(in.kind == stip::TerminalInput::kNothing, "an error status gives nothing");
  }
  if (status == OK && value >= 32 && value < 127) {
    Require(in.key == stip::Key::Char(static_cast<std::uint8_t>(value)), "ASCII as itself");
  }
  if (in.key.is_char() || in.key.extended()) {
    Require(stip::Key::FromText(in.key.Text()) == in.key, "key text round trip");
  }
  if (!in.key.empty()) Require(!in.key.Name().empty(), "every key has a name");
}

// Whatever follows an Escape, the outcome is a key, and Escape only where nothing, another
// Escape, a resize or a mouse report follows.
void CheckEscape(const std::vector<stip::RawInput>& behind) {
  std::size_t taken = 0;
  const stip::EscapeOutcome out = stip::TranslateEscape([&]() -> std::optional<stip::RawInput> {
    if (taken == behind.size()) return std::nullopt;
    return behind[taken++];
  });
  Require(!out.key.empty(), "an Escape always gives a key");
  Require(taken <= behind.size(), "reads only what waits");
  Require(out.unread.size() <= taken, "unread only what was taken");
  for (std::size_t i = 0; i < out.unread.size(); ++i) {
    Require(out.unread[i] == behind[taken - out.unread.size() + i], "unread is the last taken");
  }
  if (out.key == stip::keys::Escape && !behind.empty()) {
    const stip::RawInput& first = behind[0];
    const bool lone = first.status != OK && first.status != KEY_CODE_YES;
    Require(lone || (first.status == OK && first.value == 27) ||
                (first.status == KEY_CODE_YES &&
                 (first.value == KEY_RESIZE || first.value == KEY_MOUSE)),
            "no sequence is read as Escape");
    Require(out.unread.size() == taken, "what follows a lone Escape is read again");
  }
}

// Every key the reader gives from `input` (what wgetch gives, ERR at the end). The reader
// must take the whole input and hold nothing back once it says nothing waits.
std::vector<stip::TerminalInput> ReadAll(const std::vector<int>& input) {
  std::size_t next = 0;
  std::size_t errs = 0;
  stip::KeyReader reader([&] {
    if (next < input.size()) return input[next++];
    ++errs;
    return ERR;
  });
  std::vector<stip::TerminalInput> got;
  for (;;) {
    const stip::TerminalInput in = reader.Next();
    if (in.kind == stip::TerminalInput::kNothing) break;
    Require(got.size() < input.size(), "at most one key for each byte or code");
    Require((in.kind == stip::TerminalInput::kKey) != in.key.empty(), "a key exactly for kKey");
    got.push_back(in);
  }
  Require(next == input.size(), "the whole input is read");
  const std::size_t errs_at_end = errs;
  Require(reader.Next().kind == stip::TerminalInput::kNothing && errs == errs_at_end + 1,
          "nothing is held back once no input waits");
  return got;
}

bool IsKey(const stip::TerminalInput& in, stip::Key key) {
  return in.kind == stip::TerminalInput::kKey && in.key == key;
}

// The sequences of a description with keys of every shape: CSI and SS3 keys, one that is
// no control sequence (ESC [[A), one bound in its 8-bit form, one that is a prefix of
// another, the mouse's prefix (which the reader must not take as a key).
stip::KeySequences FuzzSequences() {
  const std::vector<std::string> names = {"kcuu1", "kf1", "kf2", "kf5", "kcud1", "khome", "kmous"};
  return stip::TerminalKeySequences(names, [](const char* name) -> const char* {
    const std::string_view n = name;
    if (n == "kcuu1") return "\033OA";
    if (n == "kf1") return "\033[[A";
    if (n == "kf2") return "\033[[B";
    if (n == "kf5") return "\033[15~";
    if (n == "kcud1")
      return "\x9b"
             "B";
    if (n == "khome") return "\033[1";
    if (n == "kmous") return "\033[<";
    return nullptr;
  });
}

constexpr double kDelay = 0.1;  // the Escape delay of the timed reads, in seconds

struct Timed {
  stip::TerminalInput input;
  double at;
};

// Every key a reader with the Escape delay gives when `input` arrives in pieces: piece i
// (the items up to ends[i]) at times[i], each read as a program reads, then until nothing
// is held. The reader must let go of what it holds once the delay has passed since its
// last item, and never hold it to a time gone by.
std::vector<Timed> PlayTimed(const std::vector<int>& input, const std::vector<std::size_t>& ends,
                             const std::vector<double>& times) {
  double now = 0;
  std::size_t given = 0;  // items the source may give now
  std::size_t next = 0;   // the next item it gives
  double last = 0;        // when the last item was given
  stip::KeyReader reader(
      [&] {
        if (next == given) return ERR;
        last = now;
        return input[next++];
      },
      [&] { return now; }, kDelay);
  static const stip::KeySequences sequences = FuzzSequences();
  reader.SetSequences(sequences);
  std::vector<Timed> got;
  std::size_t piece = 0;
  for (;;) {
    for (stip::TerminalInput in = reader.Next(); in.kind != stip::TerminalInput::kNothing;
         in = reader.Next()) {
      Require((in.kind == stip::TerminalInput::kKey) != in.key.empty(), "a key exactly for kKey");
      got.push_back({in, now});
      Require(got.size() <= input.size(), "at most one key for each byte or code");
    }
    const std::optional<double> due = reader.HeldUntil();
    if (due) {
      Require(*due >= now, "held until a time gone by");
      Require(*due <= last + kDelay, "held longer than the delay since the last item");
    }
    if (piece < ends.size() && (!due || times[piece] <= *due)) {
      now = std::max(now, times[piece]);
      given = ends[piece++];
    } else if (due) {
      now = *due;
    } else {
      break;
    }
  }
  Require(next == input.size(), "the whole input is read");
  return got;
}

// The keys and events read, resizes left out: resizes that come together are read as one,
// so how many there are depends on how the input was split.
std::vector<stip::TerminalInput> InputsOf(const std::vector<Timed>& timed) {
  std::vector<stip::TerminalInput> out;
  for (const Timed& t : timed) {
    if (t.input.kind != stip::TerminalInput::kResize) out.push_back(t.input);
  }
  return out;
}

// The stream in pieces, cut where `cuts` says, each piece within the delay of the last:
// the same keys as the stream in one read. Then cut short after every item: Ctrl-C right
// behind it stops at once, and a key after the delay is a key of its own.
void CheckPieces(const std::vector<int>& stream, const std::uint8_t* cuts, std::size_t ncuts) {
  const std::vector<stip::TerminalInput> whole = InputsOf(PlayTimed(stream, {stream.size()}, {0}));
  std::vector<std::size_t> ends;
  std::vector<double> times;
  double at = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < ncuts && end < stream.size(); ++i) {
    const std::size_t begin = end;
    end = std::min(stream.size(), end + 1 + cuts[i] % 8);
    // 0 to 0.78 of the delay after the last piece with a byte: a resize is no input, and
    // the delay runs from a key's last byte.
    const bool bytes = std::any_of(stream.begin() + static_cast<std::ptrdiff_t>(begin),
                                   stream.begin() + static_cast<std::ptrdiff_t>(end),
                                   [](int in) { return in != KEY_RESIZE; });
    if (bytes) at += (cuts[i] >> 3) * (kDelay / 40);
    ends.push_back(end);
    times.push_back(at);
  }
  ends.push_back(stream.size());
  times.push_back(at);
  Require(InputsOf(PlayTimed(stream, ends, times)) == whole, "pieces give the keys of one read");

  const stip::TerminalInput interrupt{stip::TerminalInput::kInterrupt, stip::Key{}};
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    std::vector<int> stopped(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    stopped.push_back(3);
    const std::vector<Timed> a = PlayTimed(stopped, {cut, cut + 1}, {0, kDelay / 2});
    Require(!a.empty() && a.back().input == interrupt && a.back().at == kDelay / 2,
            "Ctrl-C behind a stream cut short stops at once");
    std::vector<int> later = stopped;
    later.back() = '7';
    const std::vector<Timed> b = PlayTimed(later, {cut, cut + 1}, {0, 2 * kDelay});
    Require(!b.empty() && IsKey(b.back().input, stip::Key::Char('7')) && b.back().at == 2 * kDelay,
            "a key after the delay behind a stream cut short counts");
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
      Require(b[i].at <= kDelay, "a stream cut short ends within the delay");
    }
  }
}

// The key codes a stream can carry: byte 0xFE and an index into this table.
constexpr int kCodes[] = {KEY_UP,        KEY_DOWN, KEY_RESIZE,   KEY_MOUSE,
                          KEY_F(1),      KEY_HOME, KEY_MAX + 60, stip::KeypadCode('q'),
                          KEY_BACKSPACE, KEY_ENTER};

void CheckStream(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const bool with_codes = (data[0] & 1) != 0;
  std::vector<int> stream;
  for (std::size_t i = 1; i < size; ++i) {
    if (with_codes && data[i] == 0xFE && i + 1 < size) {
      stream.push_back(kCodes[data[++i] % std::size(kCodes)]);
    } else {
      stream.push_back(data[i]);
    }
  }
  ReadAll(stream);
  CheckPieces(stream, data, size);

  // Whatever came before, the key after it counts: Ctrl-A ends every sequence and character.
  std::vector<int> closed = stream;
  closed.insert(closed.end(), {1, 1});
  const std::vector<stip::TerminalInput> keys = ReadAll(closed);
  Require(!keys.empty() && IsKey(keys.back(), stip::Key::Char(1)), "the last key counts");

  // A control sequence of any length, also behind a second Escape, is one key.
  std::vector<int> sequence = {27, '['};
  if (data[0] & 2) sequence.insert(sequence.begin(), 27);
  for (std::size_t i = 1; i < size; ++i) sequence.push_back(0x20 + data[i] % 0x20);
  sequence.insert(sequence.end(), {'~', '1'});
  const std::vector<stip::TerminalInput> one = ReadAll(sequence);
  Require(
      one.size() == 2 && IsKey(one[0], stip::keys::Unknown) && IsKey(one[1], stip::Key::Char('1')),
      "a control sequence is one unknown key");

  // A byte of 0x80 or more on its own is no character: one refused key, then the next.
  // The 8-bit CSI and SS3 begin a control sequence, which a control character ends.
  if (data[size - 1] >= 0x80) {
    const bool introducer = data[size - 1] == 0x9B || data[size - 1] == 0x8F;
    const int after = introducer ? 1 : '1';
    const std::vector<stip::TerminalInput> bad = ReadAll({data[size - 1], after});
    Require(bad.size() == 2 && IsKey(bad[0], stip::keys::Unknown) &&
                IsKey(bad[1], stip::Key::Char(static_cast<std::uint8_t>(after))),
            "an invalid byte is one refused key");
  }
}

}  // namespace

// The reader decodes characters as the game's UTF-8 terminals send them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckText(text);
  if (size <= 2) CheckKeyText(text);
  std::vector<stip::RawInput> records;
  for (std::size_t i = 0; i + 5 <= size; i += 5) {
    wint_t value = 0;
    for (int k = 0; k < 4; ++k) value |= static_cast<wint_t>(data[i + 1 + k]) << (8 * k);
    // Mostly the statuses get_wch gives, now and then any int at all.
    const int statuses[] = {OK, KEY_CODE_YES, ERR, static_cast<int>(value ^ 0x5A5A5A5Au)};
    const int status = statuses[data[i] % 4];
    CheckTranslation(status, value);
    records.push_back({status, value});
  }
  // The text as characters behind an Escape, and the records too.
  std::vector<stip::RawInput> chars;
  for (std::size_t i = 0; i < size && i < 64; ++i) chars.push_back({OK, data[i]});
  CheckEscape(chars);
  CheckEscape(records);
  CheckStream(data, size);
  return 0;
}
