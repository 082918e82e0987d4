#include "console/terminal/sound_route.h"

#include <gtest/gtest.h>

namespace stip {
namespace {

using Sound = TerminalSettings::Sound;

TEST(SoundRoute, SshMeansARemoteSession) {
  EXPECT_FALSE(IsRemoteSession(nullptr, nullptr));
  EXPECT_FALSE(IsRemoteSession("", ""));
  EXPECT_TRUE(IsRemoteSession("10.0.0.2 52144 10.0.0.1 22", nullptr));
  EXPECT_TRUE(IsRemoteSession(nullptr, "/dev/pts/3"));
}

TEST(SoundRoute, EachSettingSendsTheBeepAndTheOtherTonesWhereThePlayerHearsThem) {
  struct Case {
    Sound sound;
    bool remote;
    bool card_open;
    bool opens_card;
    ToneRoute beep, tone;
  };
  using R = ToneRoute;
  const Case cases[] = {
      // Automatic: the card here, the bell for the beep over ssh or without a card.
      {Sound::Auto, false, true, true, R::kCard, R::kCard},
      {Sound::Auto, false, false, true, R::kBell, R::kNone},
      {Sound::Auto, true, false, false, R::kBell, R::kNone},
      // The card, wherever the player is; without one, nothing.
      {Sound::Speaker, false, true, true, R::kCard, R::kCard},
      {Sound::Speaker, true, true, true, R::kCard, R::kCard},
      {Sound::Speaker, false, false, true, R::kCard, R::kCard},
      // The bell for the beep alone.
      {Sound::Bell, false, false, false, R::kBell, R::kNone},
      {Sound::Bell, true, false, false, R::kBell, R::kNone},
      // Nothing at all.
      {Sound::Off, false, false, false, R::kNone, R::kNone},
      {Sound::Off, true, false, false, R::kNone, R::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << static_cast<int>(c.sound) << ", remote "
                                    << c.remote << ", card open " << c.card_open);
    EXPECT_EQ(UsesSoundCard(c.sound, c.remote), c.opens_card);
    EXPECT_EQ(RouteTone(c.sound, c.remote, true, c.card_open), c.beep);
    EXPECT_EQ(RouteTone(c.sound, c.remote, false, c.card_open), c.tone);
  }
}

TEST(SoundRoute, ABeepQueuedWhileTheCardOpensIsPlayedOrAnsweredByTheBellOnce) {
  struct Case {
    const char* what;
    bool silent, failed;
    double waited;
    std::uint64_t ahead, dropped;
    BeepFate fate;
  };
  using F = BeepFate;
  const Case cases[] = {
      {"still opening, not for long", true, false, 0.1, 0, 0, F::kWaits},
      {"still opening after a quarter second", true, false, 0.25, 0, 0, F::kBell},
      {"the card failed", true, true, 0.01, 0, 0, F::kBell},
      {"opened in time", false, false, 0.1, 0, 0, F::kPlayed},
      {"opened late: the beep dropped", false, false, 0.4, 0, 1, F::kBell},
      // Tones ahead of it were dropped as late, the beep itself was not: the card plays it.
      {"opened: the earlier beep dropped, not this one", false, false, 0.1, 1, 1, F::kPlayed},
      {"opened: the tones ahead and the beep dropped", false, false, 0.4, 2, 3, F::kBell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SettleWaitingBeep(c.silent, c.failed, c.waited, c.ahead, c.dropped), c.fate);
  }
}

}  // namespace
}  // namespace stip
