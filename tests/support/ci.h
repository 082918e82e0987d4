// Tests that cannot do their real part here (a tool or device missing): outside CI they are
// skipped with the reason; in CI (CI set, other than "" , "0" or "false"), where every test
// must run, they fail with it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace stip::test {

// Whether the tests run in CI, by the CI variable that CI services set.
inline bool InCi() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view value = ci;
  return !value.empty() && value != "0" && value != "false";
}

}  // namespace stip::test

// Ends the test: skipped outside CI, failed in CI; `reason` says what is missing.
#define STIP_CANNOT_RUN(reason)                                      \
  do {                                                               \
    if (::stip::test::InCi()) {                                      \
      FAIL() << reason << " (CI runs every test: install it there)"; \
    } else {                                                         \
      GTEST_SKIP() << reason << " (in CI this fails)";               \
    }                                                                \
  } while (0)
