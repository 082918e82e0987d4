// The virtual terminal for tests and tools: keys from a script, a clock that moves only
// when the program waits or polls an idle keyboard, tones recorded, nothing slept.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/key.h"

namespace stip {

// Thrown when the script has run out and the program keeps waiting for keys; it ends a
// scripted run. Not a std::exception, so no fault handler takes it.
struct ScriptEnded {};

struct RecordedTone {
  double hz = 0;
  double ticks = 0;
  double at = 0;  // virtual time in seconds when it was queued
  bool operator==(const RecordedTone& o) const { return hz == o.hz && ticks == o.ticks; }
};

class VirtualBackend : public Backend {
 public:
  // The virtual clock starts at `start_seconds` after midnight (a whole tick by default).
  explicit VirtualBackend(double start_seconds = 36000.0);

  // Puts keys in the keyboard buffer now, as keys typed ahead.
  void TypeAhead(const Key& key);
  void TypeAhead(const std::vector<Key>& keys);
  // Keys that a person presses once the program waits for input: each is released into the
  // buffer after the program has idled `idle_seconds` (waiting for keys) since the one before.
  void Press(const Key& key, double idle_seconds = 0);
  void Press(const std::vector<Key>& keys, double idle_seconds = 0);
  // Types ordinary characters (code page 437 bytes) as Press does.
  void PressText(std::string_view cp437, double idle_seconds = 0);
  // A key that arrives when the virtual clock reaches `seconds` (monotonic, from 0), whether
  // the program waits for input or not, e.g. during a computer's turn.
  void TypeAtTime(double seconds, const Key& key);
  // How long the program may idle after the script ran out before ScriptEnded is thrown.
  void SetEndAfterIdle(double seconds) { end_after_idle_ = seconds; }
  // Called whenever the program idles (before a key is released); tests use it to look.
  void OnIdle(std::function<void()> hook) { on_idle_ = std::move(hook); }

  void SetHasColour(bool colour) { has_colour_ = colour; }
  // Whether the program asks for clicks now (Console::SetPointerWanted).
  bool pointer_wanted() const { return pointer_wanted_; }
  // The sentences handed to the screen reader (Console::Say), in order.
  const std::vector<std::string>& said() const { return said_; }
  // Whether a screen reader listens (Console::Listening); on unless turned off, so that
  // tests read what is said.
  void SetListener(bool listening) { listener_ = listening; }
  // Makes the device ask for a screen without blinking (Console::SteadyScreen).
  void SetSteadyScreen(bool steady) { steady_ = steady; }
  // Keys still waiting in the buffer or the script.
  std::size_t PendingKeys() const { return buffer_.size() + script_.size() + timed_.size(); }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  double Now() const { return now_; }
  // Moves the clock on, as time passing outside the program.
  void Advance(double seconds);

  // Backend
  void Present(const Screen& screen, const CursorState& cursor) override;
  std::optional<Key> ReadKey() override;
  void WaitForKey(double seconds) override;
  void Sleep(double seconds) override;
  double MonotonicSeconds() override { return now_; }
  double SecondsSinceMidnight() override;
  void QueueTone(double hz, double ticks) override;
  bool HasColour() const override { return has_colour_; }
  void SetPointerWanted(bool wanted) override { pointer_wanted_ = wanted; }
  void Say(std::string_view cp437) override { said_.emplace_back(cp437); }
  bool HasListener() const override { return listener_; }
  bool SteadyScreen() const override { return steady_; }

 private:
  struct Scripted {
    Key key;
    double idle_before = 0;
  };
  struct Timed {
    double at = 0;
    Key key;
  };
  void ReleaseTimed();

  double start_ = 0;
  double now_ = 0;
  double idled_ = 0;           // idle time since the last release
  double idle_after_end_ = 0;  // idle time since the script ran out
  double end_after_idle_ = 1.0;
  bool has_colour_ = true;
  bool pointer_wanted_ = false;
  bool steady_ = false;
  bool listener_ = true;
  std::vector<std::string> said_;
  std::deque<Key> buffer_;
  std::deque<Scripted> script_;
  std::vector<Timed> timed_;
  std::vector<RecordedTone> tones_;
  std::function<void()> on_idle_;
};

}  // namespace stip
