/*
 * Turns cells into terminal sequences, leaving out what the terminal already shows. DrawCell and
 * DrawText go through Put, which holds back equal neighbouring cells as a run; FlushRun later
 * sends that run in its shortest form. The pen, line-drawing state and cursor place describe the
 * terminal after the gathered bytes, so a run must be flushed before anything else is appended or
 * the pen changes. SetSize comes before drawing, since at 0 x 0 Put drops every cell. Take hands
 * over the bytes, and the remembered state holds only if they reach the terminal in order.
 */
#include "console/terminal/terminal_output.h"

#include <utility>

#include "console/cp437.h"

namespace stip {
namespace {

// What a line-drawing letter looks like in ASCII, where the terminal has no line set.
char AsciiOfAcs(char letter) {
  switch (letter) {
    case 'q':
      return '-';
    case 'x':
      return '|';
    case 'a':
      return ':';
    case '0':
    case 'g':
      return '#';
    case 'y':
      return '<';
    case 'z':
      return '>';
    case 'f':
      return '\'';
    case '~':
      return 'o';
    default:
      return '+';  // corners and tees
  }
}

}  // namespace

std::string WithoutPadding(std::string_view sequence) {
  std::string out;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    if (sequence[i] == '$' && i + 1 < sequence.size() && sequence[i + 1] == '<') {
      const std::size_t end = sequence.find('>', i + 2);
      // Only digits, '.', '*' and '/' make it padding: "$<5>" is dropped, while "$<x>" or an
      // unclosed "$<" stays as text.
      if (end != std::string_view::npos &&
          sequence.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += sequence[i];
  }
  return out;
}

GlyphBytesTable GlyphBytesOf(const std::array<TerminalGlyph, 256>& glyphs, std::string_view acsc,
                             bool has_acs, const std::function<std::string(wchar_t)>& encode) {
  GlyphBytesTable table;
  for (std::size_t b = 0; b < table.size(); ++b) {
    const TerminalGlyph& glyph = glyphs[b];
    GlyphBytes& out = table[b];
    switch (glyph.kind) {
      case TerminalGlyph::kChar:
        out.bytes = encode(glyph.wide);
        if (out.bytes.empty()) out.bytes.assign(1, '?');
        break;
      case TerminalGlyph::kPlain:
        out.bytes = std::string(1, glyph.ch);
        break;
      case TerminalGlyph::kLineDrawing:
        out.bytes = std::string(1, AsciiOfAcs(glyph.ch));
        for (std::size_t i = 0; has_acs && i + 1 < acsc.size(); i += 2) {
          if (acsc[i] == glyph.ch) {
            out = GlyphBytes{std::string(1, acsc[i + 1]), true};
            break;
          }
        }
        break;
    }
  }
  return table;
}

// The glyph table is held by reference, so it must outlive the writer.
TerminalWriter::TerminalWriter(TerminalCodes codes, ColourMode mode, const GlyphBytesTable& glyphs)
    : codes_(std::move(codes)), mode_(mode), glyphs_(glyphs) {}

void TerminalWriter::SetSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
}

void TerminalWriter::Forget() {
  // The held cells belong to the state about to be forgotten: their move and pen are already in
  // the buffer.
  FlushRun();
  pen_.known = false;
  acs_ = Known::kUnknown;
  cursor_shown_ = Known::kUnknown;
  place_known_ = false;
}

void TerminalWriter::ResetPen() {
  out_ += codes_.reset;
  pen_ = Pen{CellStyle{}, true};
  // A reset that leaves the line-drawing set says so by containing its exit.
  if (!codes_.acs_off.empty() && codes_.reset.find(codes_.acs_off) != std::string::npos) {
    acs_ = Known::kNo;
  }
}

void TerminalWriter::Normal() {
  FlushRun();
  if (!pen_.known || pen_.style != CellStyle{}) ResetPen();
  if (acs_ != Known::kNo && !codes_.acs_off.empty()) {
    out_ += codes_.acs_off;
    acs_ = Known::kNo;
  }
}

void TerminalWriter::Clear() {
  // Default colours first, or a terminal that clears in the current background would fill the
  // screen with the last pen's.
  Normal();
  out_ += codes_.clear;
  place_known_ = true;
  row_ = 0;
  col_ = 0;
}

CellLook TerminalWriter::LookOf(const Cell& cell) const {
  CellStyle style = StyleOfAttr(cell.attr, mode_);
  const GlyphBytes* glyph = &glyphs_[style.hidden ? ' ' : cell.ch];
  style.hidden = false;
  // Looks compare glyphs by address, so every blank is pointed at the one `blank_`; otherwise two
  // bytes both drawn as a space would count as different. A reversed blank keeps its foreground,
  // which then fills the cell.
  if (IsBlank(*glyph)) {
    glyph = &blank_;
    if (!style.reverse) {
      style.fg = -1;
      style.bold = false;
    }
  }
  return CellLook{glyph, style};
}

CellLook TerminalWriter::ClearTo(const Cell* blank) {
  const CellLook look = blank != nullptr ? LookOf(*blank) : CellLook{};
  // A coloured clear needs a plain blank with a background of its own; a reversed or blinking one
  // falls back to the default colours. The caller must use the returned look, not `blank`, to know
  // what the cells now show.
  if (blank == nullptr || !codes_.erase_in_background || look.glyph != &blank_ ||
      look.style.reverse || look.style.blink || look.style.bg < 0) {
    Clear();
    return CellLook{&blank_, CellStyle{}};
  }
  FlushRun();
  SetPen(look.style, false);
  out_ += codes_.clear;
  place_known_ = true;
  row_ = 0;
  col_ = 0;
  return look;
}

void TerminalWriter::SetPen(const CellStyle& style, bool acs) {
  // A reference, so after ResetPen it reads the emptied style. Going from bold white on blue to
  // plain white on blue therefore resets, then sends both colours again.
  const CellStyle& now = pen_.style;
  // Attributes only go off all together, and so do colours back to the default.
  if (!pen_.known || (now.bold && !style.bold) || (now.blink && !style.blink) ||
      (now.reverse && !style.reverse) || (now.fg >= 0 && style.fg < 0) ||
      (now.bg >= 0 && style.bg < 0)) {
    ResetPen();
  }
  if (style.bold && !pen_.style.bold) out_ += codes_.bold;
  if (style.blink && !pen_.style.blink) out_ += codes_.blink;
  if (style.reverse && !pen_.style.reverse) out_ += codes_.reverse;
  if (style.fg >= 0 && style.fg != pen_.style.fg && codes_.fg) out_ += codes_.fg(style.fg);
  if (style.bg >= 0 && style.bg != pen_.style.bg && codes_.bg) out_ += codes_.bg(style.bg);
  pen_.style = style;
  pen_.style.hidden = false;
  // Comes after the reset, which may itself have left the line-drawing set.
  const Known want = acs ? Known::kYes : Known::kNo;
  if (acs_ != want) {
    out_ += acs ? codes_.acs_on : codes_.acs_off;
    acs_ = want;
  }
}

void TerminalWriter::MoveTo(int row, int col) {
  if (place_known_ && row == row_ && col == col_) return;
  std::string best = codes_.move ? codes_.move(row, col) : std::string();
  // Relative moves count only from a known place in the same row, and replace the absolute move
  // only when strictly shorter: two steps back by a one-byte `left1` cost 2 bytes.
  if (place_known_ && row == row_) {
    const int n = col - col_;
    auto consider = [&best](std::string candidate) {
      if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
    };
    if (n < 0 && codes_.left) consider(codes_.left(-n));
    if (n < 0 && !codes_.left1.empty()) consider(Repeat(codes_.left1, -n));
    if (n > 0 && codes_.right) consider(codes_.right(n));
  }
  out_ += best;
  place_known_ = true;
  row_ = row;
  col_ = col;
}

void TerminalWriter::FlushRun() {
  if (run_count_ == 0) return;
  const GlyphBytes& glyph = *run_glyph_;
  const int n = std::exchange(run_count_, 0);
  run_glyph_ = nullptr;
  std::string best = Repeat(glyph.bytes, n);
  bool erased = false;
  // The glyph itself is written once, so the repeat asks for n - 1 more. Line pieces are always
  // written out.
  if (n > 1 && codes_.repeat && !glyph.acs) {
    std::string repeated = glyph.bytes + codes_.repeat(n - 1);
    if (repeated.size() < best.size()) best = std::move(repeated);
  }
  // An erase fills with the pen's background only where the terminal erases so, or where
  // that background is the default one.
  if (n > 1 && codes_.erase && IsBlank(glyph) && !pen_.style.reverse && !pen_.style.blink &&
      (codes_.erase_in_background || pen_.style.bg < 0)) {
    // With "\033[20X", 20 blanks take 5 bytes instead of 20. The pen tested above is still the
    // run's own, because Put flushes before SetPen.
    std::string erase = codes_.erase(n);
    if (!erase.empty() && erase.size() < best.size()) {
      best = std::move(erase);
      erased = true;
    }
  }
  out_ += best;
  if (erased) {  // the cursor stays where the run began
    place_known_ = true;
    row_ = run_row_;
    col_ = run_col_;
  }
}

void TerminalWriter::Put(int row, int col, const GlyphBytes& glyph, const CellStyle& style) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  // Without late wrap, writing the bottom right cell could scroll the screen, so it is left as the
  // clear made it.
  if (!codes_.late_wrap && row == rows_ - 1 && col == cols_ - 1) return;
  CellStyle pen = style;
  pen.hidden = false;
  // The remembered place is where the run ends. It is unknown after the last column, so a run
  // never continues into the next row.
  const bool extends = run_count_ > 0 && place_known_ && row == row_ && col == col_ &&
                       pen == pen_.style && run_glyph_->acs == glyph.acs &&
                       run_glyph_->bytes == glyph.bytes;
  if (extends) {
    ++run_count_;
  } else {
    FlushRun();
    // Move and pen go out now, the glyph only at the flush. Its address is kept until then, so the
    // glyph must live that long.
    MoveTo(row, col);
    SetPen(pen, glyph.acs);
    run_glyph_ = &glyph;
    run_count_ = 1;
    run_row_ = row;
    run_col_ = col;
  }
  if (col + 1 < cols_) {
    col_ = col + 1;
  } else {
    place_known_ = false;  // at the margin the cursor's place depends on the terminal
  }
}

