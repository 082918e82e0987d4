// The match: its start, the line loop over all 202 lines and the input loop of one line.
#include "match/match.h"

#include "match/board_screen.h"
#include "match/spoken.h"
#include "model/field.h"
#include "model/places.h"

namespace stip {
namespace {

// Clicks reach the match while its board is on the screen, and on no other screen.
class PointerWhileBoardShown {
 public:
  explicit PointerWhileBoardShown(Console& console) : console_(console) {
    console_.SetPointerWanted(true);
  }
  ~PointerWhileBoardShown() { console_.SetPointerWanted(false); }
  PointerWhileBoardShown(const PointerWhileBoardShown&) = delete;
  PointerWhileBoardShown& operator=(const PointerWhileBoardShown&) = delete;

 private:
  Console& console_;
};

bool IsArrow(const Key& k) {
  if (!k.extended()) return false;
  const std::uint8_t scan = k.code();
  return scan == keys::Up.code() || scan == keys::Down.code() || scan == keys::Left.code() ||
         scan == keys::Right.code();
}

// Runs passes until a line is placed (true) or Escape is pressed (false).
bool PlaceOneLine(Program& p, MatchState& m) {
  GameState& s = p.state;
  Console& con = p.console;
  // The player does not change while one line is placed.
  const bool human = !IsComputer(s.PlayerName[s.CurrentPlayer]);
  for (;;) {
    BlinkCursor(p);
    if (!human) {
      m.KeyPressed = ComputerStep(p, m);
    } else {
      // Polls without pausing: the console idles from the second empty poll on.
      p.SetColour(s.ColourScheme.Bar);
      con.MoveCursor(kStatusMessagePos.row, kStatusMessagePos.col);
      con.WriteText("Geef Uw keuze");
      m.KeyPressed = con.PollKey();
    }
    Key key = m.KeyPressed;
    if (key.is_click()) {
      // Only a human's turn gives clicks: the computer's turn drops them with other keys.
      const std::optional<BoardPos> slot = NearestSlot(key.point());
      if (!slot) continue;  // a click beside the field does nothing
      if (*slot != BoardPos{s.CursorRow, s.CursorCol}) {
        s.BlinkPhase = 0;
        DrawSlot(p, false);
        SelectSlot(p, *slot);
        SayCursor(p);
        continue;
      }
      key = keys::Enter;  // a click on the selected slot draws it as Enter does
    }
    if (IsArrow(key) || key == keys::Escape) {
      // The slot being left shows what it really holds; the blink restarts.
      s.BlinkPhase = 0;
      DrawSlot(p, false);
    }
    if (IsArrow(key)) {
      const BoardPos from{s.CursorRow, s.CursorCol};
      StepCursor(p, key);
      // The computer's walk is said once, as the line it places.
      if (human) {
        if (from != BoardPos{s.CursorRow, s.CursorCol}) {
          SayCursor(p);
        } else {
          SayEdge(p);  // refused at the edge of the field
        }
      }
    } else if (key == keys::Enter) {
      if (s.Board[s.CursorRow][s.CursorCol] == 0) {
        con.PlayTone(750, 0.6);
        con.PlayTone(1250, 0.6);
        con.PlayTone(750, 0.6);
        PlaceLine(p);
        return true;
      }
      con.Beep();
    } else if (key == keys::Escape) {
      return false;
    } else if (!key.empty()) {
      con.Beep();
    }
  }
}

}  // namespace

void StartMatch(Program& p, MatchState& m) {
  GameState& s = p.state;
  m = MatchState{};
  DrawBoardScreen(p);
  m.PaddedName[1] = PaddedNameOf(s.PlayerName[1]);
  m.PaddedName[2] = PaddedNameOf(s.PlayerName[2]);
  s.Score[1] = 0;
  s.Score[2] = 0;
  for (int r = 1; r < kBoardRows; ++r)
    for (int c = 1; c < kBoardCols; ++c) s.Board[r][c] = 0;
  s.BlinkTime = static_cast<float>(p.console.ClockSeconds());
  s.BlinkPhase = 0;
  m.MoveChosen = false;
  s.CurrentPlayer = 1;
  s.CursorCol = FirstSlotCol(kFirstFieldRow);
  s.CursorRow = kFirstFieldRow;
}

void PlayMatch(Program& p) {
  MatchState m;
  StartMatch(p, m);
  const PointerWhileBoardShown pointer(p.console);
  for (m.MoveNumber = 1; m.MoveNumber <= kLineSlots; ++m.MoveNumber) {
    m.PauseCount = 0;
    WriteTurnLine(p, m);
    SayTurn(p);
    if (!PlaceOneLine(p, m)) return;
    const int score_before = p.state.Score[p.state.CurrentPlayer];
    const bool box_closed = ScoreClosedBoxes(p);
    SayLinePlaced(p, p.state.Score[p.state.CurrentPlayer] - score_before);
    ApplyTurnRule(p, box_closed);
    if (p.hooks.line_scored) p.hooks.line_scored();
  }
  ShowWinner(p);
}

}  // namespace stip
