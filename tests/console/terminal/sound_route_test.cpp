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

}  // namespace
}  // namespace stip
