// A match in progress as one short line of text, for a front-end that can keep it where a
// run of the program does not end (the web page's storage) and take it up again in the next
// run: the field's lines, the boxes' owners, the scores, the names, the level, whose turn it
// is and the selected line.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "match/match.h"

namespace stip {

// The match as it stands: the program's state, the owner marks as the screen shows them.
std::string SnapshotOfMatch(Program& p);

// What a snapshot holds, read back; nothing for text that is not a snapshot of a match in
// progress (cut short, changed, a line drawn without the boxes it closed owned, ...).
struct KeptMatch {
  GameState state;  // Board, PlayerName, Score, CurrentPlayer, CursorRow, CursorCol, Level
  std::array<std::array<int, kBoardCols>, kBoardRows> owner{};  // by box cell: 0, 1 or 2
};
std::optional<KeptMatch> ReadMatchSnapshot(std::string_view text);

}  // namespace stip
