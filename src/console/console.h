// The console: the one door through which the game reaches screen, keys, sound and time.
// Every write lands in an 80x25 buffer of code page 437 cells; a backend shows it.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/clock.h"
#include "console/fault.h"
#include "console/key.h"
#include "console/screen.h"

namespace stip {

class Console {
 public:
  using Where = SourceLine;
  // Receives a fault raised by an operation; the operation is then skipped.
  using FaultTrap = std::function<void(const Fault&)>;

  explicit Console(Backend& backend);

  // Opens the device: 80x25 text, F1-F10 reaching PollKey as NUL + scan code.
  void OpenConsole();

  // Installs the handler of faults that console operations raise. Without one, a fault is
  // thrown as a Fault exception.
  void SetFaultTrap(FaultTrap trap) { trap_ = std::move(trap); }
  // Raises a fault: hands it to the trap (and returns) or throws it.
  void Raise(const Fault& fault);

  // All 25 rows blank in the current colours; cursor to row 1, column 1.
  void ClearScreen();
  // fg 0-15, fg + 16 blinks; bg 0-7. Other values raise fault 5.
  void SetColour(int fg, int bg, Where where = Where::current()) {
    if (Check(fg >= 0 && fg <= 31 && bg >= 0 && bg <= 7, where)) attr_ = MakeAttr(fg, bg);
  }
  // row 1-25, col 1-80; hides the text cursor. Other values raise fault 5.
  void MoveCursor(int row, int col, Where where = Where::current()) {
    if (!Check(row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols, where)) return;
    cursor_ = {row, col};
    if (cursor_visible_) dirty_ = true;
    cursor_visible_ = false;
  }
  // Shows the text cursor at its place until the next MoveCursor.
  void ShowCursor();
  ScreenPos CursorPosition() const { return cursor_; }
  // Writes code page 437 text from the cursor, which ends just behind it. Text beyond
  // column 80 is dropped: nothing wraps or scrolls.
  void WriteText(std::string_view cp437);
  // A blank (or a minus sign), the digits and one blank.
  void WriteNumber(long n);
  // Cursor to column 1 of the next row; on row 25 raises fault 5.
  void NewLine(Where where = Where::current());
  // The character shown at row 1-25, col 1-80.
  int ReadScreenChar(int row, int col, Where where = Where::current());
  // A byte of the monochrome display memory. On a display without colours that memory
  // holds the screen (character, attribute, ...); elsewhere it reads as no screen's.
  int PeekMonochromeMemory(int offset, Where where = Where::current());

  // The next waiting key or the empty key; never keeps a waiting key back. A loop that
  // polls an idle keyboard (two empty polls with nothing drawn between them) sleeps until
  // a key comes or the clock ticks, so that idling costs next to nothing.
  Key PollKey();
  // Throws away every key typed so far, before the screen drawn since it was last shown
  // appears: a key typed once that screen shows is kept for the wait that follows.
  void DiscardTypedKeys();
  // Tells the console that, keys aside, nothing the caller shows changes before
  // ClockSeconds reads more than `clock_seconds`: the next PollKey, when it idles, sleeps
  // until that tick (at most a second) instead of the next one. Holds for one PollKey.
  void IdleUntil(double clock_seconds) { idle_until_ = clock_seconds; }
  // Waits for the next key, however long that takes, and returns it; shows the screen
  // first. For screens on which nothing moves while they wait.
  Key WaitKey();
  // Queues a tone (hz >= 37, ticks of 1/18.2065 s, kept to 1/32 tick) and returns at once.
  void PlayTone(double hz, double ticks, Where where = Where::current());
  // Asks for clicks (Key::Click from PollKey and WaitKey) while `wanted`, where the device
  // has a pointer; off again with false. Off until asked.
  void SetPointerWanted(bool wanted) { backend_.SetPointerWanted(wanted); }
  // Hands a sentence in code page 437 to the device's screen reader, where it has one: what
  // the screen now says or shows, in words. Draws nothing.
  void Say(std::string_view cp437) { backend_.Say(cp437); }
  // Whether the device has a screen reader that takes what Say hands over: callers that
  // compose their sentences skip that work where nobody listens.
  bool Listening() const { return backend_.HasListener(); }
  // Whether the device asks for a screen that does not blink (reduced motion): the blink
  // step then shows the selected slot steadily.
  bool SteadyScreen() const { return backend_.SteadyScreen(); }
  // The refusal sound: 200 Hz for one tick.
  void Beep();
  // Returns after round(seconds x 18.2065) clock ticks; the first may come at once.
  void Wait(double seconds, Where where = Where::current());
  // Seconds since midnight, in whole clock ticks.
  double ClockSeconds() {
    Present();
    const double now = backend_.SecondsSinceMidnight();
    return now == clock_read_ ? clock_tick_ : ClockTick(now);
  }
  // The generator's next number, 0 <= r < 1.
  double RandomFraction();
  void SeedRandom(double seed);

  const Screen& screen() const { return screen_; }
  std::uint8_t CurrentAttr() const { return attr_; }
  bool CursorVisible() const { return cursor_visible_; }
  // Shows the buffer now (the console also does so before every wait).
  void Present() {
    if (dirty_) PresentNow();
  }

 private:
  // Raises fault 5 for the call at `where` unless `ok`; gives `ok`.
  bool Check(bool ok, Where where) { return ok || Refuse(where); }
  bool Refuse(Where where);
  void PresentNow();
  // Takes a new clock reading: the tick it falls in, in seconds.
  double ClockTick(double now);
  // Whether a key may be waiting: not just after a wait that ran out with no input.
  bool InputMayWait();
  Backend& backend_;
  Screen screen_;
  std::uint8_t attr_ = 0x07;
  ScreenPos cursor_{};
  bool cursor_visible_ = false;
  bool dirty_ = true;
  int idle_polls_ = 0;
  double idle_until_ = -1;  // from IdleUntil, -1 when not told
  // Until this monotonic time no key can be waiting (a wait just ran out with no input),
  // -1 when unknown: reading the device then would only ask it again.
  double no_input_until_ = -1;
  std::mt19937_64 random_{0};
  // The last clock reading and the tick it fell in: the blink step reads the clock
  // thousands of times while it stands still.
  double clock_read_ = -1;
  double clock_tick_ = 0;
  // The last two lengths Wait was given, in seconds and in ticks; wait_newer_ is the one
  // given last.
  double wait_seconds_[2] = {0, 0};
  long wait_ticks_[2] = {0, 0};
  int wait_newer_ = 0;
  FaultTrap trap_;
};

}  // namespace stip
