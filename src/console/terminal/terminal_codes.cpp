#include "console/terminal/terminal_codes.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

#include "console/terminal/terminal_style.h"

namespace stip {
namespace {

std::string Expanded(const char* text) {
  return text != nullptr ? WithoutPadding(text) : std::string();
}

// A capability of one parameter as a function of it, or none when the terminal lacks it.
std::function<std::string(int)> Parameterised(const char* name) {
  std::string format = TerminalCapability(name);
  if (format.empty()) return {};
  return [format](int n) { return Expanded(tiparm(format.c_str(), n)); };
}

}  // namespace

std::string TerminalCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

bool TerminalHasDirectColour() {
  if (tigetflag("RGB") == 1 || tigetnum("RGB") > 0 || !TerminalCapability("RGB").empty()) {
    return true;
  }
  return tigetnum("colors") >= 0x1000000;
}

TerminalCodes TerminalCodesOfTerm() {
  TerminalCodes codes;
  if (std::string cup = TerminalCapability("cup"); !cup.empty()) {
    codes.move = [cup](int row, int col) { return Expanded(tiparm(cup.c_str(), row, col)); };
  }
  codes.left = Parameterised("cub");
  codes.right = Parameterised("cuf");
  codes.left1 = TerminalCapability("cub1");
  codes.fg = Parameterised("setaf");
  codes.bg = Parameterised("setab");
  if (!codes.fg) {
    // The older sequences number the eight colours in the PC's order.
    if (auto setf = Parameterised("setf")) {
      codes.fg = [setf](int c) { return setf(CursesColourOfPc(c & 7) | (c & 8)); };
    }
    if (auto setb = Parameterised("setb")) {
      codes.bg = [setb](int c) { return setb(CursesColourOfPc(c & 7)); };
    }
  }
  codes.reset = TerminalCapability("sgr0");
  codes.bold = TerminalCapability("bold");
  codes.blink = TerminalCapability("blink");
  codes.reverse = TerminalCapability("rev");
  codes.acs_on = TerminalCapability("smacs");
  codes.acs_off = TerminalCapability("rmacs");
  codes.clear = TerminalCapability("clear");
  codes.show_cursor = TerminalCapability("cnorm");
  codes.hide_cursor = TerminalCapability("civis");
  codes.late_wrap = tigetflag("xenl") == 1 || tigetflag("am") != 1;
  // Inside tmux or screen (TMUX or STY set) the terminal is the multiplexer, whatever TERM
  // says (TERM=xterm-256color is often left set there): its own descriptions promise no
  // repeat, no erase of characters and no erase in the background, and tmux 3.3 ignores
  // the repeat. Those are taken only outside one.
  if (std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr) return codes;
  // rep writes a character and repeats it; taken only where it writes the character first
  // (so that any glyph's own bytes can stand in for it) and repeats it after.
  if (std::string rep = TerminalCapability("rep"); !rep.empty()) {
    const std::string sample = Expanded(tiparm(rep.c_str(), 'x', 3));
    if (sample.size() > 1 && sample[0] == 'x' && sample.find('x', 1) == std::string::npos) {
      codes.repeat = [rep](int n) { return Expanded(tiparm(rep.c_str(), 'x', n + 1)).substr(1); };
    }
  }
  codes.erase = Parameterised("ech");
  codes.erase_in_background = tigetflag("bce") == 1;
  return codes;
}

}  // namespace stip
