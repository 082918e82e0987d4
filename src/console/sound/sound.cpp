// Tones through ALSA, played by a thread of its own so that queueing never waits. The same
// thread opens the device: a device that blocks on open (a file plugin writing to a pipe
// nobody reads) holds only that thread, and is given up after kOpenDeadline.
// ALSA reports its errors on stderr, which would garble the screen: a silent handler is
// installed before the first ALSA call, and every call that could print is told not to.
//
// Between tones the stream is kept running on a little silence for a short while, then
// stopped once everything played has been heard. A converter between the tones and the
// card (ALSA's rate plugin) only passes whole periods on: a stream that ran dry would hold
// back the end of a tone until the underrun discarded it. The device is asked for its own
// rate, so that on most set-ups no converter is needed at all.
#include "console/sound/sound.h"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "console/clock.h"
#include "console/sound/sound_queue.h"

namespace stip {
namespace {

using Clock = std::chrono::steady_clock;

// Samples rendered and written at a time: short enough that a stop is seen at once.
constexpr double kChunkSeconds = 0.01;
// How far the device buffer may run ahead of what is heard while tones play, and the
// period asked for (a device may insist on its own).
constexpr unsigned kBufferMicros = 60000;
constexpr unsigned kPeriodMicros = 10000;
// Between tones the stream holds this much silence, topped up when it falls to the lower
// mark: a tone queued then is heard within the upper one.
constexpr double kIdleFillLow = 0.003;
constexpr double kIdleFillHigh = 0.006;
// Silence heard after the last tone before the stream stops (at least two periods).
constexpr double kTailSeconds = 0.05;
// How long a write waits for room before it looks again whether to stop.
constexpr int kWaitMillis = 20;
// How long destruction waits for the thread before it leaves it to finish alone.
constexpr auto kStopTimeout = std::chrono::milliseconds(300);

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(&SilentAlsaError); });
}

class SilentOutput final : public SoundOutput {
 public:
  void Queue(double, double) override {}
  bool IsSilent() const override { return true; }
  bool Drain(double) override { return true; }
};

// What the device took: samples are rendered at its rate, one copy per channel.
struct Format {
  unsigned rate = kSoundRate;
  unsigned channels = 1;
  snd_pcm_uframes_t period = 0;
  bool converted = false;  // a rate converter sits in front of the device
};

// Sets 16-bit samples at the device's own rate (the one nearest kSoundRate it can take
// without conversion, else kSoundRate converted), a short buffer, and playback that starts
// with the first samples written, so a tone shorter than the buffer is heard at once.
bool Configure(snd_pcm_t* pcm, Format& format) {
  snd_pcm_hw_params_t* hw = nullptr;
  if (snd_pcm_hw_params_malloc(&hw) < 0) return false;
  const std::unique_ptr<snd_pcm_hw_params_t, void (*)(snd_pcm_hw_params_t*)> hw_owner(
      hw, snd_pcm_hw_params_free);
  bool set = false;
  for (const unsigned resample : {0u, 1u}) {
    unsigned rate = kSoundRate;
    unsigned channels = 1;
    unsigned buffer = kBufferMicros;
    unsigned period = kPeriodMicros;
    set = snd_pcm_hw_params_any(pcm, hw) >= 0 &&
          snd_pcm_hw_params_set_rate_resample(pcm, hw, resample) >= 0 &&
          snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
          snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) >= 0 &&
          snd_pcm_hw_params_set_channels_near(pcm, hw, &channels) >= 0 &&
          snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr) >= 0 &&
          snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, nullptr) >= 0 &&
          snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, nullptr) >= 0 &&
          snd_pcm_hw_params(pcm, hw) >= 0;
    if (set) {
      format.rate = rate;
      format.channels = channels;
      format.converted = resample == 1;
      break;
    }
  }
  if (!set || snd_pcm_hw_params_get_period_size(hw, &format.period, nullptr) < 0) return false;
  if (format.rate < 8000 || format.channels < 1 || format.channels > 8) return false;

  snd_pcm_sw_params_t* sw = nullptr;
  if (snd_pcm_sw_params_malloc(&sw) < 0) return false;
  const bool ok = snd_pcm_sw_params_current(pcm, sw) >= 0 &&
                  snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
                  snd_pcm_sw_params(pcm, sw) >= 0;
  snd_pcm_sw_params_free(sw);
  return ok;
}

enum class DeviceState { kOpening, kOpen, kNone };

