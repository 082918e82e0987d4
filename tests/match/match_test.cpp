#include "match/match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "model/field.h"
#include "support/rig.h"

namespace stip {
namespace {

// The arrow keys and the Enter that take a cursor from `from` to each slot of `order` in
// turn and place a line there, worked out on a scratch program.
std::vector<Key> KeysToPlace(BoardPos from, const std::vector<BoardPos>& order) {
  test::Rig scratch;
  MatchState m;
  scratch.state.CursorRow = from.row;
  scratch.state.CursorCol = from.col;
  std::vector<Key> keys;
  for (const BoardPos& target : order) {
    scratch.state.ComputerMove = target;
    m.MoveChosen = true;
    m.PauseCount = 0;
    while (m.MoveChosen) {
      const Key key = NextComputerKey(scratch.program, m);
      if (key.empty()) continue;
      if (key != keys::Enter) StepCursor(scratch.program, key);
      keys.push_back(key);
    }
  }
  return keys;
}

// Number of boxes showing the digit of `player`.
int MarksOf(const test::Rig& rig, int player) {
  int n = 0;
  for (int r = 3; r <= 15; r += 2) {
    for (int c = 3; c <= 27; c += 2) {
      n += rig.screen().at(ScreenRowOf(r), OwnerMarkScreenCol(c) + 1).ch == '0' + player ? 1 : 0;
    }
  }
  return n;
}

struct MatchTest : ::testing::Test {
  test::Rig rig;
  GameState& s = rig.state;
  int lines_scored = 0;
  void SetUp() override {
    rig.program.hooks.line_scored = [this] { ++lines_scored; };
  }
};

TEST_F(MatchTest, TwoHumansPlayAWholeMatch) {
  s.PlayerName = {"", "Ann     ", "Bob     "};
  std::vector<BoardPos> order;
  ForEachLineSlot([&](int r, int c) { order.push_back({r, c}); });
  std::mt19937 shuffle(7);
  std::shuffle(order.begin(), order.end(), shuffle);
  rig.backend.Press(KeysToPlace({2, 3}, order));
  rig.backend.Press(keys::Escape);

  int closed_before = 0;
  int player_before = 1;
  int double_closings = 0;
  rig.program.hooks.line_scored = [&] {
    ++lines_scored;
    SCOPED_TRACE(testing::Message() << "line " << lines_scored);
    const BoardPos placed = order[lines_scored - 1];
    ASSERT_EQ((BoardPos{s.CursorRow, s.CursorCol}), placed);
    ASSERT_TRUE(CellsWellFormed(s.Board));
    ASSERT_EQ(CountDrawnLines(s.Board), lines_scored);
    const int closed = CountClosedBoxes(s.Board);
    ASSERT_EQ(s.Score[1] + s.Score[2], closed);
    // The player who closed a box moves again; otherwise the turn passed.
    ASSERT_EQ(s.CurrentPlayer, closed > closed_before ? player_before : 3 - player_before);
    double_closings += closed - closed_before == 2 ? 1 : 0;
    closed_before = closed;
    player_before = s.CurrentPlayer;
    EXPECT_EQ(rig.Text(23, 2, 41), std::string(41, ' ')) << "status area cleared";
  };
  PlayMatch(rig.program);

  EXPECT_EQ(lines_scored, 202);
  EXPECT_EQ(s.Score[1] + s.Score[2], 91);
  EXPECT_GT(double_closings, 0) << "the order should include lines closing two boxes";
  EXPECT_EQ(MarksOf(rig, 1), s.Score[1]);
  EXPECT_EQ(MarksOf(rig, 2), s.Score[2]);
  const int winner = s.Score[1] > s.Score[2] ? 1 : 2;
  EXPECT_EQ(rig.Text(23, 4, 38), std::string("Winnaar: (") + char('0' + winner) + ") " +
                                     s.PlayerName[winner] + " (Druk op ESCAPE)");
  // Every line is on the screen, grey, and the last one in its true state.
  ForEachLineSlot([&](int r, int c) {
    const ScreenPos at = SlotScreenPos(r, c);
    EXPECT_EQ(rig.Text(at.row, at.col, r % 2 == 0 ? 4 : 1), r % 2 == 0 ? "────" : "│")
        << "(" << r << ", " << c << ")";
  });
  EXPECT_EQ(rig.Beeps(), 0);
  EXPECT_EQ(rig.TonesOf(1250), 202);
  EXPECT_EQ(rig.TonesOf(750), 404);
  EXPECT_EQ(rig.backend.PendingKeys(), 0u);
  EXPECT_EQ(s.AbortFlag, 0);
}

TEST_F(MatchTest, StartResetsTheStateOfAnEarlierMatch) {
  s.Board[2][3] = 1;
  s.Board[9][10] = 1;
  s.Score = {0, 40, 51};
  s.CurrentPlayer = 2;
  s.CursorRow = 9;
  s.CursorCol = 10;
  s.BlinkPhase = 1;
  rig.backend.Press(keys::Escape);
  PlayMatch(rig.program);
  EXPECT_EQ(s.Board, BoardGrid{});
  EXPECT_EQ(s.Score[1] + s.Score[2], 0);
  EXPECT_EQ(s.CurrentPlayer, 1);
  EXPECT_EQ((BoardPos{s.CursorRow, s.CursorCol}), (BoardPos{2, 3}));
  EXPECT_EQ(rig.Text(23, 44, 35), "  Speler 1.:  0  │  Speler 2.:  0  ");
  EXPECT_EQ(lines_scored, 0);
}

TEST_F(MatchTest, HumanTurnPromptsBeepsAtOtherKeysAndPlacesWithEnter) {
  std::string status_at_first_idle;
  rig.backend.OnIdle([&] {
    if (status_at_first_idle.empty()) status_at_first_idle = rig.Text(23, 4, 29);
  });
  rig.backend.Press({keys::Home, keys::End, keys::PgUp, keys::PgDn, keys::Ins, keys::F(1),
                     Key::Char('a'), Key::Char(' '), keys::Up});
  rig.backend.Press({keys::Right, keys::Enter});  // places (3, 4): player 2's turn
  rig.backend.Press({keys::Enter});               // a drawn line: beeps, player 2 still
  rig.backend.Press({keys::Escape});
  PlayMatch(rig.program);

  EXPECT_EQ(status_at_first_idle, "(1) Speler 1..: Geef Uw keuze");
  EXPECT_EQ(rig.Beeps(), 10);
  EXPECT_EQ(rig.TonesOf(1000), 1);
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(s.Board[3][4], 1);
  EXPECT_EQ(s.CurrentPlayer, 2);
  EXPECT_EQ(lines_scored, 1);
  EXPECT_EQ(rig.Text(6, 7, 6), "     │");
  EXPECT_EQ(rig.Text(23, 4, 29), "(2) Speler 2..: Geef Uw keuze");
  EXPECT_EQ(s.AbortFlag, 0);
}

TEST_F(MatchTest, EscapeLeavesTheSlotInItsTrueStateAndReturnsAtOnce) {
  rig.backend.Press(keys::Escape, 1.0);  // the cursor blinks for a second first
  int blinks_on = 0;
  rig.backend.OnIdle([&] { blinks_on += rig.Text(5, 8, 4) == "════" ? 1 : 0; });
  PlayMatch(rig.program);
  EXPECT_GT(blinks_on, 3);
  EXPECT_EQ(s.BlinkPhase, 0);
  EXPECT_EQ(rig.Text(5, 7, 6), "+    +");
  EXPECT_EQ(rig.backend.tones().size(), 0u);
  EXPECT_EQ(rig.Text(23, 4, 29), "(1) Speler 1..: Geef Uw keuze");
}

TEST_F(MatchTest, AHumansTurnWakesOncePerBlinkToggle) {
  // Ten idle seconds: the slot toggles every second tick, and the turn sleeps from one
  // toggle to the next instead of waking at every tick.
  rig.backend.Press(keys::Escape, 10.0);
  std::vector<std::string> looks;
  std::vector<double> times;
  rig.backend.OnIdle([&] {
    looks.push_back(rig.Text(5, 8, 4));
    times.push_back(rig.backend.Now());
  });
  PlayMatch(rig.program);
  const double toggles = 10.0 * kTicksPerSecond / 2;
  ASSERT_GE(static_cast<double>(looks.size()), toggles - 2);
  EXPECT_LE(static_cast<double>(looks.size()), toggles + 2);
  for (std::size_t i = 2; i < looks.size(); ++i) {
    EXPECT_NE(looks[i], looks[i - 1]) << "a wake-up without a toggle at " << i;
    EXPECT_NEAR(times[i] - times[i - 1], 2 / kTicksPerSecond, 0.002) << i;
  }
}

TEST_F(MatchTest, RefusedArrowRestartsTheBlinkFromItsTrueState) {
  // Idle 0.12 s (the slot lights up), then a refused Up.
  std::string look_after_up;
  rig.backend.Press(keys::Up, 0.12);
  rig.backend.Press(keys::Escape, 0.0);
  rig.backend.OnIdle([&] {
    if (rig.Beeps() == 1 && look_after_up.empty()) look_after_up = rig.Text(5, 8, 4);
  });
  PlayMatch(rig.program);
  EXPECT_EQ(look_after_up, "    ");
  EXPECT_EQ((BoardPos{s.CursorRow, s.CursorCol}), (BoardPos{2, 3}));
}

TEST_F(MatchTest, ComputerTurnPausesChoosesAndPressesEnterOnTheTarget) {
  s.PlayerName = {"", "COMPUTER", "Bob     "};
  s.Level = 2;
  MatchState m;
  StartMatch(rig.program, m);
  // Box (3, 3) has three sides: the computer closes it with the slot under the cursor.
  s.Board[3][2] = s.Board[3][4] = s.Board[4][3] = 1;
  std::vector<Key> keys_given;
  std::vector<long> pass_ticks;  // clock ticks each pass took
  const auto step = [&] {
    const double before = rig.backend.Now();
    keys_given.push_back(ComputerStep(rig.program, m));
    pass_ticks.push_back(std::lround((rig.backend.Now() - before) * kTicksPerSecond));
  };
  for (int pass = 1; pass <= 3; ++pass) {
    step();
    EXPECT_FALSE(m.MoveChosen);
    EXPECT_EQ(rig.Text(23, 20, 21), std::string(21, ' '));
  }
  step();
  EXPECT_EQ(s.ComputerMove, (BoardPos{2, 3}));
  EXPECT_EQ(rig.Text(23, 20, 21), "Dit is mijn keuze !!!");
  while (keys_given.back() != keys::Enter && keys_given.size() < 20) step();
  // Three pauses, the choice (whose pass already rests on the target), three more rests,
  // then Enter.
  std::vector<Key> expected(6, keys::None);
  expected.push_back(keys::Enter);
  EXPECT_EQ(keys_given, expected);
  // A pause is one tick; the choosing pass pauses, rests and waits after its key; every
  // pass on the target rests one tick and waits one: twelve ticks in all.
  EXPECT_EQ(pass_ticks, (std::vector<long>{1, 1, 1, 3, 2, 2, 2}));
  EXPECT_FALSE(m.MoveChosen);
  EXPECT_EQ(rig.backend.tones().size(), 0u) << "no steps, no clicks";
}

TEST_F(MatchTest, ComputerWalksToItsLineClicksEachStepAndTakesAnExtraTurn) {
  s.PlayerName = {"", "COMPUTER", "Bob     "};
  s.Level = 1;
  int choices = 0;
  rig.program.hooks.computer_chose = [&] {
    ++choices;
    if (choices == 1) {
      // Lead the first choice far away, onto a line that closes a box.
      s.Board[15][26] = s.Board[15][28] = s.Board[14][27] = 1;
      s.ComputerMove = {16, 27};
    }
    if (choices == 2) rig.backend.TypeAhead(keys::Escape);
  };
  rig.program.hooks.line_scored = [&] { ++lines_scored; };
  PlayMatch(rig.program);

  EXPECT_EQ(lines_scored, 1);
  EXPECT_EQ(s.Board[16][27], 1);
  EXPECT_EQ(s.Score[1], 1);
  EXPECT_EQ(s.CurrentPlayer, 1) << "the box earned another turn";
  EXPECT_EQ(choices, 2) << "the computer chose again";
  EXPECT_EQ(rig.TonesOf(1250), 1);
  EXPECT_GT(rig.TonesOf(1000), 10);
  // The cursor travels one step per tick.
  std::vector<double> clicks;
  for (const RecordedTone& t : rig.backend.tones()) {
    if (t.hz == 1000) clicks.push_back(t.at);
  }
  for (std::size_t i = 1; i < clicks.size(); ++i) {
    EXPECT_EQ(std::lround((clicks[i] - clicks[i - 1]) * kTicksPerSecond), 1) << "step " << i;
  }
  EXPECT_EQ(rig.Beeps(), 0);
  EXPECT_EQ(rig.Text(23, 4, 16), "(1) COMPUTER..: ") << "the turn line is written again";
  EXPECT_EQ(rig.Text(18, 67, 6), "│  1  ") << "the box's left side was passed over";
}

// Types Escape when the computer's cursor takes its fifth step.
struct EscapeOnFifthClick : VirtualBackend {
  int clicks = 0;
  void QueueTone(double hz, double ticks) override {
    VirtualBackend::QueueTone(hz, ticks);
    if (hz == 1000 && ++clicks == 5) TypeAhead(keys::Escape);
  }
};

TEST(MatchEscapeTest, EscapeWhileTheComputersCursorTravels) {
  EscapeOnFifthClick backend;
  Console console(backend);
  Program p(console);
  p.state.PlayerName = {"", "COMPUTER", "COMPUTER"};
  p.hooks.computer_chose = [&] { p.state.ComputerMove = {16, 27}; };
  PlayMatch(p);
  EXPECT_EQ(backend.clicks, 5) << "no step after Escape";
  EXPECT_EQ(CountDrawnLines(p.state.Board), 0);
  EXPECT_NE((BoardPos{p.state.CursorRow, p.state.CursorCol}), (BoardPos{16, 27}));
  EXPECT_EQ(p.state.AbortFlag, 0);
}

TEST_F(MatchTest, KeysTypedDuringTheComputersTurnAreDroppedSilently) {
  s.PlayerName = {"", "COMPUTER", "Bob     "};
  rig.program.hooks.computer_chose = [&] {
    rig.backend.TypeAhead({Key::Char('a'), keys::Enter, keys::Left});
  };
  rig.backend.Press(keys::Escape);  // released once Bob's turn idles
  std::string status_at_escape;
  rig.backend.OnIdle([&] { status_at_escape = rig.Text(23, 4, 29); });
  PlayMatch(rig.program);
  EXPECT_EQ(lines_scored, 1);
  EXPECT_EQ(CountDrawnLines(s.Board), 1);
  EXPECT_EQ(rig.Beeps(), 0);
  EXPECT_EQ(s.CurrentPlayer, 2);
  EXPECT_EQ(status_at_escape, "(2) Bob.......: Geef Uw keuze");
}

TEST_F(MatchTest, EveryKeyTypedWhileTheComputerWalksIsLost) {
  s.PlayerName = {"", "COMPUTER", "Bob     "};
  rig.program.hooks.computer_chose = [&] { s.ComputerMove = {16, 27}; };
  // 30 Downs and 40 letters arrive while the computer's cursor travels, several per pass.
  for (int i = 0; i < 70; ++i) {
    rig.backend.TypeAtTime(0.3 + 0.02 * i, i < 30 ? keys::Down : Key::Char('a' + i % 26));
  }
  rig.backend.Press(keys::Escape);  // released once Bob's turn idles
  BoardPos cursor_at_bobs_turn{};
  std::size_t tones_at_bobs_turn = 0;
  rig.backend.OnIdle([&] {
    cursor_at_bobs_turn = {s.CursorRow, s.CursorCol};
    tones_at_bobs_turn = rig.backend.tones().size();
  });
  PlayMatch(rig.program);
  EXPECT_EQ(lines_scored, 1);
  EXPECT_EQ(s.Board[16][27], 1);
  EXPECT_EQ(cursor_at_bobs_turn, (BoardPos{16, 27})) << "no Down moved Bob's cursor";
  EXPECT_EQ(rig.Beeps(), 0) << "no letter beeped in Bob's turn";
  EXPECT_EQ(tones_at_bobs_turn, rig.backend.tones().size());
  EXPECT_EQ(rig.backend.PendingKeys(), 0u);
}

TEST_F(MatchTest, EscapeBehindOtherKeysEndsTheComputersTurnInThatPass) {
  s.PlayerName = {"", "COMPUTER", "COMPUTER"};
  rig.program.hooks.computer_chose = [&] {
    s.ComputerMove = {16, 27};
    rig.backend.TypeAhead({Key::Char('a'), keys::Down, keys::Escape, Key::Char('b')});
  };
  PlayMatch(rig.program);
  // The keys wait when the choice is made; that very pass reads them all and gives Escape
  // instead of its first step.
  EXPECT_EQ(rig.TonesOf(1000), 0);
  EXPECT_EQ(CountDrawnLines(s.Board), 0);
  EXPECT_EQ(rig.Beeps(), 0);
}

TEST_F(MatchTest, TwoComputersPlayToTheEndAndWaitForEscape) {
  s.PlayerName = {"", "COMPUTER", "COMPUTER"};
  s.Level = 2;
  rig.console.SeedRandom(2026);
  rig.backend.Press({Key::Char('x'), keys::Escape});
  PlayMatch(rig.program);
  EXPECT_EQ(lines_scored, 202);
  EXPECT_EQ(s.Score[1] + s.Score[2], 91);
  EXPECT_EQ(CountDrawnLines(s.Board), 202);
  EXPECT_EQ(rig.Beeps(), 1) << "the x at the winner line";
  const int winner = s.Score[1] > s.Score[2] ? 1 : 2;
  EXPECT_EQ(rig.Text(23, 4, 38),
            std::string("Winnaar: (") + char('0' + winner) + ") COMPUTER (Druk op ESCAPE)");
  EXPECT_EQ(rig.TonesOf(1250), 202);
}

}  // namespace
}  // namespace stip
