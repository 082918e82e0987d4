#include "console/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace stip {
namespace {

using Kind = TerminalGlyph::Kind;

TerminalGlyph Char(char32_t c) { return {Kind::kChar, static_cast<wchar_t>(c), ' '}; }
TerminalGlyph Line(char acs) { return {Kind::kLineDrawing, L' ', acs}; }
TerminalGlyph Plain(char c) { return {Kind::kPlain, L' ', c}; }

// What a Latin-1 locale shows: ASCII and the printable characters 0xA0-0xFF.
bool Latin1(char32_t c) { return c < 0x7F || (c >= 0xA0 && c <= 0xFF); }
bool AsciiOnly(char32_t c) { return c < 0x7F; }
bool Everything(char32_t) { return true; }

TEST(TerminalGlyphs, EachByteDrawnWithWhatTheLocaleShows) {
  struct Case {
    const char* locale;
    bool (*shown)(char32_t);
    int cp437;
    TerminalGlyph expected;
  };
  const Case cases[] = {
      {"Latin-1", Latin1, 'A', Plain('A')},     {"Latin-1", Latin1, 130, Char(0xE9)},  // é
      {"Latin-1", Latin1, 144, Char(0xC9)},                                            // É
      {"Latin-1", Latin1, 128, Char(0xC7)},                                            // Ç
      {"Latin-1", Latin1, 241, Char(0xB1)},                                            // ±
      {"Latin-1", Latin1, 250, Char(0xB7)},                                            // ·
      {"Latin-1", Latin1, 249, Line('~')},   // ∙ is not Latin-1: the set's bullet
      {"Latin-1", Latin1, 201, Line('l')},   // ╔ drawn single
      {"Latin-1", Latin1, 205, Line('q')},   // ═
      {"Latin-1", Latin1, 186, Line('x')},   // ║
      {"Latin-1", Latin1, 196, Line('q')},   // ─
      {"Latin-1", Latin1, 176, Plain(':')},  // ░
      {"Latin-1", Latin1, 178, Plain('#')},  // ▓
      {"Latin-1", Latin1, 255, Plain(' ')},  // no-break space drawn as a blank
      {"Latin-1", Latin1, 0, Plain(' ')},       {"Latin-1", Latin1, 1, Plain('?')},  // ☺
      {"ASCII", AsciiOnly, 130, Plain('e')},    {"ASCII", AsciiOnly, 144, Plain('E')},
      {"ASCII", AsciiOnly, 201, Line('l')},     {"ASCII", AsciiOnly, 241, Line('g')},
      {"ASCII", AsciiOnly, 176, Plain(':')},    {"UTF-8", Everything, 201, Char(0x2554)},
      {"UTF-8", Everything, 176, Char(0x2591)}, {"UTF-8", Everything, 130, Char(0xE9)},
      {"UTF-8", Everything, ' ', Plain(' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphFor(static_cast<std::uint8_t>(c.cp437), c.shown), c.expected)
        << c.locale << " " << c.cp437;
  }
}

TEST(TerminalGlyphs, TableHoldsEveryByte) {
  const auto table = GlyphTable(Latin1);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(table[b], GlyphFor(static_cast<std::uint8_t>(b), Latin1)) << b;
    // Nothing outside Latin-1 goes out as a character.
    if (table[b].kind == Kind::kChar) {
      EXPECT_TRUE(Latin1(table[b].wide)) << b;
    }
  }
}

}  // namespace
}  // namespace stip

namespace stip {
namespace {

TEST(TerminalGlyphs, Utf8OnlyWhereNoLocaleOfAnotherCodesetIsAskedFor) {
  struct Case {
    const char* loaded;
    const char* wanted;
    bool utf8;
  };
  const Case cases[] = {
      {"C", nullptr, true},                             // nothing set
      {"C", "C", true},                                 // LANG=C in a terminal of today
      {"POSIX", "POSIX", true},                         //
      {"C", "en_US.UTF-8", true},                       // a UTF-8 locale this system lacks (ssh)
      {"C", "nl_NL.utf8", true},                        //
      {"C", "de_DE.ISO-8859-1", false},                 // a Latin-1 terminal, locale missing here
      {"C", "de_DE", false},                            // no codeset named: its own, not UTF-8
      {"de_DE.ISO-8859-1", "de_DE.ISO-8859-1", false},  // the Latin-1 locale in effect
      {"C.UTF-8", "C.UTF-8", false},                    // in effect already: nothing to switch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loaded) + " / " + (c.wanted ? c.wanted : "(unset)"));
    EXPECT_EQ(DrawUtf8InsteadOf(c.loaded, c.wanted), c.utf8);
  }
}

}  // namespace
}  // namespace stip
