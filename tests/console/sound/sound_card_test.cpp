// Tones played through the sound card for tests (tests/console/sound/card: an ALSA device
// that plays into a file at a real card's pace and logs when each frame is heard), set up as
// a card of its own and as a 48 kHz stereo card with 1024-frame periods behind ALSA's rate
// conversion. The game's tones must reach the speaker whole, in order, at their frequencies,
// and start soon after they were queued (or after the tone before them ends).
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/sound/sound.h"

namespace stip {
namespace {

namespace fs = std::filesystem;
constexpr double kTick = 1 / 18.2065;

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A private HOME with an .asoundrc for the test's lifetime; ALSA reads its configuration
// afresh for the next device opened.
class PrivateHome {
 public:
  explicit PrivateHome(const std::string& asoundrc_template) {
    char pattern[] = "/tmp/stippelveld-card-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::string text = asoundrc_template;
    for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;) {
      text.replace(at, 5, dir_.string());
    }
    std::ofstream(dir_ / ".asoundrc") << text;
    if (const char* home = std::getenv("HOME")) old_home_ = home;
    setenv("HOME", dir_.c_str(), 1);
    snd_config_update_free_global();
  }
  ~PrivateHome() {
    if (old_home_) {
      setenv("HOME", old_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    snd_config_update_free_global();
    // STIP_KEEP_CARD=1 keeps the card's samples and log for a look after a failure.
    std::error_code ignored;
    if (!std::getenv("STIP_KEEP_CARD")) fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  std::optional<std::string> old_home_;
};

// What the card played: channel 0 of each frame, and when each frame was heard.
struct Capture {
  unsigned rate = 0;
  unsigned channels = 0;
  unsigned period = 0;
  std::vector<std::int16_t> frames;
  std::vector<double> heard;  // wall time per frame; NaN where the frame was never heard
};

// Reads the card's samples and log. A write is heard from the start of the stream it was
// written to: at start + pos / rate.
Capture ReadCapture(const fs::path& dir) {
  Capture c;
  std::ifstream log(dir / "card.log");
  struct Data {
    unsigned long pos, n, at;
    int stream;
  };
  std::vector<Data> data;
  std::map<int, double> start_of;  // stream (count of prepares) to its start time
  int stream = 0;
  for (std::string line; std::getline(log, line);) {
    std::istringstream in(line);
    std::string event;
    in >> event;
    const auto field = [&](const std::string& name) {
      const auto at = line.find(" " + name + "=");
      return at == std::string::npos ? std::string() : line.substr(at + name.size() + 2);
    };
    if (event == "params") {
      c.rate = static_cast<unsigned>(std::stoul(field("rate")));
      c.channels = static_cast<unsigned>(std::stoul(field("channels")));
      c.period = static_cast<unsigned>(std::stoul(field("period")));
    } else if (event == "prepare") {
      ++stream;
    } else if (event == "start") {
      double t = 0;
      in >> t;
      start_of[stream] = t;
    } else if (event == "write") {
      data.push_back({std::stoul(field("pos")), std::stoul(field("frames")),
                      std::stoul(field("offset")), stream});
    }
  }
  if (c.channels == 0) return c;
  std::ifstream raw(dir / "samples.raw", std::ios::binary);
  std::vector<std::int16_t> frame(c.channels);
  while (raw.read(reinterpret_cast<char*>(frame.data()),
                  static_cast<std::streamsize>(frame.size() * sizeof(std::int16_t)))) {
    c.frames.push_back(frame[0]);
  }
  c.heard.assign(c.frames.size(), std::nan(""));
  for (const Data& d : data) {
    const auto start = start_of.find(d.stream);
    if (start == start_of.end()) continue;
    for (unsigned long k = 0; k < d.n && d.at + k < c.heard.size(); ++k) {
      c.heard[d.at + k] = start->second + static_cast<double>(d.pos + k) / c.rate;
    }
  }
  return c;
}

// Whether all samples written have been heard (or dropped): the stream stopped or ran dry
// after the last of them, or the time at which the last of them is heard has passed.
bool AllHeard(const fs::path& dir) {
  std::ifstream log(dir / "card.log");
  bool stopped = false;
  double start = -1, last_heard = 0;
  unsigned rate = 0;
  for (std::string line; std::getline(log, line);) {
    std::istringstream in(line);
    std::string event;
    in >> event;
    const auto field = [&](const std::string& name) {
      const auto at = line.find(" " + name + "=");
      return at == std::string::npos ? 0.0 : std::stod(line.substr(at + name.size() + 2));
    };
    if (event == "params") rate = static_cast<unsigned>(field("rate"));
    if (event == "prepare") start = -1;
    if (event == "start") in >> start;
    if (event == "write") {
      stopped = false;
      const double from = start >= 0 ? start : WallSeconds();
      if (rate > 0) last_heard = from + (field("pos") + field("frames")) / rate;
    }
    if (event == "stop" || event == "underrun") stopped = true;
  }
  return stopped || (last_heard > 0 && WallSeconds() > last_heard + 0.1);
}

struct HeardTone {
  double hz = 0;
  std::size_t first = 0, end = 0;  // frames
};

// Splits the samples into tones: silence (zero samples) or a break in the stream ends a
// tone, and so does a change in the length of the half periods between two sign changes
// (tones back to back).
std::vector<HeardTone> SplitTones(const Capture& c) {
  std::vector<HeardTone> tones;
  const auto& f = c.frames;
  std::size_t i = 0;
  while (i < f.size()) {
    if (f[i] == 0) {
      ++i;
      continue;
    }
    // A tone ends at silence, and where the stream stopped (frames next to each other in
    // the file but not heard one after the other).
    const auto heard_next = [&](std::size_t k) {
      return std::abs(c.heard[k] - c.heard[k - 1] - 1.0 / c.rate) < 0.5 / c.rate;
    };
    std::size_t end = i + 1;
    while (end < f.size() && f[end] != 0 && heard_next(end)) ++end;
    // Runs of one sign within [i, end).
    std::vector<std::size_t> run_start;
    for (std::size_t k = i; k < end; ++k) {
      if (k == i || (f[k] < 0) != (f[k - 1] < 0)) run_start.push_back(k);
    }
    run_start.push_back(end);
    const auto length = [&](std::size_t r) {
      return static_cast<double>(run_start[r + 1] - run_start[r]);
    };
    const std::size_t runs = run_start.size() - 1;
    const auto near = [](double a, double b, double share) { return std::abs(a - b) <= share * b; };
    std::vector<std::size_t> cuts{i};
    // Interior runs are whole half periods, but for the one in which the tone changed.
    double ref = runs > 2 ? length(1) : 0;
    for (std::size_t r = 2; r + 1 < runs; ++r) {
      const double l = length(r);
      const bool next_agrees = r + 2 >= runs || near(length(r + 1), l, 0.1);
      if (!near(l, ref, 0.2) && next_agrees && r >= 2) {
        // Run r is the first of the new tone; the change lies within run r - 1 unless
        // that run still had the old length.
        const std::size_t b = run_start[r - 1];
        cuts.push_back(near(length(r - 1), ref, 0.1) ? run_start[r] : b + (run_start[r] - b) / 2);
        ref = l;
        ++r;
        continue;
      }
      if (near(l, ref, 0.2)) ref = l;
    }
    cuts.push_back(end);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      HeardTone t{0, cuts[k], cuts[k + 1]};
      std::vector<std::size_t> crossings;
      for (std::size_t s = t.first + 1; s < t.end; ++s) {
        if ((f[s] < 0) != (f[s - 1] < 0)) crossings.push_back(s);
      }
      if (crossings.size() >= 3) {
        t.hz = static_cast<double>(crossings.size() - 1) * c.rate /
               (2.0 * static_cast<double>(crossings.back() - crossings.front()));
      }
      tones.push_back(t);
    }
    i = end;
  }
  return tones;
}

struct Planned {
  double hz, ticks;
  double at;  // seconds after the start at which it is queued
};

// The game's sounds: a lone Beep, a lone cursor click, the three tones of a placed line,
// the computer's cursor walk of one click a tick and its placed line, a Beep just after a
// tone and one after a pause, and a tone longer than the device's buffer.
const std::vector<Planned> kScenario = {
    {200, 1, 0.00},    {1000, 0.2, 0.30},  {750, 0.6, 0.60},   {1250, 0.6, 0.60},
    {750, 0.6, 0.60},  {1000, 0.2, 0.90},  {1000, 0.2, 0.955}, {1000, 0.2, 1.010},
    {750, 0.6, 1.120}, {1250, 0.6, 1.120}, {750, 0.6, 1.120},  {200, 1, 1.25},
    {200, 1, 1.60},    {440, 4, 1.90},
};

// Plays the scenario through the card set up by `asoundrc` and checks every tone heard.
// `when_due`: the card is opened by the first tone (OpenWhenDue), which may then come up to
// 20 ms late; otherwise it is open before the first tone.
void PlayAndCheck(const std::string& asoundrc, unsigned want_rate, unsigned want_period,
                  bool when_due = false) {
  const char* plugin = STIP_TEST_CARD;
  ASSERT_TRUE(fs::exists(plugin)) << "the sound card for tests was not built: " << plugin;
  std::string text = asoundrc;
  text.replace(text.find("@LIB@"), 5, plugin);
  PrivateHome home(text);

  std::vector<double> queued;
  {
    auto out = when_due ? SoundOutput::OpenWhenDue("default") : SoundOutput::OpenDefault(2.0);
    if (when_due) {
      ASSERT_EQ(snd_config, nullptr) << "the sound library read its configuration before a tone";
      ASSERT_FALSE(fs::exists(home.dir() / "card.log")) << "the card was opened before a tone";
      ASSERT_FALSE(out->Failed());
    } else {
      ASSERT_FALSE(out->IsSilent()) << "the test card did not open";
    }
    const auto start = std::chrono::steady_clock::now();
    for (const Planned& p : kScenario) {
      std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                std::chrono::duration<double>(p.at)));
      queued.push_back(WallSeconds());
      out->Queue(p.hz, p.ticks);
    }
    ASSERT_TRUE(out->Drain(5));
    // Until the last tone has been heard.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!AllHeard(home.dir()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(AllHeard(home.dir())) << "the stream kept running after the last tone";
  }

