// Command-line numbers for the bench tools.
#pragma once
#include <charconv>
#include <string_view>
#include <system_error>

namespace stip::bench {

// Reads the whole of `text` as a number into `out`; false (and `out` unspecified) when the
// text is empty, not a number, out of range for T, or has anything after the number.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace stip::bench
