// The bounded queue of tones between the game and the sound thread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace stip {

struct Tone {
  double hz = 0;
  double seconds = 0;
  std::chrono::steady_clock::time_point queued{};  // set by Push
};

class ToneQueue {
 public:
  // A queue that holds at most `max_seconds` of waiting sound.
  explicit ToneQueue(double max_seconds) : max_seconds_(max_seconds) {}

  // Adds a tone and wakes the player; refuses it (false) when closed or when it would take
  // the waiting sound beyond the bound. An empty queue takes a tone of any length.
  bool Push(const Tone& tone);
  // Waits for the next tone; nothing once the queue is closed.
  std::optional<Tone> WaitPop();
  // Waits for the next tone until `deadline`; nothing when the time is up first or the
  // queue is closed (tell them apart with closed()).
  std::optional<Tone> WaitPopUntil(std::chrono::steady_clock::time_point deadline);
  // Drops the waiting tones queued before `cutoff`; returns how many.
  std::size_t DropQueuedBefore(std::chrono::steady_clock::time_point cutoff);
  // Drops what is waiting and wakes the player for good.
  void Close();
  bool closed() const;
  // Seconds of sound waiting (not counting a tone being played).
  double PendingSeconds() const;
  std::size_t size() const;

 private:
  const double max_seconds_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Tone> tones_;
  double pending_seconds_ = 0;
  bool closed_ = false;
};

}  // namespace stip
