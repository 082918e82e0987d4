/*
 * Turns the arguments and environment into one Options value, and builds the texts for help,
 * version and errors without printing them. Parser walks the arguments from left to right and
 * stops as soon as options_.action is no longer Play, so that field is both result and stop
 * signal. Settings with a value go through a Choice table and Lookup, from either source. The
 * environment is read last, and only for settings whose flag says the command line left them open.
 */
#include "cli/options.h"

#include <array>
#include <optional>
#include <utility>

#include "console/safe_text.h"

namespace stip {
namespace {

constexpr std::string_view kUsageLine = "Gebruik: stippelveld [OPTIE]...\n";

// One choice of a setting with a value: its name on the command line and in the environment,
// and the words it takes.
template <typename T, std::size_t N>
struct Choice {
  std::string_view option;  // "--colours"
  // A C string, unlike its neighbours, because EnvironmentLookup takes a const char*.
  const char* variable;     // "STIPPELVELD_COLOURS"
  std::array<std::pair<std::string_view, T>, N> words;
  // Written by hand, not built from `words`, so a new word has to be added in both.
  std::string_view listed;  // "pc of terminal", for messages
};

// The count must equal the number of pairs: a larger one compiles, but leaves spare entries with
// an empty name, which "--colours=" would then match.
constexpr Choice<TerminalSettings::Colours, 2> kColours{
    "--colours",
    "STIPPELVELD_COLOURS",
    {{{"pc", TerminalSettings::Colours::Pc}, {"terminal", TerminalSettings::Colours::Terminal}}},
    "pc of terminal"};

constexpr Choice<TerminalSettings::Sound, 4> kSound{"--sound",
                                                    "STIPPELVELD_SOUND",
                                                    {{{"auto", TerminalSettings::Sound::Auto},
                                                      {"speaker", TerminalSettings::Sound::Speaker},
                                                      {"bell", TerminalSettings::Sound::Bell},
                                                      {"off", TerminalSettings::Sound::Off}}},
                                                    "auto, speaker, bell of off"};

// The option is a bare flag that can only switch the mouse off; the words serve the variable
// alone, where "off" does what --no-mouse does.
constexpr Choice<bool, 2> kMouse{
    "--no-mouse", "STIPPELVELD_MOUSE", {{{"on", true}, {"off", false}}}, "on of off"};

constexpr Choice<bool, 2> kMaster{
    "--master", "STIPPELVELD_MASTER", {{{"on", true}, {"off", false}}}, "on of off"};

// Matches whole words, case included: "Bell" is not "bell". No match gives nullopt instead of a
// default, so that the callers can report the bad word.
template <typename T, std::size_t N>
std::optional<T> Lookup(const Choice<T, N>& choice, std::string_view word) {
  for (const auto& [name, value] : choice.words) {
    if (name == word) return value;
  }
  return std::nullopt;
}

// The argument in quotes, as it may safely be shown on a terminal.
std::string Shown(std::string_view text) { return "'" + SafeToShow(text) + "'"; }

// Good for one Run, which moves options_ out. It keeps views of the arguments, so their strings
// must outlive it.
class Parser {
 public:
  explicit Parser(std::span<const char* const> args) : args_(args) {}

  Options Run(const EnvironmentLookup& environment) {
    bool options_ended = false;
    // No step in the loop header: the body advances next_, and Valued does so once more when it
    // takes a separate value.
    for (next_ = 0; next_ < args_.size() && !done();) {
      const std::string_view arg = args_[next_++];
      // The empty test must precede arg[0]. A lone "-" counts as an argument, not as an option.
      if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
        Fail("onverwacht argument " + Shown(arg));
      } else if (arg == "--") {
        // From here even "--help" is an unexpected argument.
        options_ended = true;
      } else {
        Option(arg);
      }
    }
    // Help, version and errors leave before the environment is read, so a bad variable can't block
    // --help.
    if (done()) return std::move(options_);
    FromEnvironment(kColours, colours_, options_.terminal.colours, environment);
    FromEnvironment(kSound, sound_, options_.terminal.sound, environment);
    FromEnvironment(kMouse, mouse_, options_.terminal.mouse, environment);
    FromEnvironment(kMaster, master_, options_.master, environment);
    return std::move(options_);
  }

 private:
  bool done() const { return options_.action != Options::Action::Play; }

  void Fail(std::string message) {
    options_.action = Options::Action::Error;
    options_.error = std::move(message);
  }

  void Option(std::string_view arg) {
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    std::optional<std::string_view> value;
    // "--sound=bell" splits at 7 into "--sound" and "bell". "--sound=" gives an empty value, which
    // differs from none: Valued then takes no further argument and rejects it.
    if (equals != std::string_view::npos) value = arg.substr(equals + 1);

    if (name == "--help" || name == "--version" || name == kMouse.option ||
        name == kMaster.option) {
      // Even an empty value, as in "--help=", is refused.
      if (value) return Fail(std::string(name) + " neemt geen waarde");
      if (name == "--help") options_.action = Options::Action::Help;
      if (name == "--version") options_.action = Options::Action::Version;
      if (name == kMouse.option) {
        options_.terminal.mouse = false;
        // Marks the setting as given, so that STIPPELVELD_MOUSE=on can't undo it.
        mouse_ = true;
      }
      if (name == kMaster.option) {
        options_.master = true;
        master_ = true;
      }
    } else if (name == kColours.option) {
      Valued(kColours, value, colours_, options_.terminal.colours);
    } else if (name == kSound.option) {
      Valued(kSound, value, sound_, options_.terminal.sound);
    } else {
      Fail("onbekende optie " + Shown(arg));
    }
  }