  const Capture c = ReadCapture(home.dir());
  ASSERT_EQ(c.rate, want_rate) << "the device's own rate, with no converter before it";
  if (want_period != 0) {
    ASSERT_EQ(c.period, want_period);
  }
  const auto tones = SplitTones(c);
  std::ostringstream heard_list;
  for (const HeardTone& t : tones) {
    heard_list << "  " << t.hz << " Hz, " << 1000.0 * static_cast<double>(t.end - t.first) / c.rate
               << " ms at " << c.heard[t.first] - queued[0] << " s\n";
  }
  std::ostringstream queued_list;
  for (const double q : queued) queued_list << " " << q - queued[0];
  ASSERT_EQ(tones.size(), kScenario.size())
      << "heard:\n"
      << heard_list.str() << "queued at:" << queued_list.str();
  double previous_end = 0;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const Planned& p = kScenario[i];
    const HeardTone& t = tones[i];
    SCOPED_TRACE("tone " + std::to_string(i + 1) + ": " + std::to_string(p.hz) + " Hz for " +
                 std::to_string(p.ticks) + " ticks");
    EXPECT_NEAR(t.hz, p.hz, p.hz * 0.02);
    const double seconds = static_cast<double>(t.end - t.first) / c.rate;
    EXPECT_NEAR(seconds, p.ticks * kTick, kTick / 32);
    const double heard = c.heard[t.first];
    ASSERT_FALSE(std::isnan(heard)) << "never heard";
    // Due when queued, or when the tone before it ends if that is later.
    const double due = std::max(queued[i], previous_end);
    EXPECT_GE(heard - due, -0.002);
    EXPECT_LE(heard - due, when_due && i == 0 ? 0.020 : 0.015);
    // Every frame of it heard, one after another.
    for (std::size_t k = t.first; k < t.end; ++k) {
      ASSERT_FALSE(std::isnan(c.heard[k])) << "frame " << k - t.first << " never heard";
    }
    EXPECT_NEAR(c.heard[t.end - 1] - heard, static_cast<double>(t.end - 1 - t.first) / c.rate,
                0.0005)
        << "a gap inside the tone";
    previous_end = c.heard[t.end - 1] + 1.0 / c.rate;
    std::printf("  %6.0f Hz  %6.1f ms (want %6.1f)  heard %5.1f ms after due\n", t.hz,
                seconds * 1000, p.ticks * kTick * 1000, (heard - due) * 1000);
  }
}

