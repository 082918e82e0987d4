#include "instructions/instructions.h"

#include <string>

#include "console/key_wait.h"
#include "instructions/pages.h"
#include "model/frame.h"

namespace stip {
namespace {

constexpr int kTextCol = 6;

// True for the keys that end the wait: Escape always, PgUp and PgDn where a page lies that way.
bool TurnsOrLeaves(const Key& key, int page) {
  return key == keys::Escape || (key == keys::PgUp && page > 1) ||
         (key == keys::PgDn && page < kInstructionPages);
}

}  // namespace

void DrawInstructionPage(Program& p, int n) {
  std::string words = "Instrukties, pagina " + std::to_string(n) + ".";
  for (const PageLine& line : InstructionPageLines(n)) {
    p.console.MoveCursor(line.row, kTextCol);
    p.console.WriteText(line.text);
    // The page's lines run on as one text, without the blanks that align them.
    std::string_view text = line.text;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty()) words += " " + std::string(text);
  }
  p.console.Say(words);
}

void ShowInstructions(Program& p) {
  Console& con = p.console;
  const ColourSchemeT& cs = p.state.ColourScheme;
  DrawScreenFrame(p);
  p.SetColour(cs.Caption);
  con.MoveCursor(3, 5);
  con.WriteText(" INSTRUKTIES STIPPELVELD" + std::string(47, ' '));
  con.MoveCursor(22, 5);
  con.WriteText(" [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ");

  int page = 1;
  for (;;) {
    // Only the text rows change when the page turns; heading and legend stay.
    p.SetColour(cs.Window);
    ClearWindowRows(p, kWindowFirstRow + 1, kWindowLastRow - 1);
    DrawInstructionPage(p, page);

    DiscardTypedKeys(con);
    const Key key = AwaitAcceptedKey(con, [page](const Key& k) { return TurnsOrLeaves(k, page); });
    if (key == keys::Escape) return;
    page += key == keys::PgDn ? 1 : -1;
  }
}

}  // namespace stip