void TerminalWriter::DrawCell(int row, int col, const Cell& cell) {
  const CellStyle style = StyleOfAttr(cell.attr, mode_);
  // The pen takes the cell's own style, not its LookOf, so even a blank sends its foreground if
  // that differs from the pen's.
  Put(row, col, glyphs_[style.hidden ? ' ' : cell.ch], style);
}

void TerminalWriter::DrawText(int row, int col, std::string_view ascii) {
  for (char ch : ascii) {
    const GlyphBytes glyph{std::string(1, ch), false};
    // Text past the right edge is dropped by Put, not wrapped.
    Put(row, col++, glyph, CellStyle{});
    FlushRun();  // the glyph lives only here
  }
}

void TerminalWriter::HideCursor() {
  FlushRun();
  if (cursor_shown_ == Known::kNo) return;
  out_ += codes_.hide_cursor;
  cursor_shown_ = Known::kNo;
}

void TerminalWriter::ShowCursorAt(int row, int col) {
  // Flush before moving, since an erased run leaves the cursor at its start. The move precedes the
  // show, so the cursor does not appear at its old place.
  FlushRun();
  MoveTo(row, col);
  if (cursor_shown_ == Known::kYes) return;
  out_ += codes_.show_cursor;
  cursor_shown_ = Known::kYes;
}

std::string TerminalWriter::Take() {
  // Without this the last run would be missing from the update.
  FlushRun();
  return std::exchange(out_, std::string());
}

}  // namespace stip
