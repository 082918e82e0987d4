// Opens the terminal console, runs the program and returns its exit status.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <span>
#include <string>

#include "cli/options.h"
#include "console/console.h"
#include "console/fault.h"
#include "console/terminal/terminal_backend.h"
#include "shell/shell.h"

namespace {

// Prints the text on stdout; a text that cannot be written (a full disk, say) is
// reported on stderr with status 1, never passed off as success.
int PrintText(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const int error = errno;
  std::fprintf(stderr, "stippelveld: schrijven mislukt: %s\n",
               error != 0 ? std::strerror(error) : "onbekende fout");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const stip::Options options =
      stip::ParseOptions(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0),
                         [](const char* name) -> const char* { return std::getenv(name); });
  switch (options.action) {
    case stip::Options::Action::Help:
      return PrintText(stip::HelpText());
    case stip::Options::Action::Version:
      return PrintText(stip::VersionText());
    case stip::Options::Action::Error:
      std::fputs(stip::UsageErrorText(options.error).c_str(), stderr);
      return stip::kUsageExitStatus;
    case stip::Options::Action::Play:
      break;
  }
  if (!stip::IsTerminal()) {
    std::fputs("stippelveld: invoer en uitvoer moeten een terminal zijn.\n", stderr);
    return 1;
  }
  stip::TerminalBackend backend(options.terminal);
  stip::Console console(backend);
  stip::ProgramSettings settings;
  if (options.master) settings.offer_master = [] { return true; };
  try {
    return stip::RunProgram(console, settings);
  } catch (const stip::ProgramEnd& end) {
    return end.status;
  } catch (const std::exception& e) {
    backend.Restore();
    std::fprintf(stderr, "stippelveld: %s\n", e.what());
    return 1;
  } catch (...) {
    backend.Restore();
    std::fputs("stippelveld: onverwachte fout\n", stderr);
    return 1;
  }
}
