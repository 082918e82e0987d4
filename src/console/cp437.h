// Code page 437: the one place where the game's texts meet Unicode.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stip {

// Unicode code point of the glyph that code page 437 shows for byte b.
char32_t Cp437ToUnicode(std::uint8_t b);

// Code page 437 byte for a Unicode code point, or nothing when the code page lacks it.
// Only printable characters map (32-126 and the glyphs of 127-255).
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// Converts UTF-8 text to code page 437, one byte per character. Characters that the
// code page lacks become '?'; invalid UTF-8 bytes are taken as '?' too.
std::string Utf8ToCp437(std::string_view utf8);

// Converts code page 437 bytes to UTF-8 (for tests, tools and the terminal).
std::string Cp437ToUtf8(std::string_view cp437);

// `s` written `n` times in a row (nothing for n <= 0).
std::string Repeat(std::string_view s, int n);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

inline namespace literals {
// "é"_cp: a UTF-8 literal in the source, code page 437 bytes at run time.
inline std::string operator""_cp(const char* s, std::size_t n) { return Utf8ToCp437({s, n}); }
}  // namespace literals

}  // namespace stip
