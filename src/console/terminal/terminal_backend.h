// The console on a real terminal, through ncursesw: the 80x25 screen drawn cell by cell,
// keys translated to the PC's, waits in poll() on the terminal, tones to the sound output.
// The terminal is put back exactly as it was on every way out.
#pragma once
#include <termios.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/sound/sound.h"
#include "console/terminal/key_reader.h"
#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_frame.h"
#include "console/terminal/terminal_glyphs.h"
#include "console/terminal/terminal_layout.h"
#include "console/terminal/terminal_output.h"
#include "console/terminal/terminal_settings.h"

struct screen;  // the curses screen

namespace stip {

// Whether standard input and standard output are both a terminal.
bool IsTerminal();

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(const TerminalSettings& settings = {}) : settings_(settings) {}
  // Restores the terminal; after an ending signal, then dies of that signal.
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Brings the screen up on the terminal of stdin and stdout and opens the sound output.
  // Throws ProgramEnd{1} (after a line on stderr) when the terminal cannot be used.
  void Open() override;
  // Draws the cells that changed since the last call, or a notice when the terminal is
  // smaller than 80 x 24.
  void Present(const Screen& screen, const CursorState& cursor) override;
  // The next key, never waiting. A resize or Ctrl-L redraws the screen and gives no key;
  // Ctrl-Z (or a SIGTSTP from outside) suspends the program; a click gives Key::Click while
  // clicks are wanted. While the size notice shows, keys are refused here with the beep:
  // none acts on a screen nobody sees. Throws ProgramEnd for Ctrl-C, an ending signal or a
  // lost terminal.
  std::optional<Key> ReadKey() override;
  // Waits in poll() for input, a signal or the timeout (kNoTimeout: none), and no longer
  // than until a key whose rest has not come is read as it stands. Throws ProgramEnd as
  // ReadKey does.
  void WaitForKey(double seconds) override;
  // As WaitForKey, in one poll(); false when it ran out with neither input nor a signal.
  bool WaitForInput(double seconds) override;
  // Waits in poll() without taking input. Throws ProgramEnd as ReadKey does.
  void Sleep(double seconds) override;
  double MonotonicSeconds() override;
  // Local time of day; throws ProgramEnd when an ending signal has arrived.
  double SecondsSinceMidnight() override;
  void QueueTone(double hz, double ticks) override;
  // The refusal beep: on the sound card, or on the terminal's bell (see RouteTone).
  void QueueBeep() override;
  // False on a terminal without colours or when NO_COLOR is set.
  bool HasColour() const override { return colour_; }
  // Mouse reporting on or off, where the terminal reports the mouse and the settings allow;
  // nothing while the program is in the background.
  void SetPointerWanted(bool wanted) override;

  // Leaves the screen and puts the terminal modes, the cursor and stderr back as they were
  // before Open. Does nothing when there is nothing to put back; safe to call again.
  void Restore();

 private:
  void ChooseLocale();
  void StartCurses();
  // Takes the terminal's size into rows_ and cols_, and gives curses that size up to the
  // bound (kCursesMaxRows, kCursesMaxCols).
  void TakeSize();
  // A refresh of curses with its output dropped: curses' idea of the screen brought up to
  // date (see the .cpp) while the terminal is left as it is.
  void RefreshUnseen();
  void StartOutput();
  // The key reader's sequences from the terminal's description, and its Escape delay.
  void DefineKeys();
  // The keypad's application mode on or off, where the terminal has one, as curses' keypad()
  // would switch it (its key translation stays off: the key reader reads the bytes).
  void KeypadMode(bool on);
  [[noreturn]] void UnusableTerminal();
  // The next byte or key code from curses, ERR when none waits. Throws ProgramEnd as
  // ReadKey does.
  int NextByte();
  // The click a mouse report makes: a press of the first button on a screen cell, while
  // clicks are wanted and the terminal shows the screen as laid out.
  std::optional<Key> ClickOf(const MouseReport& report) const;
  std::string MouseOffText() const;
  void Draw(bool all);
  // Draws a screen that Present held back, before the program waits.
  void DrawDeferred();
  void DrawSizeNotice();
  void PlaceCursor(const Viewport& view);
  // Sends what the writer has gathered, in one write where the terminal takes it.
  void Flush();
  // Plain attributes again before curses leaves the screen (suspend, restore).
  void LeaveOutput();
  void Redraw();
  // Leaves the screen, stops the job as Ctrl-Z does, and redraws once it goes on; false,
  // with nothing done, where the program cannot be stopped (see OwnGroupOrphaned). Throws
  // ProgramEnd for an ending signal that came while it was stopped.
  bool Suspend();
  // Throws ProgramEnd when an ending signal has arrived; suspends on a SIGTSTP from outside.
  void CheckSignals();
  // After a wake-up by a signal: empties the signals' pipe and checks them.
  void AfterSignal();
  [[noreturn]] void LostTerminal() const;
  void RouteSound(bool beep, double hz, double ticks);
  // A beep queued while the card was still opening: once the card has failed, or is still
  // opening kLatestTone after the beep, or dropped the beep as late, rings the bell for it
  // (once) where the setting would have rung it without a card.
  void SettleBeep();
  // Rings the bell for a beep that waited `waited` seconds, where the setting rings it.
  void RingBellForBeep(double waited);
  // `seconds` of waiting (or kNoTimeout), cut short where a waiting beep falls due.
  double BeepDeadline(double seconds);

  const TerminalSettings settings_;
  screen* curses_ = nullptr;  // the curses screen, while it is up
  bool signals_ = false;      // our signal handlers are in
  bool colour_ = false;
  ColourMode colour_mode_ = ColourMode::kNone;
  bool have_modes_ = false;
  termios modes_{};  // the terminal's modes before Open
  int saved_stderr_ = -1;
  std::unique_ptr<SoundOutput> sound_;
  KeyReader reader_{[this] { return NextByte(); }, [this] { return MonotonicSeconds(); }, 0.1};
  bool pointer_on_ = false;                // mouse reporting is switched on
  bool remote_ = false;                    // reached over ssh
  double beep_waits_since_ = -1;           // a beep waits on the card's opening, since then
  std::uint64_t late_before_beep_ = 0;     // the card's late tones dropped before that beep
  std::uint64_t tones_while_opening_ = 0;  // tones queued on the card while it opened
  std::uint64_t tones_ahead_of_beep_ = 0;  // of them, those queued before that beep

  Screen screen_;               // the last screen presented
  CursorState cursor_;          // and its cursor
  bool have_screen_ = false;    // a screen has been presented
  bool in_sync_ = false;        // the terminal shows screen_ as laid out in view_
  bool notice_ = false;         // the terminal shows the size notice instead
  bool cursor_hidden_ = false;  // curses hid the text cursor at the start
  bool drawn_ = false;          // a screen or the notice has been drawn since the start
  bool deferred_ = false;       // a blank first screen waits to be drawn (see Present)
  Viewport view_;
  int rows_ = 0;  // the terminal's size, which the layout follows
  int cols_ = 0;
  std::array<TerminalGlyph, 256> glyphs_{};  // how each code page 437 byte is drawn
  GlyphBytesTable glyph_bytes_;              // and the bytes that draw it
  std::unique_ptr<TerminalWriter> out_;      // all drawing goes through it, while curses is up
  RecentCells recent_;                       // the cells the last change drew
  bool wake_signals_ = false;                // signals wake the wait in poll()
};

}  // namespace stip
