/*
 * Checks the three instruction pages and the key loop that turns them. The expected text is held
 * as UTF-8 by screen row, brought to a block of 71 columns, and compared with the same block read
 * from the screen. The drawing tests call the page routine directly; the others script keys, run
 * ShowInstructions until Escape, and use a callback at each wait for a key to record the page
 * shown and the beeps so far. What happened is then read from that list of waits.
 */
#include "instructions/instructions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/rig.h"

namespace stip {
namespace {

using test::Rig;

using Page = std::map<int, std::string>;  // row -> line from column 6, as UTF-8

// Built once and handed out by reference, so references into a page stay valid. The vector counts
// from 0 and pages from 1, so callers subtract one. A row that is absent from the map is a row the
// page must leave alone.
const std::vector<Page>& ExpectedPages() {
  static const std::vector<Page> pages = {
      {
          {6, "Stippelveld is een spel, dat onder verschillende namen bekend is."},
          {7, "Het wordt ook vaak `kamertje verhuren' of `kaaskistjes maken'"},
          {8, "genoemd."},
          {10, "Het speelveld bestaat uit een verzameling losse punten."},
          {11, "Tussen deze punten moeten de spelers om beurten lijnen trekken,"},
          {12, "en wel zodanig, dat een lijn horizontaal of vertikaal twee punten"},
          {13, "met elkaar verbindt."},
          {15, "Zodra door het trekken van een lijn een vierkant vol wordt gemaakt,"},
          {16, "zodat één veld volledig wordt ingesloten door vier lijnen, dan"},
          {17, "wordt dit veld eigendom van degene, die de laatste lijn getrokken"},
          {18, "heeft, en mag deze speler nog een keer. Soms kan een speler zo"},
          {19, "achter elkaar een hele serie vierkantjes dichtmaken."},
      },
      {
          {6, "In het begin zal het makkelijk zijn om een lijntje te trekken, maar"},
          {7, "na een tijdje kan één lijntje ervoor zorgen, dat de tegenspeler een"},
          {8, "heleboel vierkantjes tegelijk kan dichtmaken."},
          {10, "Het spel eindigt als alle vierkantjes dichtgemaakt zijn."},
          {11, "De speler die de meeste velden heeft, is de winnaar."},
          {13, "Eén van de spelers (of allebei) kan eventueel door de computer"},
          {14, "gespeeld worden. In dat geval kan het spelniveau ingesteld worden"},
          {15, "op `beginners' of `gevorderden', en speelt de computer deze spelers"},
          {16, "geheel automatisch."},
          {17, "De spelers die niet door de computer worden gespeeld, moeten, zodra"},
          {18, "ze aan de beurt zijn, met de pijltjestoetsen het knipperende lijntje"},
          {19, "op het scherm naar de juiste plaats bewegen, en dan op ENTER drukken."},
      },
      {
          {6, "Dichtgemaakte velden worden voorzien van een getal `1' of `2',"},
          {7, "die aangeven welke speler eigenaar van dat veld is geworden."},
          {9, "Rechtsonder in de balk wordt voor beide spelers aangegeven, hoeveel"},
          {10, "velden zij bezitten."},
          {12, "Het spel kan eventueel voortijdig afgebroken worden door op de"},
          {13, "[Escape]-toets te drukken."},
          {16, "Wij wensen U veel plezier met STIPPELVELD."},
      },
  };
  return pages;
}

// Rows 4-21, columns 5-75 as they must show page n: its lines from column 6, blanks elsewhere.
std::vector<std::string> PageArea(int n) {
  std::vector<std::string> rows;
  for (int row = 4; row <= 21; ++row) {
    const auto& page = ExpectedPages()[static_cast<std::size_t>(n - 1)];
    const auto it = page.find(row);
    // Going to code page 437 and back puts the expected text through the same character set as the
    // screen, so both sides of a comparison are spelled alike.
    std::string line = " " + (it == page.end() ? "" : Cp437ToUtf8(Utf8ToCp437(it->second)));
    // Counts screen cells, not UTF-8 bytes: an é is two bytes but one cell. For "genoemd." the
    // line with its leading blank is 9 cells, so 62 blanks fill it to 71. The subtraction is
    // unsigned, so a line must not exceed 71 cells.
    const std::size_t glyphs = Utf8ToCp437(line).size();
    line += std::string(71 - glyphs, ' ');
    rows.push_back(line);
  }
  return rows;
}

std::vector<std::string> ShownArea(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 4; row <= 21; ++row) rows.push_back(screen.Text(row, 5, 71));
  return rows;
}

TEST(InstructionPage, WritesEachLineAtColumnSixAndNothingElse) {
  for (int n = 1; n <= 3; ++n) {
    Rig r;
    // The filler has a colour of its own as well as its own character, so the attribute check
    // below can tell cells the page wrote from cells it left.
    r.console.SetColour(2, 1);
    for (int row = 1; row <= 25; ++row) {
      r.console.MoveCursor(row, 1);
      r.console.WriteText(std::string(80, '#'));
    }
    r.console.SetColour(15, 6);
    DrawInstructionPage(r.program, n);
    const Page& page = ExpectedPages()[static_cast<std::size_t>(n - 1)];
    for (int row = 1; row <= 25; ++row) {
      const auto it = page.find(row);
      if (it == page.end()) {
        EXPECT_EQ(r.Row(row), std::string(80, '#')) << "page " << n << " row " << row;
        continue;
      }
      const int len = static_cast<int>(Utf8ToCp437(it->second).size());
      // Text starts in column 6, so its last column is 5 + len. The longest line, the last of page
      // 2, has 69 characters and ends exactly at 74.
      EXPECT_LE(5 + len, 74) << "ends by column 74";
      EXPECT_EQ(r.Text(row, 6, len), it->second);
      // The filler on both sides of the text must survive, which shows that the page writes no
      // padding around its lines.
      EXPECT_EQ(r.Text(row, 5, 1), "#");
      EXPECT_EQ(r.Text(row, 6 + len, 1), "#");
      EXPECT_EQ(r.screen().Attrs(row, 6, len),
                std::string(static_cast<std::size_t>(len), static_cast<char>(MakeAttr(15, 6))));
    }
  }
}

TEST(InstructionPage, AccentsAreCodePage437Bytes) {
  Rig r;
  DrawInstructionPage(r.program, 2);
  EXPECT_EQ(r.screen().at(13, 7).ch, 130) << "é of Eén";
  EXPECT_EQ(r.screen().at(15, 9).ch, '`');
  EXPECT_EQ(r.screen().at(15, 19).ch, '\'');
}

struct InstructionsTest : ::testing::Test {
  Rig r;
  struct Wait {
    std::vector<std::string> area;
    int beeps;
  };
  std::vector<Wait> waits;  // what was shown at each wait for a key
  void SetUp() override {
    // Runs whenever the program waits for a key, after the drawing for the previous key is done.
    // The beep count is a running total, not the beeps of that one wait.
    r.backend.OnIdle([this] { waits.push_back({ShownArea(r.screen()), r.Beeps()}); });
  }
};

TEST_F(InstructionsTest, FirstPageWithHeadingAndLegendInTheFrame) {
  r.backend.Press(keys::Escape);
  ShowInstructions(r.program);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].area, PageArea(1));
  const std::string caption(71, static_cast<char>(MakeAttr(0, 7)));
  // The heading takes 24 cells and the blanks 47, filling the 71 columns between the frame's sides
  // in columns 4 and 76.
  EXPECT_EQ(r.Text(3, 5, 71), " INSTRUKTIES STIPPELVELD" + std::string(47, ' '));
  EXPECT_EQ(r.Text(22, 5, 71),
            " [Esc] Hoofdmenu     [PgUp] Vorige pagina     [PgDn] Volgende pagina   ");
  EXPECT_EQ(r.screen().Attrs(3, 5, 71), caption);
  EXPECT_EQ(r.screen().Attrs(22, 5, 71), caption);
  for (int row = 4; row <= 21; ++row) {
    EXPECT_EQ(r.screen().Attrs(row, 5, 71), std::string(71, static_cast<char>(MakeAttr(15, 6))));
  }
  EXPECT_EQ(r.Text(2, 1, 6), "░░░╔══");
  EXPECT_EQ(r.Text(12, 76, 4), "║░░░");
  EXPECT_EQ(r.Beeps(), 0);
}

