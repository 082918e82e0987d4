/*
 * Checks how command line and environment become Options, and the Dutch texts shown to the user.
 * Most tests walk a table of cases, each parsed afresh through Parse, which puts a map in place of
 * the real environment, so the outcome does not depend on the machine. Refusals are compared by
 * their full message, so a change of wording in the parser must be made here too.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace stip {
namespace {

using Action = Options::Action;
using Colours = TerminalSettings::Colours;
using Sound = TerminalSettings::Sound;
using Environment = std::map<std::string, std::string>;

// A name absent from the map gives a null pointer, as getenv does, while a name mapped to "" gives
// an empty string; the tests need both. The pointers lead into `env`, which may be a temporary
// that lives only until the call's full expression ends.
Options Parse(const std::vector<const char*>& args, const Environment& env = {}) {
  return ParseOptions(args, [&](const char* name) -> const char* {
    const auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
  });
}

TEST(Options, NoArgumentsPlayWithTheDefaults) {
  const Options o = Parse({});
  EXPECT_EQ(o.action, Action::Play);
  EXPECT_EQ(o.terminal.colours, Colours::Pc);
  EXPECT_EQ(o.terminal.sound, Sound::Auto);
  EXPECT_TRUE(o.terminal.mouse);
  // A lone "--" ends the options with nothing after it, so the game still starts.
  EXPECT_EQ(Parse({"--"}).action, Action::Play);
}

// One command line and environment with all the terminal settings they must give. The settings a
// case does not touch are stated as well, so an option that also changes another one is caught.
struct Accepted {
  std::vector<const char*> args;
  Environment env;
  Colours colours;
  Sound sound;
  bool mouse;
};

TEST(Options, SettingsFromTheCommandLineAndTheEnvironment) {
  // A value may follow "=" or stand as the next argument, and of a repeated option the last one
  // counts: "--colours=terminal" and then "--colours=pc" gives Pc.
  const Accepted cases[] = {
      {{"--colours=terminal"}, {}, Colours::Terminal, Sound::Auto, true},
      {{"--colours", "terminal"}, {}, Colours::Terminal, Sound::Auto, true},
      {{"--colours=terminal", "--colours=pc"}, {}, Colours::Pc, Sound::Auto, true},
      {{"--sound=speaker"}, {}, Colours::Pc, Sound::Speaker, true},
      {{"--sound", "bell"}, {}, Colours::Pc, Sound::Bell, true},
      {{"--sound=off", "--no-mouse", "--"}, {}, Colours::Pc, Sound::Off, false},
      {{}, {{"STIPPELVELD_COLOURS", "terminal"}}, Colours::Terminal, Sound::Auto, true},
      {{}, {{"STIPPELVELD_SOUND", "bell"}}, Colours::Pc, Sound::Bell, true},
      {{}, {{"STIPPELVELD_MOUSE", "off"}}, Colours::Pc, Sound::Auto, false},
      {{}, {{"STIPPELVELD_MOUSE", "on"}}, Colours::Pc, Sound::Auto, true},
      // An empty variable counts as unset.
      {{},
       {{"STIPPELVELD_SOUND", ""}, {"STIPPELVELD_COLOURS", ""}},
       Colours::Pc,
       Sound::Auto,
       true},
      // The command line wins over the environment, even over a bad value there.
      {{"--colours=pc", "--sound=speaker"},
       {{"STIPPELVELD_COLOURS", "terminal"}, {"STIPPELVELD_SOUND", "loud"}},
       Colours::Pc,
       Sound::Speaker,
       true},
      {{"--no-mouse"}, {{"STIPPELVELD_MOUSE", "on"}}, Colours::Pc, Sound::Auto, false},
  };
  for (const Accepted& c : cases) {
    std::string shown;
    // Joins the case's arguments and variables into one text, so that a failure names the case it
    // came from.
    for (const char* a : c.args) shown += std::string(a) + " ";
    for (const auto& [name, value] : c.env) shown += name + "=" + value + " ";
    const Options o = Parse(c.args, c.env);
    // A refused case ends the test here with the parser's own message, since its settings would
    // mean nothing; a wrong setting below lets the remaining cases run.
    ASSERT_EQ(o.action, Action::Play) << shown << o.error;
    EXPECT_EQ(o.terminal.colours, c.colours) << shown;
    EXPECT_EQ(o.terminal.sound, c.sound) << shown;
    EXPECT_EQ(o.terminal.mouse, c.mouse) << shown;
  }
}

TEST(Options, HelpAndVersionEndTheReading) {
  EXPECT_EQ(Parse({"--help"}).action, Action::Help);
  EXPECT_EQ(Parse({"--version"}).action, Action::Version);
  // Whichever of the two comes first decides: "--version" before "--help" gives Version, and the
  // valid option ahead of them does not stand in the way.
  EXPECT_EQ(Parse({"--no-mouse", "--version", "--help"}).action, Action::Version);
  // Arguments after them are not read, and a bad environment does not matter.
  EXPECT_EQ(Parse({"--help", "--wrong"}).action, Action::Help);
  EXPECT_EQ(Parse({"--version"}, {{"STIPPELVELD_SOUND", "loud"}}).action, Action::Version);
  // After "--" they are arguments, which the game does not take.
  EXPECT_EQ(Parse({"--", "--help"}).action, Action::Error);
}

// Input that must be refused, with the exact message, without the program name that UsageErrorText
// puts in front.
struct Refused {
  std::vector<const char*> args;
  Environment env;
  std::string error;
};

TEST(Options, EachBadFormIsNamed) {
  const Refused cases[] = {
      {{"--wrong"}, {}, "onbekende optie '--wrong'"},
      {{"--wrong=1"}, {}, "onbekende optie '--wrong=1'"},
      {{"-h"}, {}, "onbekende optie '-h'"},
      {{"--colour=pc"}, {}, "onbekende optie '--colour=pc'"},
      {{"--no-mouse", "--help=x"}, {}, "--help neemt geen waarde"},
      {{"--version=2"}, {}, "--version neemt geen waarde"},
      {{"--no-mouse=yes"}, {}, "--no-mouse neemt geen waarde"},
      {{"--colours"}, {}, "--colours vraagt een waarde: pc of terminal"},
      {{"--sound"}, {}, "--sound vraagt een waarde: auto, speaker, bell of off"},
      {{"--colours=blue"}, {}, "ongeldige waarde 'blue' voor --colours (pc of terminal)"},
      {{"--colours="}, {}, "ongeldige waarde '' voor --colours (pc of terminal)"},
      {{"--sound", "PC"}, {}, "ongeldige waarde 'PC' voor --sound (auto, speaker, bell of off)"},
      {{"spelen"}, {}, "onverwacht argument 'spelen'"},
      {{"-"}, {}, "onverwacht argument '-'"},
      {{""}, {}, "onverwacht argument ''"},
      {{"--", "--no-mouse"}, {}, "onverwacht argument '--no-mouse'"},
      // The first bad argument is the one named.
      {{"--wrong", "--help"}, {}, "onbekende optie '--wrong'"},
      {{"--colours=x", "--sound=y"}, {}, "ongeldige waarde 'x' voor --colours (pc of terminal)"},
      // Control characters are not passed on to the terminal.
      {{"--\x1b[2J"}, {}, "onbekende optie '--?[2J'"},
      {{"--x\xc2\x9b"
        "2J"},
       {},
       "onbekende optie '--x?2J'"},
      {{"--sound=\xc2\x9b"
        "2J\xff"},
       {},
       "ongeldige waarde '?2J?' voor --sound (auto, speaker, bell of off)"},
      {{"spel\xc3\xa9n\xc3"}, {}, "onverwacht argument 'spel\xc3\xa9n?'"},
      {{},
       {{"STIPPELVELD_COLOURS", "vga"}},
       "ongeldige waarde 'vga' in STIPPELVELD_COLOURS (pc of terminal)"},
      {{},
       {{"STIPPELVELD_SOUND", "loud"}},
       "ongeldige waarde 'loud' in STIPPELVELD_SOUND (auto, speaker, bell of off)"},
      {{}, {{"STIPPELVELD_MOUSE", "0"}}, "ongeldige waarde '0' in STIPPELVELD_MOUSE (on of off)"},
      {{},
       {{"STIPPELVELD_MOUSE", "of\x1b]2;x\a\xc2\x9b"}},
       "ongeldige waarde 'of?]2;x?"
       "?' in STIPPELVELD_MOUSE (on of off)"},
  };
  for (const Refused& c : cases) {
    const Options o = Parse(c.args, c.env);
    EXPECT_EQ(o.action, Action::Error) << c.error;
    EXPECT_EQ(o.error, c.error);
  }
}

TEST(Options, MasterLevelFromTheCommandLineOrTheEnvironment) {
  const struct {
    std::vector<const char*> args;
    Environment env;
    bool master;
  } cases[] = {
      {{}, {}, false},
      {{"--master"}, {}, true},
      {{}, {{"STIPPELVELD_MASTER", "on"}}, true},
      {{}, {{"STIPPELVELD_MASTER", "off"}}, false},
      {{}, {{"STIPPELVELD_MASTER", ""}}, false},
      // The command line first, even over a bad value in the environment.
      {{"--master"}, {{"STIPPELVELD_MASTER", "off"}}, true},
      {{"--master"}, {{"STIPPELVELD_MASTER", "ja"}}, true},
  };
  for (const auto& c : cases) {
    const Options o = Parse(c.args, c.env);
    ASSERT_EQ(o.action, Action::Play) << o.error;
    // Only the first argument labels a failure; cases set through the environment alone show no
    // label.
    EXPECT_EQ(o.master, c.master) << (c.args.empty() ? "" : c.args[0]);
  }
  // The option is a plain switch and refuses even "on", the value its variable does take.
  EXPECT_EQ(Parse({"--master=on"}).error, "--master neemt geen waarde");
  EXPECT_EQ(Parse({}, {{"STIPPELVELD_MASTER", "ja"}}).error,
            "ongeldige waarde 'ja' in STIPPELVELD_MASTER (on of off)");
  for (const char* named : {"--master", "STIPPELVELD_MASTER=on|off"}) {
    EXPECT_NE(HelpText().find(named), std::string::npos) << named;
  }
}

TEST(Options, TextsForTheUser) {
  EXPECT_EQ(UsageErrorText("onbekende optie '--wrong'"),
            "stippelveld: onbekende optie '--wrong'\n"
            "Gebruik: stippelveld [OPTIE]...\n"
            "Meer uitleg: stippelveld --help\n");
  // Only the first line is compared, up to the line break, so the lines after it can change
  // without touching this test.
  EXPECT_EQ(VersionText().substr(0, VersionText().find('\n')),
            std::string("stippelveld ") + STIPPELVELD_VERSION);
  const std::string help = HelpText();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // help begins with the usage line.
  EXPECT_EQ(help.rfind("Gebruik: stippelveld", 0), 0u);
  for (const char* named : {"--colours=pc|terminal", "--sound=auto|speaker|bell|off", "--no-mouse",
                            "--help", "--version", "STIPPELVELD_COLOURS", "STIPPELVELD_SOUND",
                            "STIPPELVELD_MOUSE=off", "ESCDELAY", "Ctrl-L", "man 6 stippelveld"}) {
    EXPECT_NE(help.find(named), std::string::npos) << named;
  }
  std::size_t start = 0;
  // Measures each line up to its line break, which is not counted: a break at index 80 of the
  // first line passes, one at 81 fails. The length is in bytes, so a letter stored in two bytes
  // counts twice.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace stip
