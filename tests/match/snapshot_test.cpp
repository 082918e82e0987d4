// A match kept as a snapshot and taken up again: the same screen and state; text that is no
// snapshot of a match in progress is refused.
#include "match/snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/field.h"
#include "support/rig.h"

namespace stip {
namespace {

// The screen's rows with the selected slot's cells left out (they blink).
std::vector<std::string> RowsBesideCursor(const test::Rig& rig) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(rig.Row(row));
  const ScreenPos at = SlotScreenPos(rig.state.CursorRow, rig.state.CursorCol);
  for (int col = at.col; col < at.col + SlotScreenWidth(rig.state.CursorRow); ++col) {
    rows[at.row - 1][col - 1] = '?';
  }
  return rows;
}

struct Kept {
  std::string snapshot;
  std::vector<std::string> rows;  // the screen when it was kept
  int drops = 0;
};

// Plays a match of two people by the keys given, keeping it; the last snapshot, the screen
// then and how often it was dropped.
Kept PlayAndKeep(const std::vector<Key>& keys) {
  test::Rig rig;
  rig.state.PlayerName = {"", "Ann     ", "Bob     "};
  rig.state.Level = 0;
  Kept kept;
  rig.program.settings.keep_match = [&](const std::string& text) {
    if (text.empty()) {
      ++kept.drops;
      return;
    }
    kept.snapshot = text;
    kept.rows = RowsBesideCursor(rig);
  };
  rig.backend.Press(keys);
  test::RunUntilScriptEnds([&] { PlayMatch(rig.program); });
  return kept;
}

TEST(MatchSnapshot, AKeptMatchIsTakenUpWithItsScreenAndStateAndDroppedOnEscape) {
  // Around the top-left box by clicks: top, left, right (Ann, Bob, Ann), then Bob closes it
  // with the bottom and, his turn again, selects the bottom-right line.
  std::vector<Key> keys;
  for (const BoardPos slot : {BoardPos{2, 3}, BoardPos{3, 2}, BoardPos{3, 4}, BoardPos{4, 3}}) {
    keys.insert(keys.end(), 2, Key::Click(SlotScreenPos(slot.row, slot.col)));
  }
  keys.push_back(Key::Click(SlotScreenPos(16, 27)));
  const Kept kept = PlayAndKeep(keys);
  ASSERT_FALSE(kept.snapshot.empty());
  EXPECT_EQ(kept.drops, 1) << "dropped when the script's end left the match";
  const std::optional<KeptMatch> read = ReadMatchSnapshot(kept.snapshot);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->state.Score[2], 1);
  EXPECT_EQ(read->owner[3][3], 2);
  EXPECT_EQ(read->state.CurrentPlayer, 2);
  EXPECT_EQ(CountDrawnLines(read->state.Board), 4);

  test::Rig again;
  std::vector<std::string> resumed;
  BoardPos selected{};
  again.backend.OnIdle([&] {
    if (!resumed.empty()) return;
    resumed = RowsBesideCursor(again);
    selected = {again.state.CursorRow, again.state.CursorCol};
  });
  again.backend.Press(keys::Escape);
  PlayMatch(again.program, &*read);
  EXPECT_EQ(resumed, kept.rows) << "the screen as it was kept";
  EXPECT_EQ(selected, (BoardPos{read->state.CursorRow, read->state.CursorCol}));
  EXPECT_EQ(again.state.Score[2], 1);
}

TEST(MatchSnapshot, TextThatIsNoSnapshotOfAMatchInProgressIsRefused) {
  const std::string good = PlayAndKeep({keys::Enter, keys::Down}).snapshot;
  ASSERT_TRUE(ReadMatchSnapshot(good));
  const auto replaced = [&](std::size_t at, const std::string& with) {
    std::string text = good;
    text.replace(at, with.size(), with);
    return text;
  };
  const std::size_t lines = good.rfind('|', good.rfind('|') - 1) + 1;
  const std::size_t owners = good.rfind('|') + 1;
  const struct {
    std::string text;
    const char* what;
  } cases[] = {
      {"", "nothing"},
      {good.substr(0, good.size() - 1), "cut short"},
      {good + "0", "one box too many"},
      {"STIP2" + good.substr(5), "another tag"},
      {replaced(6, "4"), "a level there is not"},
      {replaced(8, "3"), "a third player's turn"},
      {replaced(lines, "2"), "a line neither drawn nor open"},
      {replaced(owners, "1"), "an open box owned"},
      {replaced(good.find("|0|0|") + 1, "1"), "a score no box stands for"},
      {replaced(good.find("416E6E"), "0A6E6E"), "a control character in a name"},
      {replaced(good.find("416E6E"), "4G6E6E"), "a name not in hexadecimal"},
      {replaced(lines, std::string(kLineSlots, '1')), "every line drawn, no box owned"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadMatchSnapshot(c.text)) << c.what;
}

}  // namespace
}  // namespace stip
