// The sequences of the terminal whose description curses (or setupterm) has loaded.
#pragma once
#include <string>

#include "console/terminal/terminal_output.h"

namespace stip {

// A string capability without its padding, or "" when the terminal lacks it.
std::string TerminalCapability(const char* name);

// Whether the description takes RGB colour numbers: the RGB extension as a flag, a number
// or a string, or as many colours as 24 bits hold.
bool TerminalHasDirectColour();

// The loaded terminal's sequences for TerminalWriter.
TerminalCodes TerminalCodesOfTerm();

}  // namespace stip
