#include "console/terminal/terminal_glyphs.h"

#include <cctype>
#include <string>
#include <string_view>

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

namespace {

bool IsPlainLocale(std::string_view name) { return name.empty() || name == "C" || name == "POSIX"; }

bool NamesUtf8(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

bool DrawUtf8InsteadOf(const char* loaded, const char* wanted) {
  if (!IsPlainLocale(loaded != nullptr ? loaded : "")) return false;
  const std::string_view asked = wanted != nullptr ? wanted : "";
  // With "C" loaded, a wanted "nl_NL.UTF-8" gives true and "nl_NL.ISO-8859-1" false.
  return IsPlainLocale(asked) || NamesUtf8(asked);
}

}  // namespace stip
