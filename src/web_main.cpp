// The game in a web page: the same program on the page's console. A page cannot close
// itself, so choice 9 ends on a short closing screen from which any key starts a new run.
#include <emscripten.h>

#include <functional>
#include <string>

#include "console/browser/browser_backend.h"
#include "console/console.h"
#include "console/cp437.h"
#include "computer/computer.h"
#include "console/key_wait.h"
#include "shell/shell.h"
#include "web_think.h"

// Whether the page's master switch is on.
EM_JS(int, stip_page_master_offered, (), { return stippelveldPage.masterOffered() ? 1 : 0; });

namespace {

void WriteCentred(stip::Console& console, int row, const std::string& cp437) {
  console.MoveCursor(row, 1 + (stip::kScreenCols - static_cast<int>(cp437.size())) / 2);
  console.WriteText(cp437);
}

// The screen after the program has ended; returns on the next key.
void ShowClosingScreen(stip::Console& console, int status) {
  using stip::literals::operator""_cp;
  console.SetColour(7, 0);
  console.ClearScreen();
  console.SetColour(15, 0);
  WriteCentred(console, 11, "Tot ziens!"_cp);
  console.SetColour(7, 0);
  if (status != 0) {
    WriteCentred(console, 13,
                 "Het programma is gestopt (status "_cp + std::to_string(status) + ")."_cp);
  }
  WriteCentred(console, 15, "Druk op een toets of tik op het scherm om opnieuw te beginnen."_cp);
  console.Say("Tot ziens! Druk op een toets of tik op het scherm om opnieuw te beginnen."_cp);
  stip::DiscardTypedKeys(console);
  console.WaitKey();
}

}  // namespace

int main() {
  stip::BrowserBackend backend;
  for (;;) {
    stip::Console console(backend);
    stip::ProgramSettings settings;
    settings.offer_master = [] { return stip_page_master_offered() != 0; };
    // The master's search on the page, where it has no worker: kept for a match as well.
    stip::ComputerPlayer here;
    settings.master_search = [&here](const stip::BoardGrid& board, double number,
                                     const std::function<void()>& blink, bool new_match) {
      return stip::web::ThinkInWorker(board, number, blink, new_match, here);
    };
    const int status = stip::RunProgram(console, settings);
    ShowClosingScreen(console, status);
  }
}
