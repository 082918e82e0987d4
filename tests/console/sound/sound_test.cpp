/*
 * Checks how square waves are rendered, how the bounded tone queue takes and drops tones, and how
 * the sound output behaves with and without a device. The rendering tests judge a wave by its
 * length, its sign changes and the phase it hands to the next call. The queue tests work on the
 * queue alone, one of them with a second thread waiting on it. The output tests open devices by
 * ALSA name, time each stage against the steady clock, and in the last test read the played
 * samples back from a file.
 */
#include "console/sound/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "console/sound/sound_queue.h"
#include "support/ci.h"

namespace stip {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A square wave changes sign twice a period, so this count gives its frequency: 200 Hz for half a
// second gives about 200 changes. Zero counts as non-negative, so silence gives none.
int SignChanges(const std::vector<std::int16_t>& s) {
  int changes = 0;
  for (std::size_t i = 1; i < s.size(); ++i) changes += (s[i] < 0) != (s[i - 1] < 0);
  return changes;
}

// Runs `body` with fd 2 sent to a file, and gives back what was written there.
std::string CaptureStderr(const std::function<void()>& body) {
  std::FILE* sink = std::tmpfile();
  // Text already buffered must leave for the old stderr before the switch, or it would count as
  // output of the body.
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(fileno(sink), 2);
  body();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  // Writes through fd 2 moved the offset that this stream shares with it, so reading has to start
  // over from the beginning.
  std::rewind(sink);
  for (int c; (c = std::fgetc(sink)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(sink);
  return text;
}

TEST(SquareWave, FrequencyShowsInTheSignChanges) {
  struct Case {
    double hz;
    int rate;
    double seconds;
  };
  for (const Case c : {Case{37, 44100, 1.0}, Case{200, 44100, 0.5}, Case{440, 22050, 0.75},
                       Case{1000, 44100, 0.25}, Case{9000, 22050, 0.2}, Case{20000, 44100, 0.1}}) {
    double phase = 0;
    const auto s = RenderSquareWave(c.hz, c.seconds, c.rate, phase, 1234);
    ASSERT_EQ(s.size(), std::lround(c.seconds * c.rate)) << c.hz;
    // One change either way is allowed, since a run need not end on a sign change. The first case
    // expects 2 * 37 * 1.0 = 74, the last 2 * 20000 * 0.1 = 4000 in 4410 samples.
    EXPECT_NEAR(SignChanges(s), 2 * c.hz * c.seconds, 1.0) << c.hz << " Hz at " << c.rate;
    for (const auto v : s) ASSERT_TRUE(v == 1234 || v == -1234) << c.hz;
  }
}

TEST(SquareWave, LengthIsSecondsTimesRateRounded) {
  struct Case {
    double seconds;
    std::size_t samples;
  };
  double phase = 0;
  for (const Case c : {Case{0.0014, 1}, Case{0.0016, 2}, Case{1.0 / (32 * 18.2065), 76},
                       Case{0.0004, 0}, Case{0, 0}, Case{-1, 0}}) {
    EXPECT_EQ(RenderSquareWave(440, c.seconds, 44100, phase).size(),
              c.seconds > 0 ? static_cast<std::size_t>(std::lround(c.seconds * 44100)) : 0)
        << c.seconds;
  }
  // A rate of 1000 makes the rounding plain: 1.4 samples become 1, 1.6 become 2 and 0.4 none.
  for (const Case c : {Case{0.0014, 1}, Case{0.0016, 2}, Case{0.0004, 0}}) {
    EXPECT_EQ(RenderSquareWave(100, c.seconds, 1000, phase).size(), c.samples) << c.seconds;
  }
}

TEST(SquareWave, PiecesJoinWithoutAJumpInPhase) {
  // Frequencies whose half periods fall between samples, so that rounding at an exact
  // boundary does not decide the result.
  for (const double hz : {37.0, 997.0, 9001.0}) {
    double whole_phase = 0.25;
    const auto whole = RenderSquareWave(hz, 2000.0 / 22050, 22050, whole_phase);
    double phase = 0.25;
    std::vector<std::int16_t> joined;
    for (const int n : {1, 7, 300, 441, 1000, 251}) {
      const auto piece = RenderSquareWave(hz, n / 22050.0, 22050, phase);
      ASSERT_EQ(piece.size(), static_cast<std::size_t>(n));
      joined.insert(joined.end(), piece.begin(), piece.end());
      ASSERT_GE(phase, 0);
      ASSERT_LT(phase, 1);
    }
    EXPECT_EQ(joined, whole) << hz;
    EXPECT_NEAR(phase, whole_phase, 1e-9) << hz;
    // At 37 Hz, 2000 samples are 3.356 periods, so a start at 0.25 ends at 0.606 of a period.
    EXPECT_NEAR(whole_phase, std::fmod(0.25 + 2000 * hz / 22050, 1.0), 1e-9) << hz;
  }
}

TEST(SquareWave, ToneThatCannotBeSampledIsSilence) {
  double phase = 0.3;
  // 30000 Hz is above half the sample rate, 22050 Hz. The result keeps its full length of 0.01 *
  // 44100 = 441 samples, so the time the tone takes is not lost.
  const auto s = RenderSquareWave(30000, 0.01, 44100, phase);
  EXPECT_EQ(s.size(), 441u);
  EXPECT_EQ(s, std::vector<std::int16_t>(441, 0));
}

TEST(ToneQueue, HoldsAFewSecondsAndRefusesBeyond) {
  ToneQueue queue(kMaxQueuedSeconds);
  const Tone beep{200, 1 / 18.2065};
  int taken = 0;
  for (int i = 0; i < 10000; ++i) taken += queue.Push(beep);
  EXPECT_EQ(taken, static_cast<int>(kMaxQueuedSeconds / beep.seconds));
  EXPECT_LE(queue.PendingSeconds(), kMaxQueuedSeconds);

  // Played tones make room again, in order.
  EXPECT_EQ(queue.WaitPop()->hz, 200);
  EXPECT_TRUE(queue.Push({300, beep.seconds}));
  EXPECT_FALSE(queue.Push({400, beep.seconds}));

  ToneQueue empty(kMaxQueuedSeconds);
  // The bound applies once something is queued: ten times the bound gets in here, and then even a
  // short beep is refused.
  EXPECT_TRUE(empty.Push({100, 10 * kMaxQueuedSeconds})) << "an empty queue takes a long tone";
  EXPECT_FALSE(empty.Push(beep));
}

TEST(ToneQueue, DropsOnlyTheTonesQueuedBeforeTheCutoff) {
  ToneQueue queue(kMaxQueuedSeconds);
  ASSERT_TRUE(queue.Push({100, 0.1}));
  ASSERT_TRUE(queue.Push({200, 0.1}));
  const auto cutoff = Clock::now();
  // Spins until the clock has moved, so that the third tone is queued strictly after the cutoff.
  while (Clock::now() == cutoff) {
  }
  ASSERT_TRUE(queue.Push({300, 0.1}));
  EXPECT_EQ(queue.DropQueuedBefore(cutoff), 2u);
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_NEAR(queue.PendingSeconds(), 0.1, 1e-9);
  EXPECT_EQ(queue.WaitPop()->hz, 300);
  EXPECT_EQ(queue.DropQueuedBefore(Clock::now()), 0u) << "nothing left to drop";
}

TEST(ToneQueue, CloseDropsTheRestAndWakesThePlayer) {
  ToneQueue queue(kMaxQueuedSeconds);
  // Starts with a value, so that an empty result can only have come from WaitPop.
  std::optional<Tone> got{Tone{}};
  std::thread player([&] { got = queue.WaitPop(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = Clock::now();
  queue.Close();
  player.join();
  EXPECT_LT(SecondsSince(start), 0.5);
  EXPECT_FALSE(got.has_value());
  EXPECT_FALSE(queue.Push({200, 0.05}));
  EXPECT_EQ(queue.size(), 0u);
}

// Opens `name`, queues far more than the bound, and checks that queueing and closing are
// quick and that nothing reaches stderr.
void ExpectQuickAndQuiet(const char* name, bool* silent) {
  double open_s = 0, queue_s = 0, close_s = 0;
  const std::string printed = CaptureStderr([&] {
    auto start = Clock::now();
    auto out = SoundOutput::OpenDevice(name);
    open_s = SecondsSince(start);
    // A failed assertion here leaves only the lambda, so stderr is still restored and the checks
    // below still run.
    ASSERT_NE(out, nullptr);
    *silent = out->IsSilent();
    start = Clock::now();
    // At 18.2065 units to the second, 2000 tones of one unit last about 110 seconds; queueing them
    // within 0.2 seconds means not waiting for playback.
    for (int i = 0; i < 2000; ++i) out->Queue(200 + i, 1);
    queue_s = SecondsSince(start);
    start = Clock::now();
    out.reset();
    close_s = SecondsSince(start);
  });
  EXPECT_EQ(printed, "") << name;
  EXPECT_LT(open_s, 2.0) << name;
  EXPECT_LT(queue_s, 0.2) << name;
  EXPECT_LT(close_s, 0.5) << name;
}

TEST(SoundOutput, DefaultOpensQuicklyAndQuietlyWithOrWithoutADevice) {
  bool silent = false;
  ExpectQuickAndQuiet("default", &silent);
  ExpectQuickAndQuiet("no-such-device", &silent);
  EXPECT_TRUE(silent);
  EXPECT_TRUE(SoundOutput::Silent()->IsSilent());
}

TEST(SoundOutput, NullDeviceTakesTonesAndStopsPromptly) {
  bool silent = true;
  ExpectQuickAndQuiet("null", &silent);
  if (silent) STIP_CANNOT_RUN("ALSA has no null device here");

  // An hour-long tone is being played when the output goes: it stops between two pieces.
  auto out = SoundOutput::OpenDevice("null");
  out->Queue(440, 65535);
  // 65535 units are about 3600 seconds, so the wait must run out with the tone unfinished.
  EXPECT_FALSE(out->Drain(0.05));
  const auto start = Clock::now();
  out.reset();
  EXPECT_LT(SecondsSince(start), 0.5);
}

TEST(SoundOutput, SamplesReachTheDevice) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("stippelveld-sound-" + std::to_string(getpid()) + ".raw");
  const std::string name = "file:FILE=" + path.string() + ",FORMAT=raw";
  {
    auto out = SoundOutput::OpenDevice(name.c_str());
    if (out->IsSilent()) STIP_CANNOT_RUN("ALSA has no file device here");
    out->Queue(200, 18.2065 / 4);  // a quarter second each
    out->Queue(1000, 18.2065 / 4);
    EXPECT_TRUE(out->Drain(5));
  }  // closing flushes the file
  std::ifstream in(path, std::ios::binary);
  std::vector<std::int16_t> s;
  for (std::int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) s.push_back(v);
  std::filesystem::remove(path);
  // Two quarter seconds of 16-bit mono, then nothing but the silence that keeps the stream
  // running after a tone.
  ASSERT_GE(s.size(), static_cast<std::size_t>(kSoundRate / 2));
  // A tone sample is plus or minus the amplitude, so a zero in this range means a gap in or
  // between the tones.
  for (std::size_t i = 0; i < static_cast<std::size_t>(kSoundRate / 2); ++i) {
    ASSERT_NE(s[i], 0) << "sample " << i << " of the tones";
  }
  for (std::size_t i = kSoundRate / 2; i < s.size(); ++i) {
    ASSERT_EQ(s[i], 0) << "sample " << i << " after the tones";
  }
  s.resize(kSoundRate / 2);
  const std::vector<std::int16_t> first(s.begin(), s.begin() + kSoundRate / 4);
  const std::vector<std::int16_t> second(s.begin() + kSoundRate / 4, s.end());
  // A quarter second of 200 Hz gives about 100 changes and one of 1000 Hz about 500, which also
  // shows the order of playing.
  EXPECT_NEAR(SignChanges(first), 2 * 200 / 4.0, 2);
  EXPECT_NEAR(SignChanges(second), 2 * 1000 / 4.0, 2);
}

}  // namespace
}  // namespace stip