// The card's underrun, from its log: when it was noted and when its last frame was heard.
struct Underrun {
  double at = 0, dry = 0;
};
std::optional<Underrun> ReadUnderrun(const fs::path& dir) {
  std::ifstream log(dir / "card.log");
  for (std::string line; std::getline(log, line);) {
    std::istringstream in(line);
    std::string event;
    in >> event;
    if (event != "underrun") continue;
    Underrun u;
    in >> u.at;
    const auto dry = line.find(" dry=");
    if (dry != std::string::npos) u.dry = std::stod(line.substr(dry + 5));
    return u;
  }
  return std::nullopt;
}

// The card itself, as the tests above rely on it: a rate of its own is the only one it takes,
// it takes frames no faster than that rate, keeps them as written, and runs dry (an underrun)
// once starved, not before its last frame was played.
TEST(SoundCard, TestCardPlaysAtItsRateAndRunsDryWhenStarved) {
  std::string text =
      "pcm_type.testcard { lib \"@LIB@\" }\n"
      "pcm.!default { type testcard; samples \"@DIR@/samples.raw\"; log \"@DIR@/card.log\";"
      " rate 8000; channels 1 }\n";
  text.replace(text.find("@LIB@"), 5, STIP_TEST_CARD);
  constexpr double kRate = 8000;
  // The card counts frames played to the nearest one: the last is done half a frame early.
  constexpr double kHalfFrame = 0.5 / kRate;
  // A writer held off the processor for longer than the card's 50 ms buffer starves it, as
  // it would a real card; the card is then right to run dry early, and the run is tried again.
  constexpr int kAttempts = 5;
  for (int attempt = 1;; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    PrivateHome home(text);
    snd_pcm_t* pcm = nullptr;
    ASSERT_EQ(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0), 0);
    const std::unique_ptr<snd_pcm_t, int (*)(snd_pcm_t*)> closer(pcm, snd_pcm_close);
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    ASSERT_GE(snd_pcm_hw_params_any(pcm, hw), 0);
    EXPECT_LT(snd_pcm_hw_params_test_rate(pcm, hw, 44100, 0), 0) << "a rate not its own taken";
    ASSERT_EQ(snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 8000,
                                 0, 50000),
              0);

    // Half a second of frames through a buffer of 50 ms: the writes wait for the card.
    std::vector<std::int16_t> ramp(4000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
      ramp[i] = static_cast<std::int16_t>(7 * i) - 14000;
    }
    const double start = WallSeconds();
    const snd_pcm_sframes_t wrote = snd_pcm_writei(pcm, ramp.data(), ramp.size());
    if (wrote != 4000 && attempt < kAttempts) {
      // Starved by a late writer: it ran dry only once all it had been given was heard.
      const std::optional<Underrun> underrun = ReadUnderrun(home.dir());
      ASSERT_TRUE(underrun) << "wrote " << wrote << " of 4000 frames without an underrun";
      ASSERT_GE(underrun->at - underrun->dry, -kHalfFrame) << "ran dry before its last frame";
      std::printf("  the writer fell behind after %ld frames; trying again\n",
                  static_cast<long>(wrote));
      continue;
    }
    ASSERT_EQ(wrote, 4000);
    EXPECT_GE(WallSeconds() - start, 0.4);

    // Starved, the stream stops with an underrun.
    snd_pcm_sframes_t avail = 0;
    while ((avail = snd_pcm_avail_update(pcm)) >= 0 && WallSeconds() < start + 5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(avail, -EPIPE);
    EXPECT_EQ(snd_pcm_state(pcm), SND_PCM_STATE_XRUN);

    std::ifstream raw(home.dir() / "samples.raw", std::ios::binary);
    std::vector<std::int16_t> kept;
    for (std::int16_t v; raw.read(reinterpret_cast<char*>(&v), sizeof v);) kept.push_back(v);
    EXPECT_EQ(kept, ramp);
    std::ifstream log(home.dir() / "card.log");
    double started = 0;
    for (std::string line; std::getline(log, line);) {
      std::istringstream in(line);
      std::string event;
      in >> event;
      if (event == "start") in >> started;
    }
    ASSERT_GT(started, 0);
    const std::optional<Underrun> underrun = ReadUnderrun(home.dir());
    ASSERT_TRUE(underrun);
    EXPECT_GE(underrun->at - started, 0.5 - kHalfFrame)
        << "ran dry before its last frame was played";
    return;
  }
}

