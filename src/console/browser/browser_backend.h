// The console in a web page: the screen handed to the page's canvas, keys from the page's
// queue, waits that yield to the browser (Asyncify), tones to Web Audio. Builds only with
// Emscripten; the page's side is web/page.js.
#pragma once
#include <optional>

#include "console/backend.h"

namespace stip {

class BrowserBackend : public Backend {
 public:
  void Open() override;
  // Hands the cells and the cursor to the page, which redraws what changed.
  void Present(const Screen& screen, const CursorState& cursor) override;
  // The next key from the page's queue, never waiting: a click or tap on the screen comes
  // as Key::Click while the game asks for them, a key without a PC form as Key::Unknown.
  std::optional<Key> ReadKey() override;
  // Yields to the browser until the page queues input or `seconds` have passed; without a
  // deadline the page sleeps until the next key, click or tap.
  void WaitForKey(double seconds) override;
  // Yields to the browser for `seconds`.
  void Sleep(double seconds) override;
  double MonotonicSeconds() override;
  double SecondsSinceMidnight() override;
  // Hands the tone to the page's Web Audio queue.
  void QueueTone(double hz, double ticks) override;
  bool HasColour() const override { return true; }
  // Tells the page whether clicks and taps on the screen go to the game.
  void SetPointerWanted(bool wanted) override;
  // Hands the sentence to the page's live region, which screen readers read out.
  void Say(std::string_view cp437) override;
  // The page's live region listens.
  bool HasListener() const override { return true; }
  // True while the browser asks for reduced motion.
  bool SteadyScreen() const override;
};

}  // namespace stip
