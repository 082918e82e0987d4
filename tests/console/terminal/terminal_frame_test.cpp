/*
 * Plays the terminal writer's bytes back through a small terminal model and checks that each cell
 * ends up looking as the screen asks. Codes() decides which sequences the writer may use,
 * DrawWhole and DrawChanges fill the writer, Take() hands its bytes over, Feed() applies them to
 * the model and ExpectShown() compares the two. Writer and model both carry a cursor and a pen
 * from one draw to the next, so the bytes must be fed in the order they were made, with none left
 * out. The second test leaves the model aside and counts bytes for a blinking slot.
 */
#include "console/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal/terminal_glyphs.h"

namespace stip {
namespace {

std::string Num(int n) { return std::to_string(n); }

std::string Utf8(wchar_t wide) {
  std::string bytes;
  AppendUtf8(bytes, static_cast<char32_t>(wide));
  return bytes;
}

// An xterm-like terminal's sequences; repeat, erase and erasing in the background as asked.
TerminalCodes Codes(bool repeat, bool erase, bool bce) {
  TerminalCodes c;
  // Callers count rows and columns from 0, the sequence from 1: move(7, 10) gives \033[8;11H.
  c.move = [](int row, int col) { return "\033[" + Num(row + 1) + ";" + Num(col + 1) + "H"; };
  c.left = [](int n) { return "\033[" + Num(n) + "D"; };
  c.right = [](int n) { return "\033[" + Num(n) + "C"; };
  c.left1 = "\b";
  c.fg = [](int n) { return "\033[38;5;" + Num(n) + "m"; };
  c.bg = [](int n) { return "\033[48;5;" + Num(n) + "m"; };
  c.reset = "\033[m";
  c.bold = "\033[1m";
  c.blink = "\033[5m";
  c.reverse = "\033[7m";
  c.clear = "\033[H\033[2J";
  c.show_cursor = "\033[?25h";
  c.hide_cursor = "\033[?25l";
  // Left unset unless asked for, which is how a test case takes the ability away from the writer.
  if (repeat) c.repeat = [](int n) { return "\033[" + Num(n) + "b"; };
  if (erase) c.erase = [](int n) { return "\033[" + Num(n) + "X"; };
  c.erase_in_background = bce;
  return c;
}

// A model of that terminal: it takes the bytes and keeps, for every cell, the characters
// and the pen it was written with, as a terminal shows them.
class TerminalModel {
 public:
  struct ModelCell {
    std::string glyph = " ";
    CellStyle style;
  };
  TerminalModel(int rows, int cols, bool bce)
      : cols_(cols), bce_(bce), cells_(static_cast<std::size_t>(rows * cols)) {}

  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\033') {
        i = Sequence(bytes, i + 1);
      } else if (bytes[i] == '\b') {
        col_ = std::max(0, col_ - 1);
        ++i;
      } else {
        // The lead byte tells how long a UTF-8 character is, so that it fills one cell: ═ starts
        // with 0xE2 and takes 3 bytes.
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead >= 0xF0)
          n = 4;
        else if (lead >= 0xE0)
          n = 3;
        else if (lead >= 0xC0)
          n = 2;
        Print(bytes.substr(i, n));
        i += n;
      }
    }
  }
  const ModelCell& at(int row, int col) const { return cells_[row * cols_ + col]; }

 private:
  void Print(const std::string& glyph) {
    ASSERT_LT(col_, cols_) << "written beyond the margin";
    cells_[row_ * cols_ + col_] = ModelCell{glyph, pen_};
    last_ = glyph;
    // At the last column the cursor stays put instead of wrapping, so a writer that just goes on
    // there overwrites that cell and the comparison fails.
    if (col_ < cols_ - 1) ++col_;
  }
  ModelCell Erased() const {
    ModelCell cell;
    // Without bce an erased cell falls back to the default background, whatever the pen holds.
    if (bce_) cell.style.bg = pen_.bg;
    return cell;
  }
  // Takes the index just after the escape byte and returns the one just after the final letter,
  // where Feed() goes on.
  std::size_t Sequence(const std::string& b, std::size_t i) {
    EXPECT_EQ(b[i], '[');
    ++i;
    std::string params;
    while (i < b.size() &&
           (std::isdigit(static_cast<unsigned char>(b[i])) || b[i] == ';' || b[i] == '?')) {
      params += b[i++];
    }
    const char final = b[i++];
    std::vector<int> p;
    // Runs once even for empty parameters, so p holds at least one number and \033[m reads as 0, a
    // reset. "8;11" gives 8 and 11; a part with a question mark counts as 0.
    for (std::size_t at = 0; at <= params.size();) {
      const std::size_t end = std::min(params.find(';', at), params.size());
      const std::string part = params.substr(at, end - at);
      p.push_back(part.empty() || part[0] == '?' ? 0 : std::stoi(part));
      at = end + 1;
    }
    // A count that is missing or 0 means one.
    const int n = std::max(1, p[0]);
    switch (final) {
      case 'H':
        row_ = params.empty() ? 0 : p[0] - 1;
        col_ = params.empty() ? 0 : p[1] - 1;
        break;
      case 'J':
        for (ModelCell& cell : cells_) cell = Erased();
        break;
      case 'D':
        col_ = std::max(0, col_ - n);
        break;
      case 'C':
        col_ = std::min(cols_ - 1, col_ + n);
        break;
      case 'b':
        // Repeats come on top of the glyph already printed: ═ followed by \033[3b fills four
        // cells. They go through Print(), so the margin holds for them too.
        for (int k = 0; k < n; ++k) Print(last_);
        break;
      case 'X':
        // Erasing stops at the margin and leaves the cursor where it was, so the writer has to
        // move on by itself.
        for (int k = 0; k < n && col_ + k < cols_; ++k) cells_[row_ * cols_ + col_ + k] = Erased();
        break;
      case 'm':
        // One sequence may set several things. A colour takes three numbers: for 38;5;248 the
        // index steps over the 5, which would otherwise read as blink, and lands on 248.
        for (std::size_t k = 0; k < p.size(); ++k) {
          if (p[k] == 0) pen_ = CellStyle{};
          if (p[k] == 1) pen_.bold = true;
          if (p[k] == 5) pen_.blink = true;
          if (p[k] == 7) pen_.reverse = true;
          if (p[k] == 38) pen_.fg = p[k += 2];
          if (p[k] == 48) pen_.bg = p[k += 2];
        }
        break;
      default:
        break;  // the text cursor
    }
    return i;
  }

  int cols_;
  bool bce_;
  // Stored row by row: in 80 columns, row 7 and column 10 lie at 7 * 80 + 10 = 570.
  std::vector<ModelCell> cells_;
  int row_ = 0;
  int col_ = 0;
  // Survives moves and erasures; only an 'm' sequence changes it.
  CellStyle pen_;
  std::string last_ = " ";
};

