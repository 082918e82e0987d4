// The mouse reports of the xterm family: SGR (ESC [ < button ; column ; row M or m, numbers
// in decimal, cells from 1) and X10 (ESC [ M and three bytes, each value plus 32, cells
// from 1). The key reader frames them; these read their numbers.
#pragma once
#include <optional>
#include <string_view>

#include "console/terminal/key_translation.h"

namespace stip {

// The report of an SGR sequence: `fields` is what stands between ESC [ < and the final
// byte, `final` that byte (M a press or motion, m a release). Nothing unless it holds three
// whole numbers, each small enough for an int, and the final is M or m.
std::optional<MouseReport> SgrMouseReport(std::string_view fields, char final);

// The report of the three bytes behind ESC [ M, each 32 or more.
MouseReport X10MouseReport(unsigned char button, unsigned char col, unsigned char row);

// A press of the first button, with or without Shift, Alt or Ctrl, and no motion or wheel.
bool IsFirstButtonPress(const MouseReport& report);

}  // namespace stip
