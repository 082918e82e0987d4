// Opens the terminal console, runs the program and returns its exit status.
#include <cstdio>
#include <cstring>
#include <exception>

#include "console/console.h"
#include "console/fault.h"
#include "console/terminal/terminal_backend.h"
#include "shell/shell.h"

namespace {

constexpr const char* kUsage = "Gebruik: stippelveld [--help | --version]\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::printf(
          "%s\n"
          "Stippen en hokjes voor twee spelers, mens of computer, op een tekstscherm\n"
          "van 80 x 25. Zonder argumenten begint het spel.\n\n"
          "  hoofdmenu    1 spelen, 2 instrukties, 9 einde programma\n"
          "  spel         pijltjestoetsen en Enter; Escape terug naar het hoofdmenu\n"
          "  instrukties  PgDn en PgUp bladeren, Escape terug\n\n"
          "  --help       deze tekst\n"
          "  --version    de versie\n\n"
          "Zie ook: man 6 stippelveld\n",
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
