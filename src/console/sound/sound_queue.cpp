/*
 * One mutex guards the deque, its running total of seconds and the closed flag, so one thread can
 * push tones while another waits for them. Push adds to the total and wakes a waiter; popping and
 * dropping subtract from it. Close empties the queue and ends every wait, and nothing reopens it.
 */
#include "console/sound/sound_queue.h"

namespace stip {

bool ToneQueue::Push(const Tone& tone) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (!tones_.empty() && pending_seconds_ + tone.seconds > max_seconds_) return false;
    tones_.push_back(tone);
    // Stamped under the lock, so times never decrease towards the back and DropQueuedBefore can
    // stop at the first recent tone.
    tones_.back().queued = std::chrono::steady_clock::now();
    pending_seconds_ += tone.seconds;
  }
  wake_.notify_one();
  return true;
}

std::optional<Tone> ToneQueue::WaitPop() {
  return WaitPopUntil(std::chrono::steady_clock::time_point::max());
}

std::optional<Tone> ToneQueue::WaitPopUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] { return closed_ || !tones_.empty(); };
  // No deadline gets a plain wait, since wait_until may overflow converting max() to another
  // clock.
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    wake_.wait(lock, ready);
  } else if (!wake_.wait_until(lock, deadline, ready)) {
    return std::nullopt;
  }
  if (closed_) return std::nullopt;
  const Tone tone = tones_.front();
  tones_.pop_front();
  // Emptying resets the sum to exact zero, so rounding errors cannot build up.
  pending_seconds_ = tones_.empty() ? 0 : pending_seconds_ - tone.seconds;
  return tone;
}

std::size_t ToneQueue::DropQueuedBefore(std::chrono::steady_clock::time_point cutoff) {
  std::lock_guard lock(mutex_);
  std::size_t dropped = 0;
  // The oldest tone is at the front.
  while (!tones_.empty() && tones_.front().queued < cutoff) {
    pending_seconds_ -= tones_.front().seconds;
    tones_.pop_front();
    ++dropped;
  }
  if (tones_.empty()) pending_seconds_ = 0;
  return dropped;
}

void ToneQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    tones_.clear();
    pending_seconds_ = 0;
  }
  wake_.notify_all();
}

bool ToneQueue::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

double ToneQueue::PendingSeconds() const {
  std::lock_guard lock(mutex_);
  return pending_seconds_;
}

std::size_t ToneQueue::size() const {
  std::lock_guard lock(mutex_);
  return tones_.size();
}

}  // namespace stip