// What the model shows, as a look: blanks only by their background (and reverse).
CellLook ShownLook(const TerminalModel::ModelCell& cell, const GlyphBytesTable& glyphs) {
  CellStyle style = cell.style;
  // A plain blank shows no ink, so the writer may leave any foreground or bold in the pen there.
  // In reverse the foreground fills the cell and has to count.
  if (cell.glyph == " " && !style.reverse) {
    style.fg = -1;
    style.bold = false;
  }
  // Several codes can share the same bytes, and the first match wins, so the entry found need not
  // be the one the screen used. The look points into the table, which must outlive it.
  for (const GlyphBytes& g : glyphs) {
    if (g.bytes == cell.glyph && !g.acs) return CellLook{&g, style};
  }
  return CellLook{nullptr, style};
}

// Every cell the model shows looks as the screen's cell does.
void ExpectShown(const TerminalModel& model, const TerminalWriter& out, const Screen& screen,
                 const GlyphBytesTable& glyphs, const std::string& what) {
  int wrong = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // The screen counts rows and columns from 1, the model from 0.
      CellLook want = out.LookOf(screen.at(row, col));
      CellLook shown = ShownLook(model.at(row - 1, col - 1), glyphs);
      // Compare glyphs by their bytes: blanks have a look of their own.
      const bool same = want.style == shown.style && shown.glyph != nullptr &&
                        want.glyph->bytes == shown.glyph->bytes;
      // Every wrong cell is counted but only the first three are reported, as one lost move can
      // spoil a whole screen.
      if (!same && ++wrong <= 3) {
        ADD_FAILURE() << what << ": cell " << row << "," << col << " shows '"
                      << model.at(row - 1, col - 1).glyph << "' fg " << shown.style.fg << " bg "
                      << shown.style.bg << ", wants '" << want.glyph->bytes << "' fg "
                      << want.style.fg << " bg " << want.style.bg;
      }
    }
  }
}

// Screens as the game makes them: blanks in one colour, then another, then rows of runs of
// one glyph (frames, shades, blank window rows) and some text, then many small changes.
std::vector<Screen> ScreensOfAStart(std::mt19937& random) {
  std::vector<Screen> screens;
  // One screen is changed step by step and copied into the list each time, so neighbours differ
  // only by the latest step.
  Screen s;
  s.Fill(Cell{' ', MakeAttr(0, 0)});
  screens.push_back(s);
  s.Fill(Cell{' ', MakeAttr(7, 0)});
  screens.push_back(s);
  const std::string glyphs = " ░▓═║+AbC"_cp;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols;) {
      const int run = 1 + static_cast<int>(random() % 12);
      const Cell cell{static_cast<std::uint8_t>(glyphs[random() % glyphs.size()]),
                      MakeAttr(static_cast<int>(random() % 16), static_cast<int>(random() % 8))};
      // A run that meets the right edge is cut off there and does not go on in the next row.
      for (int k = 0; k < run && col <= kScreenCols; ++k) s.at(row, col++) = cell;
    }
  }
  screens.push_back(s);
  for (int step = 0; step < 40; ++step) {
    const int row = 1 + static_cast<int>(random() % kScreenRows);
    // Starts at 77 at the latest, so that the four cells end within column 80.
    const int col = 1 + static_cast<int>(random() % 77);
    const bool lit = step % 2 == 0;
    for (int k = 0; k < 4; ++k) {
      s.at(row, col + k) = lit ? Cell{static_cast<std::uint8_t>("═"_cp[0]), MakeAttr(15, 0)}
                               : Cell{' ', MakeAttr(static_cast<int>(random() % 16), 0)};
    }
    screens.push_back(s);
  }
  return screens;
}

