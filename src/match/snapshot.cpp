#include "match/snapshot.h"

#include <cctype>

#include "model/field.h"

namespace stip {
namespace {

// "STIP1", then fields separated by '|': the level, the player whose turn it is, the selected
// slot's row and column, the two scores, the two names in hexadecimal (code page 437 bytes),
// every line slot in scan order ('0' or '1') and every box cell by rows (its owner '0'-'2').
constexpr std::string_view kTag = "STIP1";
constexpr char kHex[] = "0123456789ABCDEF";

std::string Hex(const std::string& bytes) {
  std::string out;
  for (const unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int byte = 0;
    for (const char ch : text.substr(i, 2)) {
      const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      byte = byte * 16 + digit;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

// A small whole number of at most three digits.
std::optional<int> Number(std::string_view text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int n = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + (ch - '0');
  }
  return n;
}

// The owner mark of a box as the screen shows it: the digit among its three cells, or 0.
int OwnerOnScreen(Console& con, int br, int bc) {
  const int row = ScreenRowOf(br);
  const int col = OwnerMarkScreenCol(bc);
  for (int i = 0; i < 3; ++i) {
    const int ch = con.ReadScreenChar(row, col + i);
    if (ch == '1' || ch == '2') return ch - '0';
  }
  return 0;
}

}  // namespace

std::string SnapshotOfMatch(Program& p) {
  const GameState& s = p.state;
  std::string out(kTag);
  for (const int n : {s.Level, s.CurrentPlayer, s.CursorRow, s.CursorCol,
                      static_cast<int>(s.Score[1]), static_cast<int>(s.Score[2])}) {
    out += '|' + std::to_string(n);
  }
  out += '|' + Hex(s.PlayerName[1]) + '|' + Hex(s.PlayerName[2]) + '|';
  ForEachLineSlot([&](int r, int c) { out += s.Board[r][c] != 0 ? '1' : '0'; });
  out += '|';
  ForEachBox([&](int r, int c) { out += static_cast<char>('0' + OwnerOnScreen(p.console, r, c)); });
  return out;
}

std::optional<KeptMatch> ReadMatchSnapshot(std::string_view text) {
  std::array<std::string_view, 11> field;
  std::size_t n = 0;
  for (std::size_t from = 0;;) {
    const std::size_t bar = text.find('|', from);
    if (n == field.size()) return std::nullopt;
    field[n++] = text.substr(from, bar == std::string_view::npos ? bar : bar - from);
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  if (n != field.size() || field[0] != kTag) return std::nullopt;
  KeptMatch kept;
  GameState& s = kept.state;
  const auto level = Number(field[1]);
  const auto current = Number(field[2]);
  const auto row = Number(field[3]);
  const auto col = Number(field[4]);
  const auto score1 = Number(field[5]);
  const auto score2 = Number(field[6]);
  const auto name1 = FromHex(field[7]);
  const auto name2 = FromHex(field[8]);
  if (!level || !current || !row || !col || !score1 || !score2 || !name1 || !name2) {
    return std::nullopt;
  }
  if (*level > 3 || (*current != 1 && *current != 2)) return std::nullopt;
  if (name1->size() != kNameWidth || name2->size() != kNameWidth) return std::nullopt;
  // The names as the setup leaves them: printable code page 437 (no control bytes).
  for (const std::string* name : {&*name1, &*name2}) {
    for (const unsigned char ch : *name) {
      if (ch < 32 || ch == 127) return std::nullopt;
    }
  }
  s.Level = *level;
  s.CurrentPlayer = *current;
  s.CursorRow = *row;
  s.CursorCol = *col;
  s.Score = {0, static_cast<std::int16_t>(*score1), static_cast<std::int16_t>(*score2)};
  s.PlayerName = {"", *name1, *name2};
  bool on_slot = false;
  ForEachLineSlot([&](int r, int c) { on_slot |= r == s.CursorRow && c == s.CursorCol; });
  if (!on_slot) return std::nullopt;

  // Every line slot, then every box: each closed box owned, no other, the scores their sums.
  std::size_t i = 0;
  bool well_formed = field[9].size() == static_cast<std::size_t>(kLineSlots);
  ForEachLineSlot([&](int r, int c) {
    const char ch = i < field[9].size() ? field[9][i++] : '?';
    well_formed &= ch == '0' || ch == '1';
    s.Board[r][c] = ch == '1' ? 1 : 0;
  });
  const int drawn = CountDrawnLines(s.Board);
  if (!well_formed || drawn >= kLineSlots) return std::nullopt;  // a finished match is no match
  well_formed = field[10].size() == static_cast<std::size_t>(kBoxes);
  i = 0;
  std::array<int, 3> owned{};
  ForEachBox([&](int r, int c) {
    const char ch = i < field[10].size() ? field[10][i++] : '?';
    const int owner = ch >= '0' && ch <= '2' ? ch - '0' : -1;
    well_formed &= owner >= 0 && (owner != 0) == BoxClosed(s.Board, r, c);
    kept.owner[r][c] = owner > 0 ? owner : 0;
    if (owner > 0) ++owned[owner];
  });
  if (!well_formed || owned[1] != s.Score[1] || owned[2] != s.Score[2]) return std::nullopt;
  return kept;
}

}  // namespace stip
