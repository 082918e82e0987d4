/*
 * Drives EditField with scripted keys and checks the outcome, the returned text, the cursor and
 * the cells on and around the field. EditRun prepares a marked row and places the cursor, because
 * the editor is given no position and starts where the cursor stands. Its idle callback records
 * the screen at each wait, so what remains afterwards is the state before the last key taken. A
 * table of cases feeds one parameterised test; separate tests cover typeahead, Escape and a field
 * that ends at the right edge.
 */
#include "setup/edit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/rig.h"

namespace stip {
namespace {

using test::Rig;

constexpr int kRow = 14;
constexpr int kOrigin = 46;

// What the screen showed while the editor waited for its last key.
struct Snapshot {
  std::string field;  // the field's cells and one cell either side
  ScreenPos cursor;
  bool cursor_visible = false;
};

// An editor run on row 14 from column 46, with '#' in the cells around the field so that a
// write outside the field shows.
struct EditRun {
  Rig r;
  Snapshot last;
  int width = 8;

  explicit EditRun(int w = 8) : width(w) {
    r.console.SetColour(7, 0);
    // Marks start four cells before the field. For width 8 the 16 marks fill columns 42-57, which
    // leaves four on each side of the field in 46-53.
    r.console.MoveCursor(kRow, kOrigin - 4);
    r.console.WriteText(std::string(static_cast<std::size_t>(width) + 8, '#'));
    // Set after the marks, so that field cells (0 on 7) differ from their neighbours (7 on 0) in
    // colour too. The editor is expected to draw in these colours and leave them current.
    r.console.SetColour(0, 7);
    r.console.MoveCursor(kRow, kOrigin);
    // The callback holds this, so an EditRun must stay where it was constructed: a copied or moved
    // one would still have its snapshots written to the old object.
    r.backend.OnIdle([this] {
      // For width 8 this reads columns 45-54: one mark, the eight cells, one mark.
      last = {r.Text(kRow, kOrigin - 1, width + 2), r.console.CursorPosition(),
              r.console.CursorVisible()};
    });
  }
  EditOutcome Run(std::string& text, const std::string& initial = "") {
    return EditField(r.console, text, width, initial);
  }
};

// The cast keeps codes above 0x7f positive: where char is signed, '\x82' is -126 and becomes 130
// here.
Key Ch(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }
std::vector<Key> Typed(const std::string& s) {
  std::vector<Key> out;
  for (char c : s) out.push_back(Ch(c));
  return out;
}
// Takes a by value, so a chain such as Typed("AB") + std::vector{Home} + Typed("x") extends its
// own copy and keeps the keys in reading order.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct EditCase {
  const char* name;
  std::string initial;
  std::vector<Key> keys;  // before the final Enter
  std::string result;     // as returned after Enter, padded to the width
  // A screen column: 46 is the first cell, and 46 + width is the place just behind a full field,
  // where the cursor may stand although no letter fits there.
  int cursor_col;         // where the text cursor stood before Enter
  // Compared as readable screen text, while result holds the raw character codes; the two differ
  // for a code such as 0x82, which the screen shows as é.
  std::string field;      // the field's cells before Enter, between the '#' neighbours
  // Last and defaulted, so that only cases with another width have to give it.
  int width = 8;
  // Names the case in test output (instead of dumping its bytes).
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

// The table is built on the first call and is static, so the returned reference stays valid.
const std::vector<EditCase>& Cases() {
  using namespace keys;
  // In TypingOverwrites, ABCD leaves the cursor on 50, Home puts it on 46, Right on 47, and x
  // replaces B and moves on to 48. In InsOnEmptyGivesABlank the inserted blank counts as text, so
  // End goes to 47 although the padded result looks empty. An initial text that fills the field is
  // replaced only by a character typed as the first key. After Left, Right, Home, End or Unknown
  // it stays, and the x behind Unknown is then refused because the field is full. The shorter Jan
  // is extended instead.
  static const std::vector<EditCase> cases = {
      {"NinthLetterIgnored", "", Typed("ABCDEFGHI"), "ABCDEFGH", 54, "ABCDEFGH"},
      {"TypingOverwrites", "", Typed("ABCD") + std::vector{Home, Right} + Typed("x"), "AxCD    ",
       48, "AxCD    "},
      {"BackspaceAtEnd", "", Typed("ABCD") + std::vector{Backspace}, "ABC     ", 49, "ABC     "},
      {"DeleteOnB", "", Typed("ABCD") + std::vector{Home, Right, Del}, "ACD     ", 47, "ACD     "},
      {"BackspaceOnB", "", Typed("ABCD") + std::vector{Home, Right, Backspace}, "BCD     ", 46,
       "BCD     "},
      {"DeleteOnEmpty", "", {Del}, "        ", 46, "        "},
      {"DeleteAfterLast", "", Typed("AB") + std::vector{Del}, "AB      ", 48, "AB      "},
      {"BackspaceAtStart", "", Typed("AB") + std::vector{Home, Backspace}, "AB      ", 46,
       "AB      "},
      {"BackspaceAtStartOfFullText", "", Typed("ABCDEFGH") + std::vector{Home, Backspace},
       "ABCDEFGH", 46, "ABCDEFGH"},
      {"LeftAtStart", "", Typed("AB") + std::vector{Home, Left}, "AB      ", 46, "AB      "},
      {"InsDropsLastOfFullText", "", Typed("ABCDEFGH") + std::vector{Home, Right, Ins}, "A BCDEFG",
       47, "A BCDEFG"},
      {"InsOnEmptyGivesABlank", "", {Ins, End}, "        ", 47, "        "},
      {"InsAtFrontShiftsText", "", Typed("AB") + std::vector{Home, Ins}, " AB     ", 46,
       " AB     "},
      {"InsAfterLastDoesNothing", "", Typed("AB") + std::vector{Ins}, "AB      ", 48, "AB      "},
      {"RightAfterLastAppendsBlank", "", Typed("AB") + std::vector{Ins, Right} + Typed("C"),
       "AB C    ", 50, "AB C    "},
      {"FullFieldIgnoresRightDeleteTyping", "",
       Typed("ABCDEFGH") + std::vector{Right, Del, Ch('X'), End}, "ABCDEFGH", 54, "ABCDEFGH"},
      {"HomeOnFullField", "", Typed("ABCDEFGH") + std::vector{Home}, "ABCDEFGH", 46, "ABCDEFGH"},
      {"EndAfterHome", "", Typed("Jan") + std::vector{Home, End}, "Jan     ", 49, "Jan     "},
      {"LeadingBlanksKept", "", Typed("  Al"), "  Al    ", 50, "  Al    "},
      {"EmptyField", "", {}, "        ", 46, "        "},
      {"OtherKeysIgnored", "",
       Typed("Jo") + std::vector{F(1), Up, Down, Tab, PgUp, Ch(1), Unknown, Key::Click({12, 46})},
       "Jo      ", 48, "Jo      "},
      {"FullInitialKeptAfterAnUnknownKey",
       "ABCDEFGH",
       {Unknown, Ch('x')},
       "ABCDEFGH",
       54,
       "ABCDEFGH"},
      {"HighCodesAreCharacters",
       "",
       {Ch('\x82'), Ch('\x7f'), Ch('\xa4')},
       "\x82\x7f\xa4     ",
       49,
       "é⌂ñ     "},
      {"DeleteInMiddleBlanksOldLastCell", "", Typed("ABCDEFGH") + std::vector{Home, Del, Del},
       "CDEFGH  ", 46, "CDEFGH  "},
      {"FullInitialReplacedByTypedLetter", "ABCDEFGH", Typed("x"), "x       ", 47, "x       "},
      {"FullInitialReplacedByTypedBlank", "ABCDEFGH", Typed(" "), "        ", 47, "        "},
      {"FullInitialKeptAfterRight", "ABCDEFGH", {Right, Backspace}, "ABCDEFG ", 53, "ABCDEFG "},
      {"FullInitialKeptAfterEnd", "ABCDEFGH", {End}, "ABCDEFGH", 54, "ABCDEFGH"},
      {"FullInitialKeptAfterLeftThenOverwrites",
       "ABCDEFGH",
       {Left, Ch('z')},
       "ABCDEFGz",
       54,
       "ABCDEFGz"},
      {"FullInitialOnlyFirstKeyReplaces", "ABCDEFGH", {Home, Ch('x')}, "xBCDEFGH", 47, "xBCDEFGH"},
      {"ShortInitialIsExtended", "Jan", Typed("x"), "Janx    ", 50, "Janx    "},
      {"WidthOneField", "", Typed("ab"), "a", 47, "a", 1},
      {"WidthThreeIns", "", Typed("abc") + std::vector{Home, Ins}, " ab", 46, " ab", 3},
  };
  return cases;
}

class EditFieldCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditFieldCases, KeysGiveTextCursorAndCells) {
  const EditCase& c = GetParam();
  EditRun run(c.width);
  run.r.backend.Press(c.keys);
  // Enter comes last, so the final snapshot shows the effect of all the keys of the case.
  run.r.backend.Press(keys::Enter);
  // No case expects this value, so a result that was not written back would show.
  std::string text = "unchanged";
  EXPECT_EQ(run.Run(text, c.initial), EditOutcome::Accepted);
  EXPECT_EQ(text, c.result);
  EXPECT_EQ(run.last.field, "#" + c.field + "#") << "cells outside the field must stay";
  EXPECT_EQ(run.last.cursor, (ScreenPos{kRow, c.cursor_col}));
  EXPECT_TRUE(run.last.cursor_visible);
  EXPECT_TRUE(run.r.backend.tones().empty()) << "the editor makes no sound";
  // After Enter the cursor is hidden on the first cell and the field shows the last drawing.
  EXPECT_EQ(run.r.console.CursorPosition(), (ScreenPos{kRow, kOrigin}));
  EXPECT_FALSE(run.r.console.CursorVisible());
  EXPECT_EQ(run.r.Text(kRow, kOrigin - 1, c.width + 2), "#" + c.field + "#");
  EXPECT_EQ(run.r.screen().Attrs(kRow, kOrigin, c.width),
            std::string(static_cast<std::size_t>(c.width), static_cast<char>(MakeAttr(0, 7))));
  EXPECT_EQ(run.r.console.CurrentAttr(), MakeAttr(0, 7)) << "colours are left as they were";
}

// The case name becomes part of the test name, so names have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, EditFieldCases, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(EditField, BlanksTheFieldAndWaitsWithTheCursorOnItsFirstCell) {
  EditRun run;
  run.r.backend.Press(keys::Enter);
  std::string text;
  run.Run(text);
  EXPECT_EQ(run.last.field, "#        #");
  EXPECT_EQ(run.last.cursor, (ScreenPos{kRow, kOrigin}));
  EXPECT_TRUE(run.last.cursor_visible);
}

