// Command-line numbers for the bench tools.
#pragma once
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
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

// The same for a decimal fraction such as 0.1 (the standard library of the web build has no
// from_chars for doubles); a finite number only.
inline bool ParseNumber(std::string_view text, double& out) {
  if (text.empty() || text.size() > 64 || text.find_first_not_of("0123456789.eE+-") != text.npos)
    return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  out = std::strtod(copy.c_str(), &end);
  return errno == 0 && end == copy.c_str() + copy.size() && std::isfinite(out);
}

}  // namespace stip::bench
