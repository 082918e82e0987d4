/*
 * Three sources feed one keyboard buffer: keys typed ahead enter at once, timed keys when the
 * clock reaches their moment, and scripted keys once the program has idled long enough. ReadKey
 * takes from that buffer without moving the clock. WaitForKey and Sleep move it through Advance,
 * which also releases the timed keys now due.
 */
#include "console/virtual/virtual_backend.h"

#include <algorithm>
#include <cmath>

namespace stip {

VirtualBackend::VirtualBackend(double start_seconds) : start_(start_seconds) {}

void VirtualBackend::TypeAhead(const Key& key) { buffer_.push_back(key); }
void VirtualBackend::TypeAhead(const std::vector<Key>& keys) {
  for (const Key& k : keys) TypeAhead(k);
}
void VirtualBackend::Press(const Key& key, double idle_seconds) {
  script_.push_back({key, idle_seconds});
}
void VirtualBackend::Press(const std::vector<Key>& keys, double idle_seconds) {
  for (const Key& k : keys) Press(k, idle_seconds);
}
void VirtualBackend::PressText(std::string_view cp437, double idle_seconds) {
  for (char c : cp437) Press(Key::Char(static_cast<std::uint8_t>(c)), idle_seconds);
}
void VirtualBackend::TypeAtTime(double seconds, const Key& key) {
  timed_.push_back({seconds, key});
  // ReleaseTimed looks only at the front, so the list must stay in time order; the stable sort
  // keeps keys with equal times in the order they were added.
  std::stable_sort(timed_.begin(), timed_.end(),
                   [](const Timed& a, const Timed& b) { return a.at < b.at; });
}

void VirtualBackend::Advance(double seconds) {
  now_ += seconds;
  if (!timed_.empty()) ReleaseTimed();
}

void VirtualBackend::ReleaseTimed() {
  while (!timed_.empty() && timed_.front().at <= now_) {
    buffer_.push_back(timed_.front().key);
    timed_.erase(timed_.begin());
  }
}

void VirtualBackend::Present(const Screen&, const CursorState&) {}

std::optional<Key> VirtualBackend::ReadKey() {
  if (!timed_.empty()) ReleaseTimed();
  if (buffer_.empty()) return std::nullopt;
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

void VirtualBackend::WaitForKey(double seconds) {
  // The hook runs before the buffer check, so a key it types ends this wait with the clock
  // unmoved.
  if (on_idle_) on_idle_();
  if (!buffer_.empty()) return;
  if (!script_.empty()) {
    // Idle time adds up over several waits: with idle_before 0.5 and waits of 0.2, the third call
    // finds about 0.1 remaining, advances by that and releases the key.
    const double remaining = script_.front().idle_before - idled_;
    if (remaining <= seconds) {
      Advance(std::max(0.0, remaining));
      buffer_.push_back(script_.front().key);
      script_.pop_front();
      idled_ = 0;
      return;
    }
    idled_ += seconds;
    Advance(seconds);
    return;
  }
  if (!timed_.empty()) {
    // Wake no later than the next timed key.
    Advance(std::min(seconds, std::max(0.0, timed_.front().at - now_)));
    return;
  }
  // The script has run out: a wait without a deadline ends the run at once.
  const double step = std::min(seconds, end_after_idle_ - idle_after_end_ + 1e-3);
  Advance(step);
  idle_after_end_ += step;
  if (idle_after_end_ > end_after_idle_) throw ScriptEnded{};
}

void VirtualBackend::Sleep(double seconds) { Advance(seconds); }

double VirtualBackend::SecondsSinceMidnight() {
  const double t = start_ + now_;
  return t < 86400.0 ? t : std::fmod(t, 86400.0);
}

void VirtualBackend::QueueTone(double hz, double ticks) { tones_.push_back({hz, ticks, now_}); }

}  // namespace stip
