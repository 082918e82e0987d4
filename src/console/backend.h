// What the console needs from the outside world: a place to show the screen, a source of
// keys, a clock and a speaker. The terminal and the virtual console for tests implement it.
#pragma once
#include <limits>
#include <optional>
#include <string_view>

#include "console/key.h"
#include "console/screen.h"

namespace stip {

struct CursorState {
  ScreenPos pos;
  bool visible = false;
};

// A wait without a deadline.
inline constexpr double kNoTimeout = std::numeric_limits<double>::infinity();

class Backend {
 public:
  virtual ~Backend() = default;

  // Prepares the device (terminal modes, sound). Called once by OpenConsole.
  virtual void Open() {}
  // Shows the screen and the text cursor. Called before every wait, so it must be cheap
  // when nothing changed.
  virtual void Present(const Screen& screen, const CursorState& cursor) = 0;
  // The next waiting key, or nothing. Never blocks.
  virtual std::optional<Key> ReadKey() = 0;
  // Blocks until a key may be waiting or `seconds` (kNoTimeout: no deadline) have passed.
  virtual void WaitForKey(double seconds) = 0;
  // As WaitForKey, and says how it ended: false only when the time ran out with no input and
  // no signal, so that no key can be waiting at that moment; true otherwise.
  virtual bool WaitForInput(double seconds) {
    WaitForKey(seconds);
    return true;
  }
  // Blocks for `seconds` without taking any key.
  virtual void Sleep(double seconds) = 0;
  // A monotonic clock in seconds.
  virtual double MonotonicSeconds() = 0;
  // Local time of day in seconds since midnight, continuous.
  virtual double SecondsSinceMidnight() = 0;
  // Queues a tone of `hz` for `ticks` clock ticks; returns at once.
  virtual void QueueTone(double hz, double ticks) = 0;
  // Sounds the refusal beep, 200 Hz for one tick; a backend may give it another voice
  // (the terminal's bell where the tones cannot be heard).
  virtual void QueueBeep() { QueueTone(200, 1); }
  // Whether the display shows colours; a display without colours is the monochrome one.
  virtual bool HasColour() const = 0;
  // Whether the game takes clicks now: while it does, a device with a pointer gives each
  // click on the screen as a Key::Click. Devices without one ignore it.
  virtual void SetPointerWanted(bool /*wanted*/) {}
  // Hands a sentence (code page 437) to the device's screen reader; devices without one
  // ignore it.
  virtual void Say(std::string_view /*cp437*/) {}
  // Whether anyone takes what Say hands over (a screen reader's live region); where nobody
  // does, sentences need not be composed at all.
  virtual bool HasListener() const { return false; }
  // Whether the device asks for a screen without blinking (the browser's reduced motion).
  virtual bool SteadyScreen() const { return false; }
};

}  // namespace stip
