#include "console/terminal/mouse_report.h"

#include <climits>

namespace stip {
namespace {

constexpr int kModifiers = 4 | 8 | 16;  // Shift, Alt, Ctrl

// The whole number at the front of `text`, taken off it; nothing for no digits or one too
// large for an int (it never wraps).
std::optional<int> TakeNumber(std::string_view& text) {
  long long value = 0;
  std::size_t n = 0;
  for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n) {
    value = value * 10 + (text[n] - '0');
    if (value > INT_MAX) return std::nullopt;
  }
  if (n == 0) return std::nullopt;
  text.remove_prefix(n);
  return static_cast<int>(value);
}

}  // namespace

std::optional<MouseReport> SgrMouseReport(std::string_view fields, char final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  int numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (fields.empty() || fields[0] != ';') return std::nullopt;
      fields.remove_prefix(1);
    }
    const std::optional<int> number = TakeNumber(fields);
    if (!number) return std::nullopt;
    numbers[i] = *number;
  }
  if (!fields.empty()) return std::nullopt;
  return MouseReport{numbers[0], final == 'M', numbers[2] - 1, numbers[1] - 1};
}

MouseReport X10MouseReport(unsigned char button, unsigned char col, unsigned char row) {
  const int field = button - 32;
  // The X10 form says which button went up only as "released" (3).
  const bool release = (field & 3) == 3 && (field & 64) == 0;
  return MouseReport{field, !release, row - 33, col - 33};
}

bool IsFirstButtonPress(const MouseReport& report) {
  return report.button >= 0 && (report.button & ~kModifiers) == 0 && report.press;
}

}  // namespace stip
