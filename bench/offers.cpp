/*
 * Reads offers, safe lines and opening moves from a position's drawn lines and side counts.
 * OffersOf and TakeAll both start at boxes with three sides drawn and get the closing line from
 * OpenLineOf; only TakeAll changes its position.
 */
#include "offers.h"

namespace stip::bench {

using master2::kNoBox;
using master2::Position;
using master2::TheGeometry;

int OtherBox(int line, int box) {
  const auto& b = TheGeometry().boxes_of[line];
  return b[0] == box ? b[1] : b[0];
}

int OpenLineOf(const Position& p, int box, int not_line) {
  for (const int l : TheGeometry().lines_of[box]) {
    if (p.drawn[l] == 0 && l != not_line) return l;
  }
  return -1;
}

std::vector<Offer> OffersOf(const Position& p) {
  std::vector<Offer> out;
  for (int a = 0; a < kBoxes; ++a) {
    if (p.sides[a] != 3) continue;
    Offer o;
    o.take = OpenLineOf(p, a, -1);
    o.boxes = 1;
    int box = a;
    int from = o.take;
    int middle = -1;  // the line after the second box
    // Walks on through boxes with two sides drawn, each closed in turn by the last one's take.
    while (true) {
      const int next = OtherBox(from, box);
      // A box with fewer than two sides gets at most its second from this take, so the run ends
      // before it.
      if (next == kNoBox || p.sides[next] < 2) break;
      ++o.boxes;
      if (p.sides[next] == 3) {
        o.both_open = true;
        break;
      }
      box = next;
      from = OpenLineOf(p, box, from);
      if (o.boxes == 2) middle = from;
    }
    // For boxes a-b, drawing b's far line leaves both to one shared line; for a-b-c-d open at both
    // ends, the line between b and c leaves two such pairs.
    if ((!o.both_open && o.boxes == 2) || (o.both_open && o.boxes == 4)) o.decline = middle;
    out.push_back(o);
  }
  return out;
}

int TakeAll(Position& p) {
  int taken = 0;
  for (bool more = true; more;) {
    // A take can give a third side to a box this pass has already gone by, so passes repeat until
    // one takes nothing.
    more = false;
    for (int a = 0; a < kBoxes; ++a) {
      if (p.sides[a] != 3) continue;
      taken += p.Draw(OpenLineOf(p, a, -1));
      more = true;
    }
  }
  return taken;
}

std::vector<int> SafeLinesOf(const Position& p) {
  std::vector<int> out;
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0 && p.Safe(l)) out.push_back(l);
  }
  return out;
}

int OpenSmallest(const Position& p) {
  const std::vector<master2::Component> cs = master2::Components(p);
  const master2::Component* best = nullptr;
  for (const master2::Component& c : cs) {
    if (c.lines.empty()) continue;
    // A loop of four counts as five: it goes after a chain of four, and ties with a chain of five,
    // which Components lists earlier.
    const int size = c.boxes + (c.loop ? 1 : 0);
    if (best == nullptr || size < best->boxes + (best->loop ? 1 : 0)) best = &c;
  }
  if (best != nullptr) {
    if (!best->loop && best->boxes == 2 && best->lines.size() >= 3) return best->lines[1];
    return best->lines.front();
  }
  for (int l = 0; l < kLineSlots; ++l) {
    if (p.drawn[l] == 0) return l;
  }
  return -1;
}

int OpenBoxes(const Position& p) {
  int n = 0;
  for (int b = 0; b < kBoxes; ++b) n += p.sides[b] < 4 ? 1 : 0;
  return n;
}

}  // namespace stip::bench
