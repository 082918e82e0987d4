/*
 * Decides from its arguments alone, keeping no state: RouteTone picks a tone's way when it is
 * queued, and SettleWaitingBeep later settles a beep queued on a card that was still opening.
 */
#include "console/terminal/sound_route.h"

#include "console/sound/sound.h"

namespace stip {

bool IsRemoteSession(const char* ssh_connection, const char* ssh_tty) {
  const auto set = [](const char* v) { return v != nullptr && v[0] != '\0'; };
  return set(ssh_connection) || set(ssh_tty);
}

bool UsesSoundCard(TerminalSettings::Sound sound, bool remote) {
  using Sound = TerminalSettings::Sound;
  return sound == Sound::Speaker || (sound == Sound::Auto && !remote);
}

ToneRoute RouteTone(TerminalSettings::Sound sound, bool remote, bool beep, bool card_open) {
  using Sound = TerminalSettings::Sound;
  switch (sound) {
    case Sound::Off:
      return ToneRoute::kNone;
    // Holds even when card_open is false, so the caller must cope with having no card.
    case Sound::Speaker:
      return ToneRoute::kCard;
    case Sound::Bell:
      return beep ? ToneRoute::kBell : ToneRoute::kNone;
    case Sound::Auto:
      if (remote) return beep ? ToneRoute::kBell : ToneRoute::kNone;
      if (card_open) return ToneRoute::kCard;
      return beep ? ToneRoute::kBell : ToneRoute::kNone;
  }
  return ToneRoute::kNone;
}

BeepFate SettleWaitingBeep(bool silent, bool failed, double waited, std::uint64_t ahead,
                           std::uint64_t dropped) {
  // With 2 tones ahead, 2 dropped leaves the beep played; 3 dropped includes it.
  if (!silent) return dropped > ahead ? BeepFate::kBell : BeepFate::kPlayed;
  // A failure ends the wait at once, as does reaching exactly kLatestTone.
  if (!failed && waited < kLatestTone) return BeepFate::kWaits;
  return BeepFate::kBell;
}

}  // namespace stip
