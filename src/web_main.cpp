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
// The match in progress, kept in the browser's storage (a snapshot is plain ASCII), so that a
// reload or a tab the phone discarded takes it up again.
EM_JS(void, stip_page_keep_match, (const char* text), {
  stippelveldPage.keepMatch(UTF8ToString(text));
});
EM_JS(int, stip_page_kept_match_size, (), {
  return lengthBytesUTF8(stippelveldPage.keptMatch()) + 1;
});
EM_JS(void, stip_page_kept_match, (char* out, int size), {
  stringToUTF8(stippelveldPage.keptMatch(), out, size);
});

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
    settings.keep_match = [](const std::string& text) { stip_page_keep_match(text.c_str()); };
    settings.kept_match = [] {
      std::string text(static_cast<std::size_t>(stip_page_kept_match_size()), '\0');
      stip_page_kept_match(text.data(), static_cast<int>(text.size()));
      text.resize(text.find('\0'));
      return text;
    };
    const int status = stip::RunProgram(console, settings);
    ShowClosingScreen(console, status);
  }
}
