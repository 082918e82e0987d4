// A key as the game sees it: nothing, one character, or NUL followed by a scan code; or one
// of two values no PC keyboard gives: an unknown key (a key the device sends that has no PC
// form, which every screen refuses) and a click on a screen cell (which only the match takes).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace stip {

class Key {
 public:
  constexpr Key() = default;  // no key waiting

  // An ordinary key: one code page 437 character (Enter 13, Escape 27, Backspace 8, ...).
  static constexpr Key Char(std::uint8_t code) { return Key(kChar, code); }
  // An extended key: NUL followed by its scan code (Up 72, Down 80, ...).
  static constexpr Key Extended(std::uint8_t scan) { return Key(kExtended, scan); }
  // A key the device sent that no PC key stands for (Shift or Ctrl with an arrow, a
  // character outside code page 437, ...): not empty, accepted by no screen.
  static constexpr Key Unknown() { return Key(kUnknown, 0); }
  // A click of the pointer on a cell of the 80x25 screen (row 1-25, column 1-80), at
  // (x256, y256) 256ths of the cell from its top-left corner; a device that knows only the
  // cell clicks its centre. A finger's tap says how far such taps scatter around what they
  // aim at (one standard deviation, in 64ths of a cell's width); a pointer's click is exact
  // (0).
  static constexpr Key Click(ScreenPos cell, std::uint8_t x256 = 128, std::uint8_t y256 = 128,
                             std::uint8_t scatter64 = 0) {
    return Key(kClick, static_cast<std::uint8_t>(cell.row), static_cast<std::uint8_t>(cell.col),
               x256, y256, scatter64);
  }
  // Builds a key from its text form: "", one character, or NUL + scan code.
  // Any other text gives the empty key.
  static Key FromText(std::string_view text);

  constexpr bool empty() const { return kind_ == kNone; }
  constexpr bool extended() const { return kind_ == kExtended; }
  constexpr bool is_char() const { return kind_ == kChar; }
  constexpr bool is_unknown() const { return kind_ == kUnknown; }
  constexpr bool is_click() const { return kind_ == kClick; }
  // The character code of an ordinary key, or the scan code of an extended key.
  constexpr std::uint8_t code() const { return code_; }
  // The clicked cell of a click.
  constexpr ScreenPos cell() const { return {code_, col_}; }
  // The clicked point of a click.
  constexpr ScreenPoint point() const {
    return {col_ - 1 + x256_ / 256.0, code_ - 1 + y256_ / 256.0};
  }
  // How far a click's kind of taps scatter, in cell widths: 0 for an exact pointer.
  constexpr double scatter() const { return scatter64_ / 64.0; }
  // The text form: "", one character, or NUL + scan code. An unknown key and a click have
  // no PC form and give "" too; FromText never makes them.
  std::string Text() const;
  // A readable name for messages and test failures ("Enter", "Up", "'a'", ...).
  std::string Name() const;

  constexpr bool operator==(const Key&) const = default;

 private:
  enum Kind : std::uint8_t { kNone, kChar, kExtended, kUnknown, kClick };
  constexpr Key(Kind kind, std::uint8_t code, std::uint8_t col = 0, std::uint8_t x256 = 0,
                std::uint8_t y256 = 0, std::uint8_t scatter64 = 0)
      : kind_(kind), code_(code), col_(col), x256_(x256), y256_(y256), scatter64_(scatter64) {}
  Kind kind_ = kNone;
  std::uint8_t code_ = 0;  // character, scan code, or the row of a click
  std::uint8_t col_ = 0;   // the column of a click
  std::uint8_t x256_ = 0;  // where in its cell a click hit, in 256ths of the cell
  std::uint8_t y256_ = 0;
  std::uint8_t scatter64_ = 0;  // a finger's scatter, in 64ths of a cell's width
};

namespace keys {
inline constexpr Key None{};
inline constexpr Key Unknown = Key::Unknown();
inline constexpr Key Backspace = Key::Char(8);
inline constexpr Key Tab = Key::Char(9);
inline constexpr Key Enter = Key::Char(13);
inline constexpr Key Escape = Key::Char(27);
inline constexpr Key Up = Key::Extended(72);
inline constexpr Key Down = Key::Extended(80);
inline constexpr Key Left = Key::Extended(75);
inline constexpr Key Right = Key::Extended(77);
inline constexpr Key Home = Key::Extended(71);
inline constexpr Key End = Key::Extended(79);
inline constexpr Key Ins = Key::Extended(82);
inline constexpr Key Del = Key::Extended(83);
inline constexpr Key PgUp = Key::Extended(73);
inline constexpr Key PgDn = Key::Extended(81);
// F1 to F10 carry scan codes 59 to 68; F11 and F12 carry 133 and 134.
constexpr Key F(int n) {
  return Key::Extended(static_cast<std::uint8_t>(n <= 10 ? 58 + n : 122 + n));
}
}  // namespace keys

}  // namespace stip