TEST(SoundCard, TonesWholeAndOnTimeOnACardOfItsOwn) {
  PlayAndCheck(
      "pcm_type.testcard { lib \"@LIB@\" }\n"
      "pcm.!default { type testcard; samples \"@DIR@/samples.raw\"; log \"@DIR@/card.log\" }\n",
      kSoundRate, 0);
}

TEST(SoundCard, TonesWholeAndOnTimeBehindRateConversionTo48kHz) {
  PlayAndCheck(
      "pcm_type.testcard { lib \"@LIB@\" }\n"
      "pcm.card48 { type testcard; samples \"@DIR@/samples.raw\"; log \"@DIR@/card.log\";"
      " rate 48000; channels 2; period 1024 }\n"
      "pcm.!default { type plug; slave.pcm \"card48\" }\n",
      48000, 1024);
}

TEST(SoundCard, OpenedWhenTheFirstToneIsDueAndOnTimeFromThere) {
  PlayAndCheck(
      "pcm_type.testcard { lib \"@LIB@\" }\n"
      "pcm.!default { type testcard; samples \"@DIR@/samples.raw\"; log \"@DIR@/card.log\" }\n",
      kSoundRate, 0, true);
  PlayAndCheck(
      "pcm_type.testcard { lib \"@LIB@\" }\n"
      "pcm.card48 { type testcard; samples \"@DIR@/samples.raw\"; log \"@DIR@/card.log\";"
      " rate 48000; channels 2; period 1024 }\n"
      "pcm.!default { type plug; slave.pcm \"card48\" }\n",
      48000, 1024, true);
}

