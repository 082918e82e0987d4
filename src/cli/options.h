// The command line and the environment, read into what the program is to do and how the
// terminal console is set up. Pure: the environment comes in as a lookup, nothing is printed.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/terminal/terminal_settings.h"

namespace stip {

// Exit status for a command line or environment the program cannot use.
inline constexpr int kUsageExitStatus = 2;

struct Options {
  enum class Action { Play, Help, Version, Error };
  Action action = Action::Play;
  // With Action::Error: what was wrong, one line without the program's name or a newline.
  std::string error;
  // With Action::Play: the user's choices, the command line's over the environment's.
  TerminalSettings terminal;
  bool master = false;  // the level choice offers the master level
};

// The value of an environment variable, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Reads the arguments after the program's name, in order: --help or --version ends the reading
// with that action, the first bad argument with Action::Error. "--" ends the options; the
// game takes no other arguments. A setting not given on the command line comes from
// STIPPELVELD_COLOURS, STIPPELVELD_SOUND, STIPPELVELD_MOUSE or STIPPELVELD_MASTER when that is
// set and not empty; a bad value there is an error too.
Options ParseOptions(std::span<const char* const> args, const EnvironmentLookup& environment);

// What --help prints: the usage line, the keys, every option and variable.
std::string HelpText();
// What --version prints; its version is the one on the title screen.
std::string VersionText();
// What goes to stderr for Action::Error: the message, the usage line and a hint to --help.
std::string UsageErrorText(std::string_view error);

}  // namespace stip
