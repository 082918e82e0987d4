/*
 * Fills PlayerName for both players, one question row each, going from a J/N answer to a typed
 * name or the fixed computer name. Escape at either question sets AbortFlag, which is never
 * cleared here, so the caller resets it beforehand.
 */
#include "setup/setup.h"

#include <string>

#include "console/key_wait.h"
#include "model/frame.h"
#include "setup/edit_field.h"

namespace stip {
namespace {

constexpr int kQuestionCol = 20;
constexpr int kFieldCol = 46;

// Player 1 is asked on row 14, player 2 on row 16.
int PlayerRow(int i) { return 12 + 2 * i; }

std::string PlayerLabel(int i) { return "Speler " + std::to_string(i); }

// Capitals for the letters a to z only; every other key stays as it is.
Key ToCapital(const Key& key) {
  if (key.is_char() && key.code() >= 'a' && key.code() <= 'z') {
    return Key::Char(static_cast<std::uint8_t>(key.code() - 'a' + 'A'));
  }
  return key;
}

// Waits for J or N (either case) and returns it in capitals, or Escape.
Key AskComputerOrHuman(Console& con) {
  // The test capitalises only its own copy, so the accepted key is converted once more and callers
  // need compare with 'J' and 'N' alone.
  return ToCapital(AwaitAcceptedKey(con, [](const Key& k) {
    const Key key = ToCapital(k);
    return key == keys::Escape || key == Key::Char('J') || key == Key::Char('N');
  }));
}

}  // namespace

void SetUpPlayers(Program& p) {
  Console& con = p.console;
  GameState& s = p.state;
  p.SetColour(s.ColourScheme.Window);
  ClearWindowRows(p, 11, kWindowLastRow);

  for (int i = 1; i <= 2; ++i) {
    const int row = PlayerRow(i);
    p.SetColour(s.ColourScheme.Window);
    con.MoveCursor(row, kQuestionCol);
    con.WriteText(PlayerLabel(i) + ": ............... COMPUTER? (J/N)");
    con.Say(PlayerLabel(i) + ": COMPUTER? (J/N)");
    DiscardTypedKeys(con);
    const Key answer = AskComputerOrHuman(con);
    if (answer == keys::Escape) {
      s.AbortFlag = 1;
      return;
    }
    con.MoveCursor(row, kQuestionCol);
    con.WriteText(std::string(50, ' '));

    if (answer == Key::Char('N')) {
      con.MoveCursor(row, kQuestionCol);
      // This prompt is 26 characters long, so from column 20 it leaves the cursor at column 46,
      // kFieldCol, where the name is typed.
      con.WriteText(PlayerLabel(i) + ": Wat is Uw naam? ");
      con.Say(PlayerLabel(i) + ": Wat is Uw naam?");
      con.SetColour(kBlack, kLightGrey);
      std::string name;
      if (EditField(con, name, kNameWidth, "") == EditOutcome::Abandoned) {
        s.AbortFlag = 1;
        return;
      }
      // A field left wholly blank falls back to "Speler 1" or "Speler 2", 8 characters long, the
      // length CheckStorage demands of a name.
      if (name == std::string(kNameWidth, ' ')) {
        name = PlayerLabel(i);
        con.MoveCursor(row, kFieldCol);
        con.WriteText(name);
      }
      s.PlayerName[i] = name;
    } else {
      s.PlayerName[i] = kComputerName;
      con.MoveCursor(row, kQuestionCol);
      con.WriteText(PlayerLabel(i) + ": ............... ");
      con.SetColour(kBlack, kLightGrey);
      con.MoveCursor(row, kFieldCol);
      con.WriteText(kComputerName);
    }
  }
}

}  // namespace stip
