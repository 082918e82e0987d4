/*
 * Centres the screen by halving the spare rows and columns, and fills the lines of the size notice
 * word by word for a terminal too small for the screen.
 */
#include "console/terminal/terminal_layout.h"

#include <algorithm>
#include <sstream>

#include "console/screen.h"

namespace stip {

Viewport ViewportFor(int term_rows, int term_cols) {
  Viewport v;
  if (term_rows < kMinTerminalRows || term_cols < kMinTerminalCols) return v;
  v.fits = true;
  // An odd spare cell goes to the right or below: 30 x 101 gives left 10 and top 2.
  v.left = (term_cols - kScreenCols) / 2;
  if (term_rows >= kScreenRows) {
    v.top = (term_rows - kScreenRows) / 2;
    v.rows = kScreenRows;
  } else {
    v.rows = term_rows;
  }
  return v;
}

std::string SizeNoticeText() {
  return "Het venster is te klein: maak het minstens " + std::to_string(kMinTerminalCols) + " x " +
         std::to_string(kMinTerminalRows) + " tekens groot.";
}

std::vector<std::string> SizeNoticeLines(int term_cols) {
  // At least 1: at width 0 the cutting loop below would erase nothing and never end.
  const auto width = static_cast<std::size_t>(std::max(term_cols, 1));
  std::vector<std::string> lines;
  std::istringstream words(SizeNoticeText());
  std::string word;
  std::string line;
  while (words >> word) {
    // The 1 is the joining space; a line exactly as wide as the terminal still fits.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // A word wider than the terminal is cut into pieces.
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace stip
