/*
 * Holds the game's rules as fixed lines with their screen rows and hands out one page at a time.
 * DrawInstructionPage both writes and speaks these lines, so an edit here changes the screen and
 * the spoken text together.
 */
#include "instructions/pages.h"

#include "console/cp437.h"

namespace stip {

// The tables are built at the first call and kept from then on, so the returned reference stays
// valid and turning back to a page copies nothing.
const std::vector<PageLine>& InstructionPageLines(int n) {
  // Skipped row numbers, such as 9 on page 1, show as blank lines, because ShowInstructions clears
  // the text rows before drawing a page. A line with an accented letter needs the _cp suffix to be
  // in code page 437; plain ASCII has the same bytes there.
  static const std::vector<PageLine> kPages[kInstructionPages] = {
      {
          {6, "Stippelveld is een spel, dat onder verschillende namen bekend is."},
          {7, "Het wordt ook vaak `kamertje verhuren' of `kaaskistjes maken'"},
          {8, "genoemd."},
          {10, "Het speelveld bestaat uit een verzameling losse punten."},
          {11, "Tussen deze punten moeten de spelers om beurten lijnen trekken,"},
          {12, "en wel zodanig, dat een lijn horizontaal of vertikaal twee punten"},
          {13, "met elkaar verbindt."},
          {15, "Zodra door het trekken van een lijn een vierkant vol wordt gemaakt,"},
          {16, "zodat één veld volledig wordt ingesloten door vier lijnen, dan"_cp},
          {17, "wordt dit veld eigendom van degene, die de laatste lijn getrokken"},
          {18, "heeft, en mag deze speler nog een keer. Soms kan een speler zo"},
          {19, "achter elkaar een hele serie vierkantjes dichtmaken."},
      },
      {
          {6, "In het begin zal het makkelijk zijn om een lijntje te trekken, maar"},
          {7, "na een tijdje kan één lijntje ervoor zorgen, dat de tegenspeler een"_cp},
          {8, "heleboel vierkantjes tegelijk kan dichtmaken."},
          {10, "Het spel eindigt als alle vierkantjes dichtgemaakt zijn."},
          {11, "De speler die de meeste velden heeft, is de winnaar."},
          {13, "Eén van de spelers (of allebei) kan eventueel door de computer"_cp},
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
  // Static too, since a reference to it is returned: pages 0 and 4 both get this empty list, and
  // the index below stays within 0 to 2.
  static const std::vector<PageLine> kNone;
  if (n < 1 || n > kInstructionPages) return kNone;
  return kPages[n - 1];
}

}  // namespace stip
