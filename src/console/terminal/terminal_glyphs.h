// How each code page 437 character is drawn on the terminal, worked out from what the
// locale's character set can show, so that the choice can be tested as a table.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace stip {

struct TerminalGlyph {
  enum Kind {
    kChar,         // the character `wide`, through the locale's character set
    kLineDrawing,  // the terminal's line-drawing piece of acsc letter `ch`
    kPlain,        // the ASCII character `ch`
  };
  Kind kind = kPlain;
  wchar_t wide = L' ';
  char ch = ' ';
  bool operator==(const TerminalGlyph&) const = default;
};

// Whether the locale's character set has Unicode character `c` as one printable cell.
using ShownByLocale = std::function<bool(char32_t c)>;

// The glyph of code page 437 byte `b`: its own character where the locale shows it; else
// a line piece of the terminal's line-drawing set (double lines drawn single); else a plain
// stand-in (shades, accented letters without their accent, '?').
TerminalGlyph GlyphFor(std::uint8_t b, const ShownByLocale& shown);

// The glyphs of all 256 bytes.
std::array<TerminalGlyph, 256> GlyphTable(const ShownByLocale& shown);

// Whether to draw in UTF-8 although the locale in effect, `loaded` (its LC_CTYPE name), has
// another codeset. `wanted` is the locale the environment asks for (LC_ALL, LC_CTYPE or
// LANG, the first set; may be null). True only when no real locale is in effect (C or
// POSIX) and the environment names no other codeset: no locale set at all, C or POSIX, or
// a UTF-8 locale that this system lacks, as over ssh from another machine. A terminal set
// up for a codeset of its own (Latin-1, say) has that locale, and gets its characters only.
bool DrawUtf8InsteadOf(const char* loaded, const char* wanted);

}  // namespace stip
