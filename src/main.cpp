// Opens the terminal console, runs the program and returns its exit status.
#include <cstdio>
#include <cstring>
#include <exception>

#include "console/console.h"
#include "console/fault.h"
#include "console/terminal_backend.h"
#include "shell/shell.h"

namespace {

constexpr const char* kUsage = "Gebruik: stippelveld [--help | --version]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::printf("%sStippen en hokjes voor twee spelers op een tekstscherm van 80 x 25.\n",
                  kUsage);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("stippelveld %s\n", STIPPELVELD_VERSION);
      return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!stip::IsTerminal()) {
    std::fputs("stippelveld: invoer en uitvoer moeten een terminal zijn.\n", stderr);
    return 1;
  }
  stip::TerminalBackend backend;
  stip::Console console(backend);
  try {
    return stip::RunProgram(console);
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
