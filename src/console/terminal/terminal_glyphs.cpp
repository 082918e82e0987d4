#include "console/terminal/terminal_glyphs.h"

#include "console/cp437.h"
#include "console/terminal/terminal_style.h"

namespace stip {

TerminalGlyph GlyphFor(std::uint8_t b, const ShownByLocale& shown) {
  if (b >= 32 && b < 127) return {TerminalGlyph::kPlain, L' ', static_cast<char>(b)};
  const char32_t c = Cp437ToUnicode(b);
  if (b != 0 && b != 255 && shown(c)) {
    return {TerminalGlyph::kChar, static_cast<wchar_t>(c), ' '};
  }
  const FallbackGlyph stand_in = FallbackGlyphOf(b);
  return {stand_in.acs ? TerminalGlyph::kLineDrawing : TerminalGlyph::kPlain, L' ', stand_in.ch};
}

std::array<TerminalGlyph, 256> GlyphTable(const ShownByLocale& shown) {
  std::array<TerminalGlyph, 256> table;
  for (int b = 0; b < 256; ++b) table[b] = GlyphFor(static_cast<std::uint8_t>(b), shown);
  return table;
}

}  // namespace stip
