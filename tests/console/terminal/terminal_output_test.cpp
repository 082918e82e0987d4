#include "console/terminal/terminal_output.h"

#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "console/cp437.h"
#include "console/terminal/terminal_codes.h"
#include "console/terminal/terminal_glyphs.h"
#include "support/ci.h"

namespace stip {
namespace {

std::string Num(int n) { return std::to_string(n); }

// The sequences of an xterm-like terminal, written out so that expectations read plainly.
TerminalCodes XtermLike() {
  TerminalCodes c;
  c.move = [](int row, int col) { return "\033[" + Num(row + 1) + ";" + Num(col + 1) + "H"; };
  c.left = [](int n) { return "\033[" + Num(n) + "D"; };
  c.right = [](int n) { return "\033[" + Num(n) + "C"; };
  c.left1 = "\b";
  c.fg = [](int n) { return "\033[38;5;" + Num(n) + "m"; };
  c.bg = [](int n) { return "\033[48;5;" + Num(n) + "m"; };
  c.reset = "\033[m\x0f";
  c.bold = "\033[1m";
  c.blink = "\033[5m";
  c.reverse = "\033[7m";
  c.acs_on = "\x0e";
  c.acs_off = "\x0f";
  c.clear = "\033[H\033[2J";
  c.show_cursor = "\033[?25h";
  c.hide_cursor = "\033[?25l";
  return c;
}

std::string Utf8(wchar_t wide) {
  std::string bytes;
  AppendUtf8(bytes, static_cast<char32_t>(wide));
  return bytes;
}

// The glyphs of a UTF-8 terminal, or of one whose character set has ASCII alone.
GlyphBytesTable UnicodeGlyphs() {
  return GlyphBytesOf(GlyphTable([](char32_t) { return true; }), "", false, Utf8);
}
GlyphBytesTable AsciiGlyphs(std::string_view acsc, bool has_acs) {
  return GlyphBytesOf(GlyphTable([](char32_t c) { return c < 128; }), acsc, has_acs, Utf8);
}

Cell At(const char* utf8, int fg, int bg) {
  return Cell{static_cast<std::uint8_t>(Utf8ToCp437(utf8)[0]), MakeAttr(fg, bg)};
}

struct Fixture {
  GlyphBytesTable glyphs = UnicodeGlyphs();
  TerminalWriter out;
  explicit Fixture(ColourMode mode = ColourMode::kFixed256, TerminalCodes codes = XtermLike())
      : out(std::move(codes), mode, glyphs) {
    out.SetSize(25, 80);
  }
  void Slot(const char* glyph, int fg) {
    for (int col = 10; col < 14; ++col) out.DrawCell(7, col, At(glyph, fg, 0));
  }
};

TEST(TerminalOutput, ABlinkToggleIsAShortMoveAColourAndTheGlyphs) {
  Fixture f;
  f.out.Clear();
  f.out.HideCursor();
  f.Slot(" ", 7);
  EXPECT_EQ(f.out.Take(),
            "\033[m\x0f\033[H\033[2J\033[?25l\033[8;11H\033[38;5;248m\033[48;5;16m    ");
  // Highlighted: back over the four cells, only the foreground changes.
  f.Slot("═", 15);
  EXPECT_EQ(f.out.Take(), "\033[4D\033[38;5;231m════");
  f.Slot("─", 7);
  EXPECT_EQ(f.out.Take(), "\033[4D\033[38;5;248m────");
  f.out.HideCursor();  // already hidden: nothing to send, and it is not moved
  EXPECT_EQ(f.out.Take(), "");
}

TEST(TerminalOutput, OnlyWhatChangesInThePenIsSent) {
  Fixture f(ColourMode::kPalette8, [] {
    TerminalCodes c = XtermLike();
    c.fg = [](int n) { return "\033[3" + Num(n) + "m"; };
    c.bg = [](int n) { return "\033[4" + Num(n) + "m"; };
    return c;
  }());
  f.out.DrawCell(0, 0, At("A", 7, 0));
  EXPECT_EQ(f.out.Take(), "\033[1;1H\033[m\x0f\033[37m\033[40mA");
  f.out.DrawCell(0, 1, At("B", 15, 0));  // bright: bold on, colour unchanged
  EXPECT_EQ(f.out.Take(), "\033[1mB");
  f.out.DrawCell(0, 2, At("C", 7, 4));  // bold off: everything from a reset
  EXPECT_EQ(f.out.Take(), "\033[m\x0f\033[37m\033[41mC");
  f.out.DrawCell(0, 3, At("D", 7 + 16, 4));  // blinking
  EXPECT_EQ(f.out.Take(), "\033[5mD");
  f.out.Normal();
  EXPECT_EQ(f.out.Take(), "\033[m\x0f");
  f.out.Normal();
  EXPECT_EQ(f.out.Take(), "");
}

TEST(TerminalOutput, CursorMovesTakeTheShortestForm) {
  Fixture f;
  f.out.DrawCell(3, 5, At("a", 7, 0));
  f.out.Take();
  f.out.DrawCell(3, 5, At("b", 7, 0));  // one back: a backspace
  EXPECT_EQ(f.out.Take(), "\bb");
  f.out.DrawCell(3, 20, At("c", 7, 0));  // on along the row
  EXPECT_EQ(f.out.Take(), "\033[14Cc");
  f.out.DrawCell(3, 21, At("d", 7, 0));  // the next cell: no move at all
  EXPECT_EQ(f.out.Take(), "d");
  f.out.DrawCell(4, 0, At("e", 7, 0));  // another row: the address
  EXPECT_EQ(f.out.Take(), "\033[5;1He");
  // After the last column the place depends on the terminal: the next cell is addressed.
  f.out.DrawCell(4, 79, At("f", 7, 0));
  f.out.DrawCell(4, 78, At("g", 7, 0));
  EXPECT_EQ(f.out.Take(), "\033[78Cf\033[5;79Hg");
  f.out.Forget();
  f.out.DrawCell(4, 79, At("h", 7, 0));
  EXPECT_EQ(f.out.Take(), "\033[5;80H\033[m\x0f\033[38;5;248m\033[48;5;16mh");
}

TEST(TerminalOutput, TheBottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
  TerminalCodes codes = XtermLike();
  codes.late_wrap = false;
  Fixture f(ColourMode::kFixed256, codes);
  f.out.DrawCell(24, 79, At("x", 7, 0));
  EXPECT_EQ(f.out.Take(), "");
  f.out.DrawCell(24, 78, At("y", 7, 0));
  EXPECT_NE(f.out.Take().find('y'), std::string::npos);
  Fixture g;  // xenl: drawn like any other
  g.out.DrawCell(24, 79, At("x", 7, 0));
  EXPECT_NE(g.out.Take().find('x'), std::string::npos);
}

TEST(TerminalOutput, TheTextCursorIsShownOnceAndHiddenOnce) {
  Fixture f;
  f.out.ShowCursorAt(10, 20);
  EXPECT_EQ(f.out.Take(), "\033[11;21H\033[?25h");
  f.out.DrawCell(10, 20, At("P", 0, 7));
  f.out.ShowCursorAt(10, 21);
  EXPECT_EQ(f.out.Take(), "\033[m\x0f\033[38;5;16m\033[48;5;248mP");
  f.out.HideCursor();
  f.out.HideCursor();
  EXPECT_EQ(f.out.Take(), "\033[?25l");
  f.out.Forget();  // after a resume nothing is known: sent again
  f.out.HideCursor();
  EXPECT_EQ(f.out.Take(), "\033[?25l");
}

TEST(TerminalOutput, LinePiecesGoThroughTheLineDrawingSet) {
  GlyphBytesTable glyphs = AsciiGlyphs("qqxxlmkk", true);
  TerminalWriter out(XtermLike(), ColourMode::kNone, glyphs);
  out.SetSize(25, 80);
  out.Normal();
  out.Take();
  out.DrawCell(0, 0, At("═", 7, 0));
  out.DrawCell(0, 1, At("─", 7, 0));
  out.DrawCell(0, 2, At("A", 7, 0));
  out.DrawCell(0, 3, At("╔", 7, 0));
  EXPECT_EQ(out.Take(),
            "\033[1;1H\x0eqq\x0f"
            "A\x0em");
  // Plain text leaves the set; after a reset that contains the set's exit, nothing more.
  out.DrawCell(0, 4, At("x", 15, 0));
  EXPECT_EQ(out.Take(), "\033[1m\x0fx");
  out.DrawCell(0, 5, At("y", 7, 0));
  EXPECT_EQ(out.Take(), "\033[m\x0fy");
}

TEST(TerminalOutput, GlyphTables) {
  const GlyphBytesTable unicode = UnicodeGlyphs();
  EXPECT_EQ(unicode[205].bytes, "═");
  EXPECT_EQ(unicode[176].bytes, "░");
  EXPECT_EQ(unicode[130].bytes, "é");
  EXPECT_EQ(unicode['A'].bytes, "A");
  EXPECT_EQ(unicode[0].bytes, " ");
  const GlyphBytesTable acs = AsciiGlyphs("qqxxj1", true);
  EXPECT_TRUE(acs[205].acs);
  EXPECT_EQ(acs[205].bytes, "q");
  EXPECT_EQ(acs[188].bytes, "1");  // the terminal's own byte for the piece
  EXPECT_FALSE(acs[201].acs);      // no corner in this set: ASCII
  EXPECT_EQ(acs[201].bytes, "+");
  EXPECT_EQ(acs[130].bytes, "e");
  const GlyphBytesTable ascii = AsciiGlyphs("qqxx", false);
  EXPECT_FALSE(ascii[205].acs);
  EXPECT_EQ(ascii[205].bytes, "-");
  EXPECT_EQ(ascii[179].bytes, "|");
}

TEST(TerminalOutput, PaddingIsDropped) {
  EXPECT_EQ(WithoutPadding("\033[H\033[J$<50>"), "\033[H\033[J");
  EXPECT_EQ(WithoutPadding("\033[1m$<2*/>x"), "\033[1mx");
  EXPECT_EQ(WithoutPadding("$<5>\033[?25l$<5>"), "\033[?25l");
  EXPECT_EQ(WithoutPadding("a$b$<c>"), "a$b$<c>");  // not padding
}

// The real descriptions: a blink toggle of the field stays within 30 bytes on a 256-colour
// terminal, and a direct-colour one gets the PC's RGB.
TEST(TerminalOutput, RealDescriptions) {
  // Loads a description as curses would, and frees it again.
  struct Loaded {
    bool ok;
    explicit Loaded(const char* term) {
      int error = 0;
      ok = setupterm(term, -1, &error) == 0;
    }
    ~Loaded() {
      if (ok) del_curterm(cur_term);
    }
  };
  GlyphBytesTable glyphs = UnicodeGlyphs();
  {
    Loaded tmux("tmux-256color");
    if (!tmux.ok) STIP_CANNOT_RUN("no tmux-256color entry");
    TerminalWriter out(TerminalCodesOfTerm(), ColourMode::kFixed256, glyphs);
    out.SetSize(25, 80);
    for (int col = 10; col < 14; ++col) out.DrawCell(7, col, At(" ", 7, 0));
    out.Take();
    for (int col = 10; col < 14; ++col) out.DrawCell(7, col, At("═", 15, 0));
    const std::string toggle = out.Take();
    EXPECT_LE(toggle.size(), 30u) << toggle;
    EXPECT_NE(toggle.find("38;5;231m"), std::string::npos) << toggle;
  }
  Loaded direct("xterm-direct");
  if (!direct.ok) STIP_CANNOT_RUN("no xterm-direct entry (package ncurses-term)");
  EXPECT_TRUE(TerminalHasDirectColour());
  TerminalWriter out(TerminalCodesOfTerm(), ColourMode::kDirect, glyphs);
  out.SetSize(25, 80);
  out.DrawCell(0, 0, At("A", 15, 6));
  const std::string bytes = out.Take();
  EXPECT_NE(bytes.find("38:2::255:255:255m"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("48:2::170:85:0m"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace stip