TEST_F(InstructionsTest, PagingTurnsBothWaysAndBeepsAtTheEnds) {
  r.backend.Press({keys::PgUp, keys::PgDn, keys::PgDn, keys::PgDn, keys::PgUp, keys::PgUp,
                   keys::PgUp, keys::Escape, keys::PgDn});
  // A mark outside the text rows shows whether anything but rows 4-21 is drawn again.
  bool marked = false;
  // This callback must take the place of the one from SetUp: both append to waits, and the count
  // checked below allows one entry per wait.
  r.backend.OnIdle([&] {
    // The mark is written at the first wait, after the frame has been drawn. Written before
    // ShowInstructions, it could be wiped by that first drawing and would prove nothing about
    // paging.
    if (!marked) {
      r.console.MoveCursor(25, 1);
      r.console.WriteText("M");
      marked = true;
    }
    waits.push_back({ShownArea(r.screen()), r.Beeps()});
  });
  ShowInstructions(r.program);
  // One wait per key up to the Escape; each shows the state the key before left.
  const std::vector<int> pages = {1, 1, 2, 3, 3, 2, 1, 1};
  const std::vector<int> beeps = {0, 1, 1, 1, 2, 2, 2, 3};
  ASSERT_EQ(waits.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(waits[i].area, PageArea(pages[i])) << "wait " << i;
    EXPECT_EQ(waits[i].beeps, beeps[i]) << "wait " << i;
  }
  // The PgDn after the Escape is still queued, so the loop read nothing further once it had its
  // Escape.
  EXPECT_EQ(r.backend.PendingKeys(), 1u) << "Escape returns at once";
  EXPECT_EQ(r.Text(25, 1, 1), "M");
  EXPECT_EQ(r.Text(3, 5, 13), " INSTRUKTIES ");
}

