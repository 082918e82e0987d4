// The yardstick of the first screen's bytes: the title screen's cells, as the game makes
// them (on the virtual console), drawn with plain curses on this terminal (mvadd_wch of each
// cell in the colours and attributes the game gives it, then one refresh), so that what
// curses sends for the same cells can be counted beside what the game sends. Waits for a
// key, then ends.
//
//   stippelveld-curses-reference
#include <curses.h>
#include <term.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <map>
#include <utility>

#include "console/console.h"
#include "console/terminal/terminal_codes.h"
#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_glyphs.h"
#include "console/terminal/terminal_style.h"
#include "console/virtual/virtual_backend.h"
#include "model/program.h"
#include "shell/shell.h"
#include "shell/title.h"

namespace {

// The title screen as the game draws it.
stip::Screen TitleScreen() {
  stip::VirtualBackend backend;
  stip::Console console{backend};
  stip::Program program{console};
  stip::InitScreen(program);
  stip::InstallErrorTrap(program);
  try {
    stip::MainMenu(program);
  } catch (const stip::ScriptEnded&) {
  }
  return console.screen();
}

}  // namespace

int main() {
  const stip::Screen screen = TitleScreen();
  std::setlocale(LC_ALL, "");
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    std::fprintf(stderr, "curses-reference: no terminal\n");
    return 1;
  }
  raw();
  noecho();
  curs_set(0);
  const bool colour = has_colors();
  if (colour) {
    start_color();
    use_default_colors();
  }
  const stip::ColourMode mode =
      stip::ChooseColourMode(colour ? COLORS : 0, colour && stip::TerminalHasDirectColour(), false);
  const auto glyphs = stip::GlyphTable([](char32_t c) {
    const auto wide = static_cast<wchar_t>(c);
    return wcwidth(wide) == 1;
  });
  std::map<std::pair<int, int>, short> pairs;
  for (int row = 1; row <= std::min(LINES, stip::kScreenRows); ++row) {
    for (int col = 1; col <= std::min(COLS, stip::kScreenCols); ++col) {
      const stip::Cell cell = screen.at(row, col);
      const stip::CellStyle style = stip::StyleOfAttr(cell.attr, mode);
      attr_t attrs = A_NORMAL;
      if (style.bold) attrs |= A_BOLD;
      if (style.blink) attrs |= A_BLINK;
      if (style.reverse) attrs |= A_REVERSE;
      short pair = 0;
      if (colour && style.fg >= 0) {
        const auto key = std::make_pair(style.fg, style.bg);
        auto found = pairs.find(key);
        if (found == pairs.end()) {
          const auto next = static_cast<short>(pairs.size() + 1);
          init_extended_pair(next, style.fg, style.bg);
          found = pairs.emplace(key, next).first;
        }
        pair = found->second;
      }
      const stip::TerminalGlyph glyph = style.hidden ? stip::TerminalGlyph{} : glyphs[cell.ch];
      if (glyph.kind == stip::TerminalGlyph::kLineDrawing) {
        mvaddch(row - 1, col - 1, NCURSES_ACS(glyph.ch) | attrs | COLOR_PAIR(pair));
        continue;
      }
      wchar_t text[2] = {
          glyph.kind == stip::TerminalGlyph::kChar ? glyph.wide : static_cast<wchar_t>(glyph.ch),
          L'\0'};
      cchar_t cc{};
      setcchar(&cc, text, attrs, pair, nullptr);
      mvadd_wch(row - 1, col - 1, &cc);  // the bottom-right cell gives ERR, but is drawn
    }
  }
  refresh();
  nodelay(stdscr, FALSE);
  getch();
  endwin();
  return 0;
}
