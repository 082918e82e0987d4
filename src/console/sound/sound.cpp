// Tones through ALSA, played by a thread of its own so that queueing never waits.
// ALSA reports its errors on stderr, which would garble the screen: a silent handler is
// installed before the first ALSA call, and every call that could print is told not to.
#include "console/sound/sound.h"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "console/clock.h"
#include "console/sound/sound_queue.h"

namespace stip {
namespace {

// Samples rendered and written at a time: short enough that a stop is seen at once.
constexpr double kChunkSeconds = 0.01;
// How long the device buffer may run ahead of what is heard.
constexpr unsigned kLatencyMicros = 60000;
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

// What the thread and the output share; the thread may outlive the output (see ~AlsaOutput).
struct Player {
  explicit Player(snd_pcm_t* device) : pcm(device) {}
  snd_pcm_t* pcm;
  ToneQueue queue{kMaxQueuedSeconds};
  // Guards the counts and `done`; `signal` tells of each tone played and of the end.
  std::mutex mutex;
  std::condition_variable signal;
  std::uint64_t taken = 0;
  std::uint64_t played = 0;
  bool done = false;
  bool broken = false;  // the device failed for good: tones are taken and dropped

  // Writes all samples, waiting for room in short steps; false when told to stop.
  bool Write(const std::vector<std::int16_t>& samples) {
    std::size_t at = 0;
    while (at < samples.size()) {
      if (queue.closed()) return false;
      const auto left = static_cast<snd_pcm_uframes_t>(samples.size() - at);
      const snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + at, left);
      if (n > 0) {
        at += static_cast<std::size_t>(n);
      } else if (n == 0 || n == -EAGAIN) {
        snd_pcm_wait(pcm, kWaitMillis);
      } else if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
        broken = true;
        return true;
      }
    }
    return true;
  }

  void Play(const Tone& tone, double& phase) {
    const double total = std::round(tone.seconds * kSoundRate);
    const double chunk = std::round(kChunkSeconds * kSoundRate);
    for (double done_samples = 0; done_samples < total && !broken; done_samples += chunk) {
      const double n = std::min(chunk, total - done_samples);
      if (!Write(RenderSquareWave(tone.hz, n / kSoundRate, kSoundRate, phase))) return;
    }
  }

  void Run() {
    double phase = 0;
    while (const auto tone = queue.WaitPop()) {
      if (!broken) Play(*tone, phase);
      {
        std::lock_guard lock(mutex);
        ++played;
      }
      signal.notify_all();
    }
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    signal.notify_all();
  }
};

class AlsaOutput final : public SoundOutput {
 public:
  explicit AlsaOutput(snd_pcm_t* pcm) : player_(std::make_shared<Player>(pcm)) {
    // The thread takes no signals: they stay with the main thread, whose handlers expect them.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    thread_ = std::thread([player = player_] { player->Run(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

  ~AlsaOutput() override {
    player_->queue.Close();
    std::unique_lock lock(player_->mutex);
    if (player_->signal.wait_for(lock, kStopTimeout, [this] { return player_->done; })) {
      lock.unlock();
      thread_.join();
    } else {
      // A device that hangs must not hold up the exit; the thread owns its share of the state.
      lock.unlock();
      thread_.detach();
    }
  }

  void Queue(double hz, double ticks) override {
    if (!std::isfinite(hz) || !std::isfinite(ticks) || hz <= 0 || ticks <= 0) return;
    // Counted under the lock, so that Drain never sees a tone played before it was taken.
    std::lock_guard lock(player_->mutex);
    if (player_->queue.Push({hz, ticks / kTicksPerSecond})) ++player_->taken;
  }

  bool Drain(double timeout_seconds) override {
    std::unique_lock lock(player_->mutex);
    return player_->signal.wait_for(lock, std::chrono::duration<double>(timeout_seconds), [this] {
      return player_->done || player_->played == player_->taken;
    });
  }

 private:
  std::shared_ptr<Player> player_;
  std::thread thread_;
};

// Sets 16-bit mono at kSoundRate, a short buffer, and playback that starts with the first
// samples written, so a tone shorter than the buffer is heard at once.
bool Configure(snd_pcm_t* pcm) {
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSoundRate, 1,
                         kLatencyMicros) < 0) {
    return false;
  }
  snd_pcm_sw_params_t* sw = nullptr;
  if (snd_pcm_sw_params_malloc(&sw) < 0) return false;
  bool ok = snd_pcm_sw_params_current(pcm, sw) >= 0 &&
            snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
            snd_pcm_sw_params(pcm, sw) >= 0;
  snd_pcm_sw_params_free(sw);
  return ok;
}

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::OpenDefault() { return OpenDevice("default"); }

std::unique_ptr<SoundOutput> SoundOutput::OpenDevice(const char* name) {
  SilenceAlsa();
  snd_pcm_t* pcm = nullptr;
  if (name == nullptr || snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return Silent();
  }
  if (!Configure(pcm)) {
    snd_pcm_close(pcm);
    return Silent();
  }
  return std::make_unique<AlsaOutput>(pcm);
}

std::unique_ptr<SoundOutput> SoundOutput::Silent() { return std::make_unique<SilentOutput>(); }

}  // namespace stip