  // "--name=value" or "--name value".
  template <typename T, std::size_t N>
  void Valued(const Choice<T, N>& choice, std::optional<std::string_view> value, bool& given,
              T& setting) {
    // Takes the next argument whatever it looks like: "--sound --help" fails with "--help" as a
    // bad value and shows no help.
    if (!value && next_ < args_.size()) value = args_[next_++];
    if (!value) {
      return Fail(std::string(choice.option) + " vraagt een waarde: " + std::string(choice.listed));
    }
    const std::optional<T> chosen = Lookup(choice, *value);
    if (!chosen) {
      return Fail("ongeldige waarde " + Shown(*value) + " voor " + std::string(choice.option) +
                  " (" + std::string(choice.listed) + ")");
    }
    // Reached only with a valid word, and a repeated option overwrites: "--sound=bell --sound=off"
    // ends as off.
    setting = *chosen;
    given = true;
  }

  template <typename T, std::size_t N>
  void FromEnvironment(const Choice<T, N>& choice, bool given, T& setting,
                       const EnvironmentLookup& environment) {
    // The done() test keeps the first bad variable's message, as Run calls this for all four
    // settings regardless. Calling an empty std::function would throw.
    if (given || done() || !environment) return;
    const char* value = environment(choice.variable);
    // Null must be ruled out before the value is read. An empty variable counts as not set,
    // whereas an empty value on the command line is an error.
    if (value == nullptr || *value == '\0') return;
    const std::optional<T> chosen = Lookup(choice, value);
    if (!chosen) {
      return Fail("ongeldige waarde " + Shown(value) + " in " + choice.variable + " (" +
                  std::string(choice.listed) + ")");
    }
    setting = *chosen;
  }

  std::span<const char* const> args_;
  // Index of the first argument not yet read, shared by Run and Valued.
  std::size_t next_ = 0;
  Options options_;
  bool colours_ = false;  // given on the command line
  bool sound_ = false;
  bool mouse_ = false;
  bool master_ = false;
};

}  // namespace

Options ParseOptions(std::span<const char* const> args, const EnvironmentLookup& environment) {
  return Parser(args).Run(environment);
}

// The options, words and defaults are spelled out here apart from the Choice tables, so a change
// there needs one here too.
std::string HelpText() {
  std::string text(kUsageLine);
  text.append(
      "Stippen en hokjes voor twee spelers, mens of computer, op een tekstscherm\n"
      "van 80 x 25. Zonder argumenten begint het spel.\n"
      "\n"
      "  hoofdmenu    1 spelen, 2 instrukties, 9 einde programma\n"
      "  spel         pijltjestoetsen en Enter; Escape terug naar het hoofdmenu;\n"
      "               met de muis: klik een lijn aan, klik nog eens om hem te trekken\n"
      "  instrukties  PgDn en PgUp bladeren, Escape terug\n"
      "  overal       Ctrl-L tekent het scherm opnieuw\n"
      "\n"
      "  --colours=pc|terminal          pc: de kleuren van de PC (standaard);\n"
      "                                 terminal: het palet van de terminal\n"
      "  --sound=auto|speaker|bell|off  waar de tonen klinken (standaard auto)\n"
      "  --no-mouse                     de muis niet gebruiken\n"
      "  --master                       ook het niveau Meester aanbieden (3 in de\n"
      "                                 niveaukeuze): een sterke tegenstander\n"
      "  --help                         deze tekst\n"
      "  --version                      de versie\n"
      "\n"
      "Omgeving (een optie gaat voor):\n"
      "  STIPPELVELD_COLOURS=pc|terminal\n"
      "  STIPPELVELD_SOUND=auto|speaker|bell|off\n"
      "  STIPPELVELD_MOUSE=off\n"
      "  STIPPELVELD_MASTER=on|off\n"
      "  ESCDELAY=ms   hoe lang na Escape op de rest van een toets gewacht wordt\n"
      "                (standaard 100 ms; langer voor een trage verbinding)\n"
      "\n"
      "Zie ook: man 6 stippelveld\n");
  return text;
}

std::string VersionText() {
  // STIPPELVELD_VERSION must be a macro for a string literal, since the compiler joins it to its
  // neighbours.
  return "stippelveld " STIPPELVELD_VERSION
         "\n"
         "(c) 2026 de makers van STIPPELVELD, onder de MIT-licentie.\n";
}

// Adds `error` as it stands; ParseOptions has already passed quoted user text through SafeToShow.
std::string UsageErrorText(std::string_view error) {
  return "stippelveld: " + std::string(error) + "\n" + std::string(kUsageLine) +
         "Meer uitleg: stippelveld --help\n";
}

}  // namespace stip