TEST_F(InstructionsTest, OtherKeysBeepAndKeysTypedAheadAreDiscarded) {
  // If these two were obeyed, the first page would turn and the screen would close before any of
  // the pressed keys arrived.
  r.backend.TypeAhead({keys::PgDn, keys::Escape});  // typed before page 1 is up
  r.backend.Press(
      {keys::Enter, Key::Char('a'), keys::Up, keys::Down, keys::F(1), keys::Home, keys::Escape});
  bool typed = false;
  r.backend.OnIdle([&] {
    waits.push_back({ShownArea(r.screen()), r.Beeps()});
    // Six refused keys give six beeps, so this holds first at the seventh wait. The count is still
    // 6 at the eighth, where the flag keeps the keys from being typed a second time. The Escape
    // typed here must be dropped with the page turn, leaving the pressed one to end the loop.
    if (!typed && r.Beeps() == 6) {
      // PgDn, then an Escape typed while page 2 is being drawn.
      typed = true;
      r.backend.TypeAhead({keys::PgDn, keys::Escape});
    }
  });
  ShowInstructions(r.program);
  EXPECT_EQ(r.Beeps(), 6);
  ASSERT_EQ(waits.size(), 8u);
  EXPECT_EQ(waits[6].area, PageArea(1));
  EXPECT_EQ(waits[7].area, PageArea(2)) << "page 2 waited for a key of its own";
  EXPECT_EQ(r.backend.PendingKeys(), 0u);
}

}  // namespace
}  // namespace stip
