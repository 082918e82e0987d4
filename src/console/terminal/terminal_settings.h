// What the user may choose about the terminal console, from the command line or the
// environment; the defaults are what most people want.
#pragma once

namespace stip {

struct TerminalSettings {
  // Pc: the PC's own colours, exact wherever the terminal can show them.
  // Terminal: the terminal's palette numbers 0-15, so that its theme decides.
  enum class Colours { Pc, Terminal };
  // Where tones go: Auto is the sound card on this machine and the terminal's bell for the
  // refusal beep over ssh or where no card opens; Speaker the sound card; Bell the
  // terminal's bell for the refusal beep; Off nothing.
  enum class Sound { Auto, Speaker, Bell, Off };

  Colours colours = Colours::Pc;
  Sound sound = Sound::Auto;
  bool mouse = true;  // clicks on the board select and draw lines
};

}  // namespace stip
