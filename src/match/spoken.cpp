// The match in words: short Dutch sentences built from the field, the names and the scores,
// composed only where a screen reader listens.
#include "match/spoken.h"

#include "model/field.h"

namespace stip {
namespace {

// A name without the blanks that pad it to eight characters.
std::string Trimmed(const std::string& name) {
  // "Ann" padded with five blanks has its last non-blank at index 2, so three characters stay; a
  // name that is empty or all blanks gives npos and becomes "".
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// "(1) Ann", as the turn line and the winner line name a player.
std::string PlayerInWords(const GameState& s, int player) {
  return "(" + std::to_string(player) + ") " + Trimmed(s.PlayerName[player]);
}

// Tells the listener whether Enter can place a line here: PlaceOneLine only beeps on a slot that
// is already drawn.
std::string CursorInWords(const GameState& s) {
  const bool drawn = s.Board[s.CursorRow][s.CursorCol] != 0;
  return SlotInWords({s.CursorRow, s.CursorCol}) + (drawn ? ", getrokken" : ", leeg");
}

}  // namespace

// Dots lie on even rows and columns, so halving gives their number: slot (2, 3) is row 1 between
// dots 1 and 2, slot (3, 2) is column 1 between dots 1 and 2.
std::string SlotInWords(BoardPos slot) {
  const auto n = [](int k) { return std::to_string(k); };
  if (slot.row % 2 == 0) {
    const int dot = (slot.col - 1) / 2;
    return "rij " + n(slot.row / 2) + ", horizontaal, tussen stip " + n(dot) + " en " + n(dot + 1);
  }
  const int dot = (slot.row - 1) / 2;
  return "kolom " + n(slot.col / 2) + ", verticaal, tussen stip " + n(dot) + " en " + n(dot + 1);
}

void SayCursor(Program& p) {
  if (!p.console.Listening()) return;
  p.console.Say(CursorInWords(p.state));
}

void SayTurn(Program& p) {
  if (!p.console.Listening()) return;
  const GameState& s = p.state;
  if (IsComputer(s.PlayerName[s.CurrentPlayer])) return;  // said once it has chosen
  p.console.Say(PlayerInWords(s, s.CurrentPlayer) + ": Geef Uw keuze. " + CursorInWords(s));
}

void SayLevel(Program& p) {
  if (!p.console.Listening()) return;
  static constexpr const char* kLevelNames[] = {"", "Beginners", "Gevorderden", "Meester"};
  const int level = p.state.Level;
  // Keeps the index inside the table; a resumed snapshot may carry level 0, which is then not
  // spoken.
  if (level < 1 || level > 3) return;
  p.console.Say(std::string("Niveau: ") + kLevelNames[level]);
}

// The word is fixed, so no sentence has to be composed and Listening is not asked first.
void SayEdge(Program& p) { p.console.Say("rand"); }

void SayComputerChose(Program& p) {
  if (!p.console.Listening()) return;
  p.console.Say(PlayerInWords(p.state, p.state.CurrentPlayer) + ": Dit is mijn keuze !!!");
}

// Must run after ScoreClosedBoxes and before ApplyTurnRule: the scores are then new, while
// CurrentPlayer is still the one who drew the line.
void SayLinePlaced(Program& p, int boxes) {
  if (!p.console.Listening()) return;
  const GameState& s = p.state;
  std::string text = "Lijn getrokken: " + SlotInWords({s.CursorRow, s.CursorCol}) + ".";
  if (boxes > 0) {
    text += boxes == 1 ? " 1 vierkantje" : " " + std::to_string(boxes) + " vierkantjes";
    text += " voor " + PlayerInWords(s, s.CurrentPlayer) + ". Stand: " + Trimmed(s.PlayerName[1]) +
            " " + std::to_string(s.Score[1]) + ", " + Trimmed(s.PlayerName[2]) + " " +
            std::to_string(s.Score[2]) + ".";
  }
  p.console.Say(text);
}

void SayWinner(Program& p) {
  if (!p.console.Listening()) return;
  const GameState& s = p.state;
  const int winner = s.Score[1] > s.Score[2] ? 1 : 2;
  // 3 - winner is the other player: 2 for 1, 1 for 2.
  p.console.Say("Winnaar: " + PlayerInWords(s, winner) + ", " + std::to_string(s.Score[winner]) +
                " tegen " + std::to_string(s.Score[3 - winner]) + " (Druk op ESCAPE)");
}

}  // namespace stip
