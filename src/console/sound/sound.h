// Tones through the machine's sound output: a queue played one after another as square
// waves by a thread of its own, which also opens the device, so that a device that hangs
// holds nothing but that thread. Where no sound device exists, tones pass in silence and
// nothing is printed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stip {

// Renders a square wave of `hz` lasting `seconds` at `rate` samples a second, continuing
// from `phase` (0 <= phase < 1, updated), into signed 16-bit samples. The length is
// round(seconds x rate); a tone at or above half the rate, which cannot be sampled, is silence.
std::vector<std::int16_t> RenderSquareWave(double hz, double seconds, int rate, double& phase,
                                           std::int16_t amplitude = 6000);

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Queues a tone of `hz` for `ticks` clock ticks (18.2065 a second); returns at once.
  // Tones beyond a few seconds of backlog are refused (see kMaxQueuedSeconds).
  virtual void Queue(double hz, double ticks) = 0;
  // Whether no device is open: none could be opened, or the opening has not finished yet.
  // Tones queued while the device opens play once it is open.
  virtual bool IsSilent() const { return false; }
  // Whether no tone will play: the device failed to open, or has not opened within
  // kOpenDeadline of being asked to. False while it opens, or before it is due to.
  virtual bool Failed() const { return IsSilent(); }
  // How many tones were dropped because they had waited longer than kLatestTone for the
  // device to open.
  virtual std::uint64_t DroppedLate() const { return 0; }
  // Waits at most `timeout_seconds` until every tone taken so far has been written to the
  // device (or dropped, should the device fail); true when it was. For tools and tests: the
  // game never waits for its sound.
  virtual bool Drain(double timeout_seconds) = 0;
  // Opens the default sound device, as OpenDevice does.
  static std::unique_ptr<SoundOutput> OpenDefault(double wait_seconds = 0);
  // Opens the named ALSA playback device ("default", "null", "file:...") in the output's
  // thread, waiting at most `wait_seconds` for the outcome: a silent output when it fails
  // by then. A device that has not opened within kOpenDeadline is given up for good, its
  // tones dropped. Never prints; does not wait on a busy device.
  static std::unique_ptr<SoundOutput> OpenDevice(const char* name, double wait_seconds = 2);
  // As OpenDevice, but the device is opened (in the output's thread) only when the first
  // tone is queued: until then nothing of the sound library is read or opened, and no thread
  // runs. That tone and those after it wait in the queue while the device opens.
  // `on_settled`, when given, is called from the output's thread once the device has opened
  // or failed; it must be safe to call from any thread.
  static std::unique_ptr<SoundOutput> OpenWhenDue(const char* name,
                                                  std::function<void()> on_settled = {});
  // An output that plays nothing.
  static std::unique_ptr<SoundOutput> Silent();
};

// The sample rate asked for; a device that runs at a rate of its own gets that one, so that
// no converter sits between the tones and the device.
inline constexpr int kSoundRate = 44100;
// Longest time a device may take to open before it is given up.
inline constexpr double kOpenDeadline = 2.0;
// Longest time a tone may wait for the device to open: older ones are dropped when it opens,
// since by then they answer nothing, and a beep among them has rung the terminal's bell.
inline constexpr double kLatestTone = 0.25;
// Most sound a queue holds waiting; a tone that would go beyond is refused.
inline constexpr double kMaxQueuedSeconds = 3.0;

}  // namespace stip
