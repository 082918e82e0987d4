#include "match/board_screen.h"

#include <cmath>

#include "console/cp437.h"
#include "model/field.h"

namespace stip {
namespace {

// The maker's notice in the title box: exactly 17 cells, columns 62 to 78.
constexpr std::string_view kTitleBoxNotice = " (c) Stippelveld ";
static_assert(kTitleBoxNotice.size() == 17);

// A frame line of three sections of the given widths between `left` and `right`,
// the sections divided by `divider`.
std::string FrameLine(const char* left, const char* fill, const char* divider, const char* right,
                      int a, int b, int c) {
  const std::string f = Utf8ToCp437(fill);
  return Utf8ToCp437(left) + Repeat(f, a) + Utf8ToCp437(divider) + Repeat(f, b) +
         Utf8ToCp437(divider) + Repeat(f, c) + Utf8ToCp437(right);
}

void DrawTitleBox(Program& p) {
  Console& con = p.console;
  p.SetColour(p.state.ColourScheme.Caption);
  con.MoveCursor(1, 1);
  con.WriteText(FrameLine("╔", "═", "╤", "╗", 17, 41, 17));
  con.MoveCursor(2, 1);
  con.WriteText("║   STIPPELVELD   │"_cp + std::string(41, ' ') + "│"_cp +
                std::string(kTitleBoxNotice) + "║"_cp);
  con.MoveCursor(3, 1);
  con.WriteText(FrameLine("╚", "═", "╧", "╝", 17, 41, 17));
  if (p.state.Level == 1) {
    con.MoveCursor(2, 31);
    con.WriteText("Niveau: Beginners");
  } else if (p.state.Level == 2) {
    con.MoveCursor(2, 30);
    con.WriteText("Niveau: Gevorderden");
  } else if (p.state.Level == 3) {
    con.MoveCursor(2, 32);
    con.WriteText("Niveau: Meester");
  }
}

void DrawDots(Program& p) {
  p.console.SetColour(kWhite, kBlack);
  for (int r = kFirstFieldRow; r <= kLastFieldRow; r += 2) {
    for (int c = kFirstFieldCol; c <= kLastFieldCol; c += 2) {
      p.console.MoveCursor(ScreenRowOf(r), DotScreenCol(c));
      p.console.WriteText("+");
    }
  }
}

void DrawScoreBar(Program& p, const std::string& name1, const std::string& name2) {
  Console& con = p.console;
  p.SetColour(p.state.ColourScheme.Bar);
  con.MoveCursor(22, 1);
  con.WriteText(FrameLine("╔", "═", "╤", "╗", 41, 17, 17));
  con.MoveCursor(23, 1);
  con.WriteText(FrameLine("║", " ", "│", "║", 41, 17, 17));
  con.MoveCursor(24, 1);
  con.WriteText(FrameLine("╚", "═", "╧", "╝", 41, 17, 17));
  con.MoveCursor(23, 46);
  con.WriteText(name1 + ".:  0");
  con.MoveCursor(23, 64);
  con.WriteText(name2 + ".:  0");
}

}  // namespace

std::string PaddedNameOf(const std::string& name) {
  std::string out = name;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (out.size() < static_cast<std::size_t>(kNameWidth)) out += '.';
  return out;
}

void DrawBoardScreen(Program& p) {
  const std::string name1 = PaddedNameOf(p.state.PlayerName[1]);
  const std::string name2 = PaddedNameOf(p.state.PlayerName[2]);
  p.console.SetColour(kLightGrey, kBlack);
  p.console.ClearScreen();
  DrawTitleBox(p);
  DrawDots(p);
  DrawScoreBar(p, name1, name2);
}

void DrawSlot(Program& p, bool highlighted) {
  GameState& s = p.state;
  Console& con = p.console;
  const bool drawn = s.Board[s.CursorRow][s.CursorCol] != 0;
  const ScreenPos at = SlotScreenPos(s.CursorRow, s.CursorCol);
  con.MoveCursor(at.row, at.col);
  if (highlighted) {
    con.SetColour(kWhite, kBlack);
  } else {
    con.SetColour(kLightGrey, kBlack);
  }
  // Converted once: the slot is drawn at every blink toggle and cursor step.
  static const std::string kHorizontal[3] = {"    ", "────"_cp, "════"_cp};
  static const std::string kVertical[3] = {" ", "│"_cp, "║"_cp};
  const int look = highlighted ? 2 : drawn ? 1 : 0;
  con.WriteText(s.CursorRow % 2 == 0 ? kHorizontal[look] : kVertical[look]);
}

void BlinkCursor(Program& p) {
  GameState& s = p.state;
  const double now = p.console.ClockSeconds();
  if (p.console.SteadyScreen()) {
    // No blinking: the selected slot stays highlighted, drawn again whenever a step or a
    // placed line has shown it in its true state.
    if (s.BlinkPhase == 0) {
      s.BlinkTime = static_cast<float>(now);
      s.BlinkPhase = 1;
      DrawSlot(p, true);
    }
    p.console.IdleUntil(now + 1);
    return;
  }
  // The absolute difference also toggles once when the clock falls back at midnight.
  if (std::fabs(now - static_cast<double>(s.BlinkTime)) > 0.1) {
    s.BlinkTime = static_cast<float>(now);
    s.BlinkPhase = (s.BlinkPhase + 1) % 2;
    DrawSlot(p, s.BlinkPhase == 1);
  }
  // Nothing here changes before the next toggle: an idle poll may sleep until then.
  p.console.IdleUntil(static_cast<double>(s.BlinkTime) + 0.1);
}

void DrawOwnerMark(Program& p, int boxRow, int boxCol, int player) {
  p.console.SetColour(kLightGrey, kBlack);
  p.console.MoveCursor(ScreenRowOf(boxRow), OwnerMarkScreenCol(boxCol));
  p.console.WriteNumber(player);
}

void DrawScore(Program& p, int player) {
  // The score right-aligned in two cells ("%2d"; a score has at most two digits).
  const int score = p.state.Score[player];
  char text[2] = {score >= 10 ? static_cast<char>('0' + score / 10 % 10) : ' ',
                  static_cast<char>('0' + score % 10)};
  p.SetColour(p.state.ColourScheme.Bar);
  p.console.MoveCursor(23, 18 * player + 39);
  p.console.WriteText(std::string_view(text, 2));
}

}  // namespace stip
