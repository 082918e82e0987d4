// The PC's sixteen colours and how a terminal is told to show them: as palette numbers that
// the terminal's theme decides, as the fixed 256-colour indices nearest the PC's own RGB, or
// as that exact RGB on a direct-colour terminal. Pure functions, tested as tables.
#pragma once
#include <cstdint>

namespace stip {

// The PC's RGB of colour 0-15 as 0xRRGGBB (0 black 000000, 6 brown AA5500, 7 light grey
// AAAAAA, 15 bright white FFFFFF, ...).
std::uint32_t PcRgb(int pc);

// The RGB of xterm 256-colour index 16-255: a 6x6x6 cube from 16, a grey ramp from 232.
std::uint32_t Xterm256Rgb(int index);

// The index 16-255 whose RGB lies nearest `rgb` (squared distance over red, green, blue);
// indices 0-15 are left out, since every theme changes them.
int Nearest256(std::uint32_t rgb);

// How the PC colours go out to a terminal.
enum class ColourMode {
  kNone,       // no colours: attributes only
  kPalette8,   // palette numbers 0-7, bright foregrounds as bold
  kPalette16,  // palette numbers 0-15
  kFixed256,   // 256-colour indices 16-255 nearest the PC's RGB
  kDirect,     // the PC's RGB itself, as 0xRRGGBB colour numbers
};

// The mode for a terminal with `colours` colours (0: none) whose description says whether
// it takes direct RGB colour numbers; `keep_palette` is the user's wish to see the terminal's
// own palette. A direct-colour description reaches only palette numbers 0-7, so with
// `keep_palette` such a terminal shows 8 colours and bold.
ColourMode ChooseColourMode(int colours, bool direct, bool keep_palette);

// The colour number that the terminal's set-foreground and set-background sequences take
// for PC colour 0-15 in a palette-free mode (kFixed256 or kDirect).
int FixedColourOfPc(int pc, ColourMode mode);

}  // namespace stip
