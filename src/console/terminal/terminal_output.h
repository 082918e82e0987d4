// The bytes that bring a terminal from what it shows to the screen the game wants: cells,
// colours, cursor moves and the text cursor, gathered in one buffer so that each update
// goes out in a single write. It remembers what the terminal shows (pen, cursor place and
// visibility) and sends only what changes; it knows the terminal only through the sequences
// it is given, so that it can be tested without one.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_glyphs.h"
#include "console/terminal/terminal_style.h"

namespace stip {

// The sequences of one terminal (from its terminfo description). An empty string or an
// empty function is a sequence the terminal lacks.
struct TerminalCodes {
  std::function<std::string(int row, int col)> move;  // 0-based, absolute
  std::function<std::string(int n)> left, right;      // n columns back / on
  std::string left1;                                  // one column back
  std::function<std::string(int colour)> fg, bg;      // colour numbers as the mode has them
  std::string reset;                                  // all attributes off, default colours
  std::string bold, blink, reverse;
  std::string acs_on, acs_off;  // into and out of the line-drawing set
  std::string clear;            // clears the screen, cursor to the top left
  std::string show_cursor, hide_cursor;
  // The character just written n more times (rep), and n cells blanked from the cursor,
  // which stays (ech); empty where the terminal lacks them.
  std::function<std::string(int n)> repeat, erase;
  // Clearing and erasing fill in the current background (bce), not the default one.
  bool erase_in_background = false;
  // Writing the last column leaves the cursor there (xenl); where it does not and the
  // terminal wraps (am without xenl), the bottom right cell is never written, lest it scroll.
  bool late_wrap = true;
};

// A terminfo sequence without its padding ("$<5>", "$<2*/>"), which only a terminal at a
// low baud rate needs and which would otherwise reach the screen as text.
std::string WithoutPadding(std::string_view sequence);

// The bytes that draw a code page 437 byte, in the line-drawing set when `acs`.
struct GlyphBytes {
  std::string bytes = " ";
  bool acs = false;
};
using GlyphBytesTable = std::array<GlyphBytes, 256>;

// The bytes of each glyph: a character in the locale's encoding (`encode`), a line piece
// through the terminal's line-drawing set (`acsc`: pairs of a line-drawing letter and the
// terminal's byte for it; `has_acs`: whether it can switch to that set, else or where the
// set lacks the piece an ASCII stand-in), a plain character as it is.
GlyphBytesTable GlyphBytesOf(const std::array<TerminalGlyph, 256>& glyphs, std::string_view acsc,
                             bool has_acs, const std::function<std::string(wchar_t)>& encode);

// How a cell looks on the terminal: its glyph and the style that shows. A blank that is not
// reversed shows only its background, so its foreground and boldness do not count.
struct CellLook {
  const GlyphBytes* glyph = nullptr;
  CellStyle style;
  bool operator==(const CellLook&) const = default;
};

class TerminalWriter {
 public:
  TerminalWriter(TerminalCodes codes, ColourMode mode, const GlyphBytesTable& glyphs);

  // The terminal's size, for its last column and bottom right cell.
  void SetSize(int rows, int cols);
  // Assumes nothing about what the terminal shows (after something else wrote to it).
  void Forget();
  // Takes the text cursor to be hidden (something else hid it).
  void KnowCursorHidden() { cursor_shown_ = Known::kNo; }
  // Default colours, then the whole terminal cleared.
  void Clear();
  // The whole terminal cleared, to blanks of `blank`'s background where the terminal
  // erases in the current one, else (or without `blank`) to blanks in the default colours.
  // Gives the look of every cell after it.
  CellLook ClearTo(const Cell* blank);
  // How `cell` looks on this terminal.
  CellLook LookOf(const Cell& cell) const;
  // Draws `cell` at terminal row and column (0-based).
  void DrawCell(int row, int col, const Cell& cell);
  // Plain text in the default colours from row, col (0-based).
  void DrawText(int row, int col, std::string_view ascii);
  // The text cursor hidden where it is, or shown at row, col (0-based).
  void HideCursor();
  void ShowCursorAt(int row, int col);
  // Attributes off and default colours, as the terminal had them before.
  void Normal();
  // The bytes gathered since the last call.
  std::string Take();

 private:
  struct Pen {
    CellStyle style;
    bool known = false;
  };
  enum class Known { kUnknown, kNo, kYes };

  void MoveTo(int row, int col);
  void SetPen(const CellStyle& style, bool acs);
  void ResetPen();
  void Put(int row, int col, const GlyphBytes& glyph, const CellStyle& style);
  // Sends the cells held back for a repeat (see Put).
  void FlushRun();
  static bool IsBlank(const GlyphBytes& glyph) { return !glyph.acs && glyph.bytes == " "; }

  const TerminalCodes codes_;
  const ColourMode mode_;
  const GlyphBytesTable& glyphs_;
  int rows_ = 0;
  int cols_ = 0;
  std::string out_;
  Pen pen_;
  Known acs_ = Known::kUnknown;
  Known cursor_shown_ = Known::kUnknown;
  bool place_known_ = false;
  int row_ = 0;
  int col_ = 0;
  // Cells of one glyph in one pen, side by side, not sent yet: they go out as one glyph and
  // a repeat, or an erase, where that is shorter. The place above is where the run ends.
  const GlyphBytes* run_glyph_ = nullptr;
  int run_count_ = 0;
  int run_row_ = 0;
  int run_col_ = 0;
  GlyphBytes blank_{" ", false};
};

}  // namespace stip