// What the thread and the output share; the thread may outlive the output (see ~AlsaOutput).
struct Player {
  Player(std::string device, std::function<void()> settled)
      : name(std::move(device)), on_settled(std::move(settled)) {}
  const std::string name;
  const std::function<void()> on_settled;
  Clock::time_point created = Clock::now();  // when the opening began, set before the thread
  std::atomic<DeviceState> state{DeviceState::kOpening};
  ToneQueue queue{kMaxQueuedSeconds};
  // Guards the counts and `done`; `signal` tells of the open, of each tone played and of
  // the end.
  std::mutex mutex;
  std::condition_variable signal;
  std::uint64_t taken = 0;
  std::uint64_t played = 0;
  std::atomic<std::uint64_t> dropped_late{0};
  bool done = false;

  // Owned by the thread alone.
  snd_pcm_t* pcm = nullptr;
  Format format;
  bool broken = false;            // the device failed for good: tones are taken and dropped
  bool running = false;           // the stream plays: tones, or silence after them
  snd_pcm_uframes_t silence = 0;  // frames of silence written since the last tone
  Clock::time_point next_feed;    // when the silence wants topping up

  snd_pcm_sframes_t Frames(double seconds) const {
    return static_cast<snd_pcm_sframes_t>(std::lround(seconds * format.rate));
  }

  bool OpenDevice() {
    snd_pcm_t* device = nullptr;
    if (snd_pcm_open(&device, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      return false;
    }
    const bool late = Clock::now() - created > std::chrono::duration<double>(kOpenDeadline);
    if (late || !Configure(device, format)) {
      snd_pcm_close(device);
      return false;
    }
    pcm = device;
    return true;
  }

  // Writes all frames (mono samples, copied to every channel), waiting for room in short
  // steps; false when told to stop.
  bool Write(const std::vector<std::int16_t>& mono) {
    std::vector<std::int16_t> wide;
    const std::int16_t* data = mono.data();
    if (format.channels > 1) {
      wide.reserve(mono.size() * format.channels);
      for (const auto v : mono) wide.insert(wide.end(), format.channels, v);
      data = wide.data();
    }
    std::size_t at = 0;
    while (at < mono.size()) {
      if (queue.closed()) return false;
      const auto left = static_cast<snd_pcm_uframes_t>(mono.size() - at);
      const snd_pcm_sframes_t n = snd_pcm_writei(pcm, data + at * format.channels, left);
      if (n > 0) {
        at += static_cast<std::size_t>(n);
      } else if (n == 0 || n == -EAGAIN) {
        snd_pcm_wait(pcm, kWaitMillis);
      } else if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
        broken = true;
        return true;
      }
    }
    running = true;
    return true;
  }

  void Play(const Tone& tone, double& phase) {
    const double total = std::round(tone.seconds * format.rate);
    const double chunk = std::round(kChunkSeconds * format.rate);
    for (double done_samples = 0; done_samples < total && !broken; done_samples += chunk) {
      const double n = std::min(chunk, total - done_samples);
      const auto rate = static_cast<int>(format.rate);
      if (!Write(RenderSquareWave(tone.hz, n / format.rate, rate, phase))) return;
    }
    // The silence after it is fed once no other tone is waiting.
    silence = 0;
    next_feed = Clock::now();
  }

  // Silence the stream must hold so that what was written is passed on: a converter passes
  // whole periods only.
  snd_pcm_sframes_t FillFrames(double seconds) const {
    const auto held = format.converted ? static_cast<snd_pcm_sframes_t>(format.period) : 0;
    return Frames(seconds) + held;
  }

  // Between tones: tops the silence up, or stops the stream once the last tone and a tail
  // of silence after it have been heard.
  void Feed() {
    if (broken || !running) return;
    snd_pcm_sframes_t ahead = 0;
    if (snd_pcm_delay(pcm, &ahead) < 0 || snd_pcm_state(pcm) != SND_PCM_STATE_RUNNING) {
      // Ran dry (everything written has been heard) or failed: start afresh next time.
      snd_pcm_drop(pcm);
      broken = snd_pcm_prepare(pcm) < 0;
      running = false;
      return;
    }
    ahead = std::max<snd_pcm_sframes_t>(ahead, 0);
    const auto tail =
        std::max(Frames(kTailSeconds), 2 * static_cast<snd_pcm_sframes_t>(format.period));
    const auto silent = static_cast<snd_pcm_sframes_t>(silence);
    if (ahead < silent && silent - ahead >= tail) {
      snd_pcm_drop(pcm);
      broken = snd_pcm_prepare(pcm) < 0;
      running = false;
      return;
    }
    if (ahead < FillFrames(kIdleFillLow)) {
      const auto add = FillFrames(kIdleFillHigh) - ahead;
      if (!Write(std::vector<std::int16_t>(static_cast<std::size_t>(add), 0))) return;
      silence += static_cast<snd_pcm_uframes_t>(add);
      ahead += add;
    }
    const double wait = static_cast<double>(ahead - FillFrames(kIdleFillLow)) / format.rate;
    next_feed = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(std::max(wait, 0.001)));
  }

  void CountPlayed() {
    {
      std::lock_guard lock(mutex);
      ++played;
    }
    signal.notify_all();
  }

  void Run() {
    const bool opened = OpenDevice();
    if (opened) {
      // Tones that waited too long on the opening would come late: they are dropped.
      const auto cutoff = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(kLatestTone));
      const std::size_t late = queue.DropQueuedBefore(cutoff);
      dropped_late += late;
      for (std::size_t i = 0; i < late; ++i) CountPlayed();
    }
    SetState(opened ? DeviceState::kOpen : DeviceState::kNone);
    if (on_settled) on_settled();
    if (pcm == nullptr) {
      while (queue.WaitPop()) CountPlayed();
    } else {
      double phase = 0;
      for (;;) {
        const auto tone = running ? queue.WaitPopUntil(next_feed) : queue.WaitPop();
        if (queue.closed()) break;
        if (tone) {
          if (!broken) Play(*tone, phase);
          CountPlayed();
        } else {
          Feed();
        }
      }
      snd_pcm_drop(pcm);
      snd_pcm_close(pcm);
    }
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    signal.notify_all();
  }

  void SetState(DeviceState s) {
    {
      std::lock_guard lock(mutex);
      state = s;
    }
    signal.notify_all();
  }
};

