/*
 * Runs the console against simulated devices with clocks of their own, so that waits, polls and
 * tones can be checked to the tick. Most tests act through the console and then look at its
 * screen, at the device's clock and tones, or at the faults raised. Two special devices pin down
 * the order of events around keys: one types a key from within the first display of the screen,
 * the other counts reads and waits. The code page and key conversions are tested directly, without
 * a console.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <utility>

#include "console/cp437.h"
#include "console/key_wait.h"
#include "console/virtual/virtual_backend.h"

namespace stip {
namespace {

struct ConsoleTest : ::testing::Test {
  // Declared before the console because members are built in this order and destroyed in reverse:
  // the console needs the device for its whole life.
  VirtualBackend backend;
  Console con{backend};
};

TEST_F(ConsoleTest, WritesLandInTheBufferWithTheCurrentColours) {
  // Foreground 31 is colour 15 plus 16 for blinking. In the attribute byte the blink becomes 0x80,
  // background 4 becomes 0x40 and the colour stays 15.
  con.SetColour(15 + 16, 4);
  con.MoveCursor(3, 78);
  // One cell for each character after the conversion: columns 78 to 80 take three of the five, and
  // the last two are dropped. The cursor then rests at 81, a column that MoveCursor itself
  // refuses.
  con.WriteText("é║xyz"_cp);
  EXPECT_EQ(con.screen().Text(3, 78, 3), "é║x");
  EXPECT_EQ(con.screen().at(3, 78).attr, 0x80 | 0x40 | 15);
  EXPECT_EQ(con.CursorPosition().col, 81);
  EXPECT_EQ(con.screen().RowText(4), std::string(80, ' ')) << "nothing wraps";
}

TEST_F(ConsoleTest, WriteNumberHasItsBlanks) {
  con.MoveCursor(1, 1);
  con.WriteNumber(5);
  con.WriteNumber(-12);
  // A blank stands in for the plus sign and another follows each number: " 5 " and "-12 " make
  // seven characters. The eighth is an untouched cell.
  EXPECT_EQ(con.screen().Text(1, 1, 8), " 5 -12  ");
}

TEST_F(ConsoleTest, OutOfRangeArgumentsRaiseFaultsThatWriteNothing) {
  std::vector<Fault> faults;
  // A trap that returns lets the program go on after a fault, so one run can collect them all.
  con.SetFaultTrap([&](const Fault& f) { faults.push_back(f); });
  const Screen before = con.screen();
  con.MoveCursor(0, 5);
  con.MoveCursor(26, 1);
  con.MoveCursor(1, 81);
  con.SetColour(32, 0);
  con.SetColour(7, 8);
  con.PlayTone(36, 1);
  con.Wait(-1);
  // The seven calls above give a fault each; this move to the last row and the new line after it
  // add just one between them.
  con.MoveCursor(25, 1);
  con.NewLine();
  EXPECT_EQ(faults.size(), 8u);
  for (const Fault& f : faults) {
    EXPECT_EQ(f.code, fault_code::kIllegalCall);
    EXPECT_GT(f.place, 0);
  }
  EXPECT_EQ(con.screen(), before);
  EXPECT_TRUE(backend.tones().empty());
}

TEST_F(ConsoleTest, WithoutATrapAFaultIsThrown) { EXPECT_THROW(con.MoveCursor(0, 0), Fault); }

TEST_F(ConsoleTest, WaitTakesWholeTicks) {
  const double t0 = backend.Now();
  // A tick is about 0.055 s. The clock may stand anywhere within one, so this wait can take less
  // than a full tick but not more.
  con.Wait(0.05);  // one tick
  const double t1 = backend.Now();
  EXPECT_GT(t1 - t0, 0.0);
  EXPECT_LE(t1 - t0, 1 / kTicksPerSecond + 1e-9);
  con.Wait(1.0);  // 18 ticks
  EXPECT_NEAR(backend.Now() - t1, 18 / kTicksPerSecond, 1 / kTicksPerSecond);
  con.Wait(0);
  EXPECT_NEAR(backend.Now() - t1, 18 / kTicksPerSecond, 1 / kTicksPerSecond);
}

TEST_F(ConsoleTest, BackToBackWaitsKeepTheClockMoving) {
  for (int i = 1; i <= 200; ++i) {
    con.Wait(0.05);
    // Each wait starts on the tick where the last one ended and must still reach the next.
    // Sleeping the bare 0.05 s would leave the clock almost a second short after 200 waits, and
    // even the first would miss this tolerance.
    ASSERT_NEAR(backend.Now(), i / kTicksPerSecond, 1e-6) << "after wait " << i;
  }
}

TEST_F(ConsoleTest, ClockAdvancesInTicksAndPassesMidnight) {
  VirtualBackend late(86400.0 - 0.01);
  Console c(late);
  const double before = c.ClockSeconds();
  EXPECT_GT(before, 86399.0);
  // From 86399.99 this goes to 0.19 s past midnight, where the reading must start again near zero,
  // still on a whole tick: 0.19 s is about 3.5 ticks.
  late.Advance(0.2);
  EXPECT_LT(c.ClockSeconds(), 1.0);
  const double t = c.ClockSeconds() * kTicksPerSecond;
  EXPECT_NEAR(t, std::round(t), 1e-6);
}

TEST_F(ConsoleTest, PollKeyGivesTypedKeysAndIdlesOnlyWhenRepeatedlyEmpty) {
  backend.TypeAhead({Key::Char('a'), keys::Up});
  EXPECT_EQ(con.PollKey(), Key::Char('a'));
  EXPECT_EQ(con.PollKey(), keys::Up);
  const double t0 = backend.Now();
  EXPECT_TRUE(con.PollKey().empty());
  EXPECT_EQ(backend.Now(), t0) << "a first empty poll never waits";
  backend.SetEndAfterIdle(10);
  EXPECT_TRUE(con.PollKey().empty());
  EXPECT_GT(backend.Now(), t0) << "a repeated empty poll sleeps until the next tick";
  EXPECT_LE(backend.Now() - t0, 1 / kTicksPerSecond + 0.001);
}

TEST_F(ConsoleTest, AnIdlePollSleepsUntilTheTickItIsToldOf) {
  backend.SetEndAfterIdle(10);
  // Uses up the first empty poll, which does not sleep, so that the polls in the loop do.
  EXPECT_TRUE(con.PollKey().empty());
  const double tick = 1 / kTicksPerSecond;
  struct Case {
    const char* what;
    double ahead;  // the clock reading told, in seconds from now; -1: nothing told
    double slept;  // seconds the idle poll then sleeps
  };
  // Each idle poll ends on a tick, so the next case starts on one and its sleep is a whole number
  // of ticks. For 0.1 s, about 1.8 ticks, that makes two.
  const Case cases[] = {
      {"told nothing: the next tick", -1, tick},
      {"0.1 s: the first tick after it, the second from now", 0.1, 2 * tick},
      {"the past: the next tick", -0.5, tick},
      {"a day on (a reading from before midnight): the next tick", 86000, tick},
  };
  for (const Case& c : cases) {
    const double now = con.ClockSeconds();
    // The past case, at -0.5, is still told to the console; only -1 skips the call.
    if (c.ahead > -1) con.IdleUntil(now + c.ahead);
    const double t0 = backend.Now();
    EXPECT_TRUE(con.PollKey().empty());
    EXPECT_NEAR(backend.Now() - t0, c.slept, 0.001) << c.what;
  }
  // It holds for one poll only.
  con.IdleUntil(con.ClockSeconds() + 0.1);
  EXPECT_TRUE(con.PollKey().empty());
  const double t0 = backend.Now();
  EXPECT_TRUE(con.PollKey().empty());
  EXPECT_NEAR(backend.Now() - t0, tick, 0.001);
}

TEST_F(ConsoleTest, PlayToneQueuesRoundedTones) {
  con.PlayTone(750, 0.6);
  con.Beep();
  con.PlayTone(1000, 0.001);
  ASSERT_EQ(backend.tones().size(), 3u);
  // Lengths go to the nearest 1/32 tick: 0.6 * 32 = 19.2 gives 19/32. The 0.001 below would round
  // to nothing and is raised to 1/32. Such fractions are exact in binary, so plain equality holds.
  EXPECT_EQ(backend.tones()[0].ticks, std::round(0.6 * 32) / 32);
  EXPECT_EQ(backend.tones()[1].hz, 200);
  EXPECT_EQ(backend.tones()[1].ticks, 1);
  EXPECT_EQ(backend.tones()[2].ticks, 1.0 / 32);
}

TEST_F(ConsoleTest, MonochromeMemoryHoldsTheScreenOnlyWithoutColours) {
  con.MoveCursor(1, 1);
  con.WriteText("H");
  EXPECT_NE(con.PeekMonochromeMemory(0), con.ReadScreenChar(1, 1));
  // Changed after the text was written: the same cell must now be readable without writing it
  // again.
  backend.SetHasColour(false);
  EXPECT_EQ(con.PeekMonochromeMemory(0), 'H');
}

TEST_F(ConsoleTest, RandomFractionIsReproducibleFromItsSeed) {
  con.SeedRandom(1234.5);
  const double a = con.RandomFraction();
  const double b = con.RandomFraction();
  con.SeedRandom(1234.5);
  EXPECT_EQ(con.RandomFraction(), a);
  EXPECT_EQ(con.RandomFraction(), b);
  for (int i = 0; i < 1000; ++i) {
    const double r = con.RandomFraction();
    ASSERT_GE(r, 0.0);
    // The bound must stay exclusive: a caller picking rows 2 to 16 with 2 + floor(15 * r) would
    // get 17 from a draw of 1.
    ASSERT_LT(r, 1.0);
  }
}

// A keyboard on which a key is typed the moment the first screen shows, as a quick user
// (or a test) types once the question is on the screen.
class KeyOnceShown : public VirtualBackend {
 public:
  explicit KeyOnceShown(Key key) : key_(key) {}
  void Present(const Screen& screen, const CursorState& cursor) override {
    // The base class shows the screen first, so the key arrives strictly after it; the flag keeps
    // later displays from typing it again.
    VirtualBackend::Present(screen, cursor);
    if (!shown_) TypeAhead(key_);
    shown_ = true;
  }

 private:
  Key key_;
  bool shown_ = false;
};

TEST(ConsoleKeys, DiscardingTypedKeysKeepsAKeyTypedOnceTheScreenShows) {
  KeyOnceShown backend(Key::Char('9'));
  Console con{backend};
  backend.TypeAhead({Key::Char('1'), Key::Char('2')});
  con.MoveCursor(20, 30);
  con.WriteText("Kies een mogelijkheid");
  // The old keys must go before the screen is first shown. Were it shown first, the 9 would join
  // the 1 and 2 in the queue and be discarded with them.
  DiscardTypedKeys(con);
  EXPECT_EQ(con.screen().Text(20, 30, 4), "Kies");
  EXPECT_EQ(con.PollKey(), Key::Char('9')) << "the key typed before the screen showed is gone, "
                                              "the one typed after it is kept";
  EXPECT_TRUE(con.PollKey().empty());
}

TEST(Cp437, RoundTripsEveryByteAndDropsWhatItLacks) {
  for (int b = 32; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(Utf8ToCp437("é É ░▓╔═╗"), std::string("\x82 \x90 \xb0\xb2\xc9\xcd\xbb"));
  // One mark for the whole character, though it takes three bytes in UTF-8.
  EXPECT_EQ(Utf8ToCp437("€"), "?");
  EXPECT_EQ(Utf8ToCp437("\xc3"), "?") << "a cut sequence";
  EXPECT_EQ(Cp437ToUtf8("\x82"), "é");
}

TEST(KeyValue, TextFormsRoundTrip) {
  // A special key is a NUL followed by its code as a character. The length 2 is needed because the
  // NUL would otherwise end the string at once.
  EXPECT_EQ(keys::Up.Text(), std::string("\0H", 2));
  EXPECT_EQ(Key::FromText(std::string("\0P", 2)), keys::Down);
  EXPECT_EQ(Key::FromText("\r"), keys::Enter);
  EXPECT_TRUE(Key::FromText("").empty());
  EXPECT_EQ(keys::F(1).code(), 59);
  EXPECT_EQ(keys::F(10).code(), 68);
}

}  // namespace
}  // namespace stip

namespace stip {
namespace {

// A device whose idle waits run out with nothing, counting how often the keys are read.
struct QuietDevice : Backend {
  int reads = 0;
  int waits = 0;
  double now = 100.0;
  bool key_waiting = false;
  bool key_on_wait = false;  // the next wait ends with a key
  void Present(const Screen&, const CursorState&) override {}
  std::optional<Key> ReadKey() override {
    ++reads;
    if (!key_waiting) return std::nullopt;
    key_waiting = false;
    return Key::Char('x');
  }
  void WaitForKey(double) override {}
  // Takes the full time even when a key ends it. The exchange clears the request, so it serves a
  // single wait.
  bool WaitForInput(double seconds) override {
    ++waits;
    now += seconds;
    key_waiting = key_waiting || std::exchange(key_on_wait, false);
    return key_waiting;
  }
  void Sleep(double seconds) override { now += seconds; }
  double MonotonicSeconds() override { return now; }
  double SecondsSinceMidnight() override { return now; }
  void QueueTone(double, double) override {}
  bool HasColour() const override { return true; }
};

TEST(ConsoleIdle, AWakeUpByTheClockAloneReadsNoKeysUntilTimeHasPassed) {
  QuietDevice device;
  Console con(device);
  con.PollKey();  // busy: one read
  con.PollKey();  // idle: a read, then the wait runs out with nothing
  EXPECT_EQ(device.waits, 1);
  const int reads = device.reads;
  // Straight after it, drawing and polling: the device is not asked before the next wait,
  // which comes at once (each idle poll waits for the next tick).
  con.PollKey();
  con.PollKey();
  EXPECT_EQ(device.reads, reads);
  EXPECT_EQ(device.waits, 3);
  // A key that came meanwhile is read once a little time has passed, without a wait.
  device.key_waiting = true;
  device.now += 0.05;
  EXPECT_EQ(con.PollKey(), Key::Char('x'));
  EXPECT_EQ(device.waits, 3);
  // A wait that input ended is followed by a read at once.
  con.PollKey();
  device.key_on_wait = true;
  EXPECT_EQ(con.PollKey(), Key::Char('x'));
  EXPECT_EQ(device.waits, 4);
}

}  // namespace
}  // namespace stip