TEST(EditField, KeysTypedBeforeTheStartAreDiscarded) {
  EditRun run;
  // Were these taken, Escape would abandon the edit. Keys given through Press survive the discard
  // at the start, which is why Jo and Enter still arrive.
  run.r.backend.TypeAhead(Typed("Zz") + std::vector{keys::Escape, keys::Enter});
  run.r.backend.PressText("Jo");
  run.r.backend.Press(keys::Enter);
  std::string text;
  EXPECT_EQ(run.Run(text), EditOutcome::Accepted);
  EXPECT_EQ(text, "Jo      ");
}

TEST(EditField, EscapeAbandonsAtOnceAndLeavesTheTextAlone) {
  // Escape as the very first key, and Escape after typing with the cursor moved back into the
  // text.
  for (const std::vector<Key>& before :
       {std::vector<Key>{}, Typed("Piet") + std::vector{keys::Left}}) {
    EditRun run;
    run.r.backend.Press(before);
    run.r.backend.Press({keys::Escape, Ch('x'), keys::Enter});
    std::string text = "previous";
    EXPECT_EQ(run.Run(text), EditOutcome::Abandoned);
    EXPECT_EQ(text, "previous");
    // Escape is taken from the queue; the x and the Enter behind it remain.
    EXPECT_EQ(run.r.backend.PendingKeys(), 2u) << "keys after Escape are not taken";
    EXPECT_EQ(run.r.Text(kRow, kOrigin - 1, 10), run.last.field) << "nothing drawn on Escape";
    EXPECT_FALSE(run.r.console.CursorVisible());
  }
}

TEST(EditField, FieldEndingAtTheRightEdgeKeepsTheCursorOnScreen) {
  Rig r;
  std::vector<Fault> faults;
  // Without a trap a console fault is thrown; here it is collected, so that an attempt to move off
  // the screen shows in the last check.
  r.console.SetFaultTrap([&](const Fault& f) { faults.push_back(f); });
  ScreenPos cursor;
  r.backend.OnIdle([&] { cursor = r.console.CursorPosition(); });
  // Eight cells from column 73 end at 80. After the eighth letter the cursor would belong on 81,
  // so it has to stay on 80, whereas a full field from column 46 leaves it on 54.
  r.console.MoveCursor(5, 73);
  r.backend.PressText("ABCDEFGH");
  r.backend.Press(keys::Enter);
  std::string text;
  EXPECT_EQ(EditField(r.console, text, 8, ""), EditOutcome::Accepted);
  EXPECT_EQ(text, "ABCDEFGH");
  EXPECT_EQ(cursor, (ScreenPos{5, 80}));
  EXPECT_TRUE(faults.empty());
}

}  // namespace
}  // namespace stip
