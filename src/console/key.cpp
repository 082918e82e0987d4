/*
 * Turns keys into their text form and back, and into readable names. Text and FromText undo each
 * other for characters and extended keys: one byte is a character, even NUL, while two bytes
 * starting with NUL are a scan code.
 */
#include "console/key.h"

namespace stip {

Key Key::FromText(std::string_view text) {
  if (text.size() == 1) return Char(static_cast<std::uint8_t>(text[0]));
  if (text.size() == 2 && text[0] == '\0') return Extended(static_cast<std::uint8_t>(text[1]));
  return {};
}

std::string Key::Text() const {
  switch (kind_) {
    case kNone:
    case kUnknown:
    case kClick:
      return {};
    case kChar:
      return std::string(1, static_cast<char>(code_));
    case kExtended:
      // The braces build a two-byte string; a plain C string would end at the NUL.
      return std::string{'\0', static_cast<char>(code_)};
  }
  return {};
}

std::string Key::Name() const {
  if (kind_ == kNone) return "none";
  if (kind_ == kUnknown) return "unknown key";
  if (kind_ == kClick) {
    return "click at row " + std::to_string(code_) + " column " + std::to_string(col_);
  }
  if (kind_ == kChar) {
    switch (code_) {
      case 8:
        return "Backspace";
      case 9:
        return "Tab";
      case 13:
        return "Enter";
      case 27:
        return "Escape";
      default:
        break;
    }
    // A lone byte above 127 is not valid UTF-8, so such codes print as numbers, like "char 130".
    if (code_ >= 32 && code_ < 127) return std::string("'") + static_cast<char>(code_) + "'";
    return "char " + std::to_string(code_);
  }
  switch (code_) {
    case 72:
      return "Up";
    case 80:
      return "Down";
    case 75:
      return "Left";
    case 77:
      return "Right";
    case 71:
      return "Home";
    case 79:
      return "End";
    case 82:
      return "Ins";
    case 83:
      return "Del";
    case 73:
      return "PgUp";
    case 81:
      return "PgDn";
    default:
      break;
  }
  // Scan code 68 gives F10; F11, which carries 133, comes out as "scan 133".
  if (code_ >= 59 && code_ <= 68) return "F" + std::to_string(code_ - 58);
  return "scan " + std::to_string(code_);
}

}  // namespace stip