TEST(TerminalFrame, EveryCellShowsAsTheScreenHasItOnEveryKindOfTerminal) {
  struct Case {
    const char* name;
    bool repeat, erase, bce;
    ColourMode mode;
  };
  const Case cases[] = {
      {"xterm-256color-like: repeat, erase, bce", true, true, true, ColourMode::kFixed256},
      {"tmux-like: none of them", false, false, false, ColourMode::kFixed256},
      {"erase without bce", false, true, false, ColourMode::kPalette16},
      {"bce alone", false, false, true, ColourMode::kPalette8},
      {"repeat alone, no colours", true, false, false, ColourMode::kNone},
  };
  // Every character counts as shown and there is no line-drawing set, so each glyph goes out as
  // UTF-8. The model knows no character set switches, and ShownLook() skips glyphs that need one.
  const GlyphBytesTable glyphs =
      GlyphBytesOf(GlyphTable([](char32_t) { return true; }), "", false, Utf8);
  for (const Case& c : cases) {
    // Seeded afresh, so each kind of terminal gets the same sequence of random numbers.
    std::mt19937 random(7);
    TerminalWriter out(Codes(c.repeat, c.erase, c.bce), c.mode, glyphs);
    out.SetSize(25, 80);
    TerminalModel model(25, 80, c.bce);
    const Viewport view{true, 0, 0, 1, 25};
    // Handed to every draw for this terminal, so it has to live as long as the writer's run.
    RecentCells recent;
    const std::vector<Screen> screens = ScreensOfAStart(random);
    DrawWhole(out, view, screens[0], true, recent);
    model.Feed(out.Take());
    ExpectShown(model, out, screens[0], glyphs, std::string(c.name) + ", first screen");
    for (std::size_t i = 1; i < screens.size(); ++i) {
      // The old screen passed here must be what the terminal shows now. The model is not cleared
      // in between, so a cell wrongly skipped stays wrong and is caught.
      DrawChanges(out, view, screens[i - 1], screens[i], recent);
      model.Feed(out.Take());
      ExpectShown(model, out, screens[i], glyphs, std::string(c.name) + ", change " + Num(i));
    }
    // Drawn again whole, in the background of most blanks, the last screen is the same.
    DrawWhole(out, view, screens.back(), true, recent);
    model.Feed(out.Take());
    ExpectShown(model, out, screens.back(), glyphs, std::string(c.name) + ", again whole");
  }
}

TEST(TerminalFrame, TheBlinkingSlotAndTheFirstScreenCostFewBytes) {
  const GlyphBytesTable glyphs =
      GlyphBytesOf(GlyphTable([](char32_t) { return true; }), "", false, Utf8);
  const Viewport view{true, 0, 0, 1, 25};
  for (const bool xterm : {true, false}) {
    TerminalWriter out(Codes(xterm, xterm, xterm), ColourMode::kFixed256, glyphs);
    out.SetSize(25, 80);
    RecentCells recent;
    // Both are blanks on background 0 and differ in foreground alone, which a blank does not show.
    Screen black, grey;
    black.Fill(Cell{' ', MakeAttr(0, 0)});
    grey.Fill(Cell{' ', MakeAttr(7, 0)});
    DrawWhole(out, view, black, true, recent);
    const std::string first = out.Take();
    // Only a clear that takes the pen's background can paint all 25 x 80 cells at once; written
    // singly, the blanks alone would take 2000 bytes.
    if (xterm) {
      EXPECT_LE(first.size(), 30u) << "a clear in black: " << first;
    }
    // The slot: four grey blanks, then four white double lines, and back, and again.
    Screen off = grey, on = grey;
    for (int col = 11; col <= 14; ++col)
      on.at(8, col) = Cell{static_cast<std::uint8_t>("═"_cp[0]), MakeAttr(15, 0)};
    // These two draws are left out of the count: they bring the cursor to the slot and set the
    // white that later toggles can reuse.
    DrawChanges(out, view, black, off, recent);
    out.Take();
    DrawChanges(out, view, off, on, recent);
    out.Take();
    std::size_t bytes = 0;
    std::string seen;
    for (int i = 0; i < 4; ++i) {
      DrawChanges(out, view, on, off, recent);
      const std::string a = out.Take();
      DrawChanges(out, view, off, on, recent);
      const std::string b = out.Take();
      bytes += a.size() + b.size();
      seen += a + " | " + b + "\n";
    }
    // Eight draws at 12 bytes on average, 96 in all. With a move back of 4 bytes, four blanks make
    // 8 and four lines of 3 bytes each make 16, so four rounds of 24 just fit.
    EXPECT_LE(bytes, 8u * 12u) << seen;
    EXPECT_EQ(seen.find("38;5"), std::string::npos) << "no colour after the first: " << seen;
  }
}

}  // namespace
}  // namespace stip
