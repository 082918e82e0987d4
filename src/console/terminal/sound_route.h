// Where the terminal console sends its tones: the sound card, the terminal's bell or
// nowhere, from the user's setting and from where the player sits.
#pragma once
#include <cstdint>

#include "console/terminal/terminal_settings.h"

namespace stip {

enum class ToneRoute { kNone, kCard, kBell };

// Whether the session is reached over ssh (SSH_CONNECTION or SSH_TTY set, not empty): the
// sound card then belongs to a machine the player does not hear.
bool IsRemoteSession(const char* ssh_connection, const char* ssh_tty);

// Whether the sound card is to be opened at all.
bool UsesSoundCard(TerminalSettings::Sound sound, bool remote);

// Where a tone goes; `beep` for the refusal beep, `card_open` whether a card is open. Auto
// plays on the card here and rings the bell for the beep over ssh, or where no card opened.
ToneRoute RouteTone(TerminalSettings::Sound sound, bool remote, bool beep, bool card_open);

enum class BeepFate { kWaits, kPlayed, kBell };

// What became of a beep queued while the card was opening, `waited` seconds ago, behind
// `ahead` tones queued in that wait: `silent` while the card is not open yet, `failed` once
// it will not open, `dropped` the late tones it dropped on opening since the beep came. The
// card drops the oldest tones first, so the beep is among them only when more were dropped
// than stood ahead of it; still opening after kLatestTone, the bell answers it.
BeepFate SettleWaitingBeep(bool silent, bool failed, double waited, std::uint64_t ahead,
                           std::uint64_t dropped);

}  // namespace stip