class AlsaOutput final : public SoundOutput {
 public:
  // Opens the device now, or (`when_due`) once the first tone is queued.
  AlsaOutput(const char* name, bool when_due, std::function<void()> on_settled)
      : player_(std::make_shared<Player>(name, std::move(on_settled))) {
    if (!when_due) Start();
  }

  ~AlsaOutput() override {
    if (!thread_.joinable()) return;  // never due: nothing was opened
    player_->queue.Close();
    std::unique_lock lock(player_->mutex);
    // A device still opening may never open: the thread is left to finish alone, as it is
    // when a device hangs later. The thread owns its share of the state.
    if (player_->state != DeviceState::kOpening &&
        player_->signal.wait_for(lock, kStopTimeout, [this] { return player_->done; })) {
      lock.unlock();
      thread_.join();
    } else {
      lock.unlock();
      thread_.detach();
    }
  }

  // Waits at most `seconds` until the device is open or has failed; false when it failed.
  bool AwaitOpen(double seconds) {
    std::unique_lock lock(player_->mutex);
    player_->signal.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return player_->state != DeviceState::kOpening; });
    return player_->state != DeviceState::kNone;
  }

  void Queue(double hz, double ticks) override {
    if (!std::isfinite(hz) || !std::isfinite(ticks) || hz <= 0 || ticks <= 0) return;
    if (player_->state == DeviceState::kNone) return;
    if (!thread_.joinable()) Start();
    // Counted under the lock, so that Drain never sees a tone played before it was taken.
    std::lock_guard lock(player_->mutex);
    if (player_->queue.Push({hz, ticks / kTicksPerSecond})) ++player_->taken;
  }

  bool IsSilent() const override { return player_->state != DeviceState::kOpen; }

  bool Failed() const override {
    const DeviceState state = player_->state;
    if (state != DeviceState::kOpening) return state == DeviceState::kNone;
    return thread_.joinable() &&
           Clock::now() - player_->created > std::chrono::duration<double>(kOpenDeadline);
  }

  std::uint64_t DroppedLate() const override { return player_->dropped_late; }

  bool Drain(double timeout_seconds) override {
    std::unique_lock lock(player_->mutex);
    return player_->signal.wait_for(lock, std::chrono::duration<double>(timeout_seconds), [this] {
      return player_->done || player_->played == player_->taken;
    });
  }

 private:
  // Starts the thread, which opens the device and plays the queue.
  void Start() {
    player_->created = Clock::now();
    // The thread takes no signals: they stay with the main thread, whose handlers expect them.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    thread_ = std::thread([player = player_] { player->Run(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

  std::shared_ptr<Player> player_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::OpenDefault(double wait_seconds) {
  return OpenDevice("default", wait_seconds);
}

std::unique_ptr<SoundOutput> SoundOutput::OpenDevice(const char* name, double wait_seconds) {
  if (name == nullptr) return Silent();
  SilenceAlsa();
  auto out = std::make_unique<AlsaOutput>(name, false, nullptr);
  if (!out->AwaitOpen(std::min(wait_seconds, kOpenDeadline))) return Silent();
  return out;
}

std::unique_ptr<SoundOutput> SoundOutput::OpenWhenDue(const char* name,
                                                      std::function<void()> on_settled) {
  if (name == nullptr) return Silent();
  SilenceAlsa();  // only sets ALSA's error handler: reads nothing
  return std::make_unique<AlsaOutput>(name, true, std::move(on_settled));
}

std::unique_ptr<SoundOutput> SoundOutput::Silent() { return std::make_unique<SilentOutput>(); }

}  // namespace stip
