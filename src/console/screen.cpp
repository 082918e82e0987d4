/*
 * Reads runs of cells out of the screen as strings, cutting each run off at column 80.
 */
#include "console/screen.h"

#include "console/cp437.h"

namespace stip {

std::string Screen::Text(int row, int col, int len) const {
  std::string out;
  // From column 78 a `len` of 5 yields three glyphs, columns 78 to 80.
  for (int c = col; c < col + len && c <= kScreenCols; ++c)
    AppendUtf8(out, Cp437ToUnicode(at(row, c).ch));
  return out;
}

std::string Screen::RowText(int row) const { return Text(row, 1, kScreenCols); }

std::string Screen::Attrs(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= kScreenCols; ++c)
    out.push_back(static_cast<char>(at(row, c).attr));
  return out;
}

}  // namespace stip
