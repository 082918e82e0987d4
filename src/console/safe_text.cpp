#include "console/safe_text.h"

namespace stip {
namespace {

// The length of the valid UTF-8 character that starts `text`, or 0 when its first byte
// starts none (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t Utf8Length(std::string_view text, char32_t& cp) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t len = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, min = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, min = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string SafeToShow(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
      shown += lead < 0x20 || lead == 0x7F ? '?' : text[0];
      text.remove_prefix(1);
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = Utf8Length(text, cp);
    if (len == 0 || cp <= 0x9F) {
      shown += '?';
      text.remove_prefix(len == 0 ? 1 : len);
      continue;
    }
    shown += text.substr(0, len);
    text.remove_prefix(len);
  }
  return shown;
}

}  // namespace stip
