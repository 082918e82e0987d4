// The keys in the terminal's input, one at a time, from the bytes that curses' wgetch gives
// (with its keypad translation off): characters of the locale, the key sequences of the
// terminal, other control sequences, mouse reports. It owns the bytes, so that one rule
// holds for every sequence: it is whole when it ends, or one refused key once the Escape
// delay has passed since its last byte. It knows nothing of the terminal itself: tests and
// fuzzing feed it bytes and the time.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "console/terminal/key_sequences.h"
#include "console/terminal/key_translation.h"

namespace stip {

class KeyReader {
 public:
  // One result of wgetch: a byte (0-255), a key code (KEY_MIN and up), or ERR when no
  // input waits.
  using Source = std::function<int()>;
  // The time in seconds, never going back.
  using Clock = std::function<double()>;

  // A reader without an Escape delay: input cut short is cut for good.
  explicit KeyReader(Source source)
      : KeyReader(
            std::move(source), [] { return 0.0; }, 0.0) {}
  KeyReader(Source source, Clock clock, double escape_delay_seconds)
      : source_(std::move(source)), clock_(std::move(clock)), delay_(escape_delay_seconds) {}

  void SetEscapeDelay(double seconds) { delay_ = seconds; }
  // The terminal's key sequences; without them every sequence is an unknown key, ESC O and
  // a keypad or cursor character excepted (see TranslateEscape).
  void SetSequences(KeySequences sequences) { sequences_ = std::move(sequences); }

  // The next key or event (see TranslateKey and TranslateEscape; a mouse report gives
  // kMouse with its report, one whose numbers do not fit an unknown key); kNothing once no
  // whole key waits. A sequence or character whose rest has not come is held back until it
  // does, or, once the Escape delay has passed since its last byte, read as it stands: an
  // Escape alone is the Escape key, anything else cut short one unknown key. A byte that
  // cannot belong to what it follows (Ctrl-C behind ESC [ <, say) begins the next key.
  // A resize (KEY_RESIZE) is no part of the input around it: it gives one kResize as soon
  // as it comes, however many came together, and a key held back stays held, its delay
  // still counted from its last byte.
  TerminalInput Next();

  // Forgets the input taken and not yet read as keys.
  void Discard() {
    pending_.clear();
    held_ = false;
  }

  // When the input held back will be read as it stands, while some is held: a wait for
  // keys should end then.
  std::optional<double> HeldUntil() const;

 private:
  struct Decoded {
    RawInput in;
    std::size_t end = 0;     // the index behind its last byte
    bool cut_short = false;  // the input ended inside it
  };
  struct Unit {
    TerminalInput input;
    std::size_t length = 0;  // items it takes
    bool whole = true;       // false: its rest may come yet
  };

  // kResize once for the resizes that have come since the last, else kNothing.
  TerminalInput TakeResize();
  // Item `i` of the input taken so far, taken from the source as needed; nothing when the
  // source has nothing more in this call.
  std::optional<int> At(std::size_t i);
  // The character (or key code) that begins at item `i`, which is there.
  Decoded DecodeAt(std::size_t i);
  // The key at the front of the input; with `cut`, the input is taken to end where it does.
  Unit Frame(bool cut);
  Unit FrameEscape(bool cut);
  std::optional<Unit> FrameX10Mouse(bool cut);
  std::optional<Unit> FrameKnownSequence(bool cut);

  Source source_;
  Clock clock_;
  double delay_;
  KeySequences sequences_;
  std::deque<int> pending_;  // taken from the source, not yet read as keys
  double now_ = 0;           // the time of this call of Next
  double last_ = 0;          // when the last item came
  bool dry_ = false;         // the source has had nothing more in this call
  bool held_ = false;        // the last call held input back
  bool resized_ = false;     // a resize has come that has not been given yet
};

}  // namespace stip
