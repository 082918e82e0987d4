/*
 * Decodes mouse reports in the two encodings terminals send, SGR text fields and X10 bytes, and
 * compares the resulting MouseReport values. A further table settles which reports count as a
 * press of the first button.
 */
#include "console/terminal/mouse_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace stip {
namespace {

// The fields are button, column and row, counted from 1, while MouseReport holds the row first and
// counts from 0: "0;10;5" becomes row 4, column 9. The final tells a press, 'M', from a release,
// 'm'.
TEST(MouseReport, SgrFieldsReadWholeOrNotAtAll) {
  const struct {
    std::string fields;
    char final;
    std::optional<MouseReport> expected;
  } cases[] = {
      {"0;10;5", 'M', MouseReport{0, true, 4, 9}},
      {"0;10;5", 'm', MouseReport{0, false, 4, 9}},
      {"2;1;1", 'M', MouseReport{2, true, 0, 0}},
      {"64;3;4", 'M', MouseReport{64, true, 3, 2}},  // the wheel
      {"0;2147483647;1", 'M', MouseReport{0, true, 0, 2147483646}},
      {"0;2147483648;1", 'M', std::nullopt},  // one more does not fit an int
      {"0;4294967306;5", 'M', std::nullopt},  // 2^32 + 10 does not wrap to 10
      {"0;99999999999999999999999;5", 'M', std::nullopt},
      {"0;10", 'M', std::nullopt},
      {"0;10;5;1", 'M', std::nullopt},
      {";10;5", 'M', std::nullopt},
      {"0;;5", 'M', std::nullopt},
      {"0;10;5", '~', std::nullopt},
      {"0:1;10;5", 'M', std::nullopt},
      {"", 'M', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SgrMouseReport(c.fields, c.final), c.expected) << c.fields << c.final;
  }
}

TEST(MouseReport, X10BytesAndWhichCountAsPresses) {
  EXPECT_EQ(X10MouseReport(' ', '!', '!'), (MouseReport{0, true, 0, 0}));
  // X10 adds 32 to the button and 33 to a zero-based position: '#' is 35, so button 3, a release;
  // 0xFF gives column 222 and 0x3A row 25.
  EXPECT_EQ(X10MouseReport('#', 0xFF, 0x3A), (MouseReport{3, false, 25, 222}));
  EXPECT_EQ(X10MouseReport(32 + 64, '!', '!'), (MouseReport{64, true, 0, 0}));  // wheel up
  // The low two bits of 67 are 3, as in a release, but the wheel bit 64 makes it a press.
  EXPECT_EQ(X10MouseReport(32 + 67, '!', '!'),
            (MouseReport{67, true, 0, 0}));  // wheel, not a release
  const struct {
    MouseReport report;
    bool press;
  } cases[] = {
      {{0, true, 1, 1}, true},      {{0 | 4, true, 1, 1}, true},  // with Shift
      {{0 | 16, true, 1, 1}, true},                               // with Ctrl
      {{0, false, 1, 1}, false},    {{1, true, 1, 1}, false},     // the middle button
      {{3, false, 1, 1}, false},    {{32, true, 1, 1}, false},    // motion
      {{64, true, 1, 1}, false},    {{-1, true, 1, 1}, false},    // unknown content
  };
  for (const auto& c : cases) EXPECT_EQ(IsFirstButtonPress(c.report), c.press) << c.report.button;
}

}  // namespace
}  // namespace stip
