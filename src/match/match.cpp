// The match: its start, the line loop over all 202 lines and the input loop of one line.
#include "match/match.h"

#include "match/board_screen.h"
#include "match/snapshot.h"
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

// A finger's taps at one place. A tap is aimed elsewhere when it lies farther from the
// others' centre than taps aimed at one point seldom do: kTapGroupReach standard deviations
// of that distance (the scatter times the root of 1 + 1 / taps).
constexpr double kTapGroupReach = 3.5;
struct TapGroup {
  ScreenPoint sum;
  int count = 0;
  void Add(ScreenPoint at) {
    sum.x += at.x;
    sum.y += at.y;
    ++count;
  }
  ScreenPoint Centre() const { return {sum.x / count, sum.y / count}; }
};

// Hands the match's snapshot to the keeper, where there is one. Never inlined: the web build
// leaves it (it never waits) out of the instrumentation of the functions that wait.
[[gnu::noinline]] void KeepMatch(Program& p) {
  if (p.settings.keep_match) p.settings.keep_match(SnapshotOfMatch(p));
}

// Drops the kept match when the match ends, however it ends.
class DropKeptMatch {
 public:
  explicit DropKeptMatch(Program& p) : p_(p) {}
  ~DropKeptMatch() { Drop(); }
  DropKeptMatch(const DropKeptMatch&) = delete;
  DropKeptMatch& operator=(const DropKeptMatch&) = delete;
  void Drop() {
    if (p_.settings.keep_match) p_.settings.keep_match("");
  }

 private:
  Program& p_;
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
  TapGroup taps;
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
      // A finger's taps at one place are taken together (ChooseByTaps); a tap far from the
      // others starts a new group.
      const ScreenPoint point = key.point();
      const double scatter = key.scatter();
      if (taps.count > 0 && scatter > 0) {
        const ScreenPoint centre = taps.Centre();
        const double dx = point.x - centre.x;
        const double dy = 2 * (point.y - centre.y);
        const double spread2 = scatter * scatter * (1 + 1.0 / taps.count);
        if (dx * dx + dy * dy > kTapGroupReach * kTapGroupReach * spread2) taps = {};
      }
      if (scatter > 0) taps.Add(point);
      const std::optional<TapChoice> choice =
          ChooseByTaps(s.Board, {s.CursorRow, s.CursorCol}, scatter > 0 ? taps.Centre() : point,
                       scatter > 0 ? taps.count : 1, scatter);
      if (!choice) {  // a click beside the field does nothing
        taps = {};
        continue;
      }
      if (!choice->draw) {
        // Selected, or selected again where the taps are not yet clearly on it.
        s.BlinkPhase = 0;
        DrawSlot(p, false);
        SelectSlot(p, choice->slot);
        SayCursor(p);
        KeepMatch(p);
        continue;
      }
      key = keys::Enter;  // a click on the selected slot draws it as Enter does
    }
    if (!key.empty()) taps = {};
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
          KeepMatch(p);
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

// Takes up a kept match: its state, and the board screen as it stood.
void ResumeMatch(Program& p, MatchState& m, const KeptMatch& kept) {
  GameState& s = p.state;
  m = MatchState{};
  s.Board = kept.state.Board;
  s.PlayerName = kept.state.PlayerName;
  s.Score = kept.state.Score;
  s.CurrentPlayer = kept.state.CurrentPlayer;
  s.Level = kept.state.Level;
  DrawBoardScreen(p);
  m.PaddedName[1] = PaddedNameOf(s.PlayerName[1]);
  m.PaddedName[2] = PaddedNameOf(s.PlayerName[2]);
  ForEachLineSlot([&](int r, int c) {
    if (s.Board[r][c] == 0) return;
    s.CursorRow = r;
    s.CursorCol = c;
    DrawSlot(p, false);
  });
  ForEachBox([&](int r, int c) {
    if (kept.owner[r][c] != 0) DrawOwnerMark(p, r, c, kept.owner[r][c]);
  });
  DrawScore(p, 1);
  DrawScore(p, 2);
  s.CursorRow = kept.state.CursorRow;
  s.CursorCol = kept.state.CursorCol;
  s.BlinkTime = static_cast<float>(p.console.ClockSeconds());
  s.BlinkPhase = 0;
}

void PlayMatch(Program& p, const KeptMatch* resume) {
  MatchState m;
  if (resume) {
    ResumeMatch(p, m, *resume);
  } else {
    StartMatch(p, m);
  }
  DropKeptMatch kept(p);
  const PointerWhileBoardShown pointer(p.console);
  SayLevel(p);
  for (m.MoveNumber = CountDrawnLines(p.state.Board) + 1; m.MoveNumber <= kLineSlots;
       ++m.MoveNumber) {
    m.PauseCount = 0;
    WriteTurnLine(p, m);
    SayTurn(p);
    KeepMatch(p);
    if (!PlaceOneLine(p, m)) return;
    const int score_before = p.state.Score[p.state.CurrentPlayer];
    const bool box_closed = ScoreClosedBoxes(p);
    SayLinePlaced(p, p.state.Score[p.state.CurrentPlayer] - score_before);
    ApplyTurnRule(p, box_closed);
    if (p.hooks.line_scored) p.hooks.line_scored();
  }
  kept.Drop();
  ShowWinner(p);
}

}  // namespace stip