// Opened when due, a card that does not exist fails once asked, and tells of it.
TEST(SoundCard, OpenedWhenDueAMissingCardFailsAndSaysSo) {
  PrivateHome home("pcm.!default { type hw; card 63 }\n");
  std::mutex mutex;
  std::condition_variable told;
  bool settled = false;
  auto out = SoundOutput::OpenWhenDue("default", [&] {
    std::lock_guard lock(mutex);
    settled = true;
    told.notify_all();
  });
  EXPECT_FALSE(out->Failed()) << "nothing tried yet";
  out->Queue(200, 1);
  std::unique_lock lock(mutex);
  ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(5), [&] { return settled; }));
  EXPECT_TRUE(out->Failed());
  EXPECT_TRUE(out->IsSilent());
}

// A device that blocks on open (a file plugin writing to a pipe nobody reads) holds up
// neither the opening nor the queueing nor the closing.
TEST(SoundCard, DeviceThatBlocksOnOpenHoldsNothingUp) {
  PrivateHome home(
      "pcm.!default { type file; slave.pcm \"null\"; file \"@DIR@/fifo\"; format \"raw\" }\n");
  const fs::path fifo = home.dir() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  auto out = SoundOutput::OpenDefault(0.2);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
  EXPECT_TRUE(out->IsSilent());
  EXPECT_FALSE(out->Failed()) << "still opening: not given up before the deadline";
  start = Clock::now();
  for (int i = 0; i < 200; ++i) out->Queue(200, 1);
  EXPECT_FALSE(out->Drain(0.05)) << "the tones wait for a device that never opened";
  out.reset();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.3);
  // Lets the plugin's open return, so that its thread ends before the process does.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_GE(reader, 0);
  if (reader >= 0) close(reader);
}

// A device that opens only after tones have waited on it longer than kLatestTone drops
// those tones instead of playing them late; a tone queued just before the opening plays.
TEST(SoundCard, ToneThatWaitedTooLongOnTheOpeningIsDropped) {
  PrivateHome home(
      "pcm.!default { type file; slave.pcm \"null\"; file \"@DIR@/fifo\"; format \"raw\" }\n");
  const fs::path fifo = home.dir() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::mutex mutex;
  std::condition_variable told;
  bool settled = false;
  auto out = SoundOutput::OpenWhenDue("default", [&] {
    std::lock_guard lock(mutex);
    settled = true;
    told.notify_all();
  });
  out->Queue(200, 1);  // starts the opening, which blocks on the pipe
  EXPECT_FALSE(out->Drain(kLatestTone + 0.05)) << "nothing plays while the device opens";
  EXPECT_TRUE(out->IsSilent());
  EXPECT_FALSE(out->Failed());
  // Lets the open return: the reader keeps the pipe open while the device plays.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(5), [&] { return settled; }));
  }
  EXPECT_FALSE(out->IsSilent());
  EXPECT_EQ(out->DroppedLate(), 1u);
  EXPECT_TRUE(out->Drain(2.0)) << "the dropped tone counts as done";
  out->Queue(200, 1);
  EXPECT_TRUE(out->Drain(2.0));
  EXPECT_EQ(out->DroppedLate(), 1u) << "a tone queued on an open device is never late";
  out.reset();
  close(reader);
}

}  // namespace
}  // namespace stip
