// The boxes one player offers the other, as the bench opponents see them: each chain that can
// be taken from a box with three sides drawn, and the line that declines its last two boxes
// (four of an opened loop) by double-dealing.
#pragma once
#include <vector>

#include "master2/position.h"

namespace stip::bench {

struct Offer {
  int take = -1;           // the line that closes the box with three sides
  int boxes = 0;           // boxes closed by taking the whole chain from there
  int decline = -1;        // the double-dealing line, -1 when the offer cannot be declined
  bool both_open = false;  // the chain has a box with three sides at either end
};

// Every chain on offer in `p`, one per box with three sides drawn (an opened loop, or a
// chain open at both ends, is listed from either end).
std::vector<Offer> OffersOf(const master2::Position& p);

// Takes every box on offer, one line after another; returns the boxes taken.
int TakeAll(master2::Position& p);

// The undrawn lines of `p` that are safe: they close nothing and give no box a third side.
std::vector<int> SafeLinesOf(const master2::Position& p);

// The first line of the smallest chain or loop (a chain of two in its middle, so that it
// cannot be declined); any undrawn line when there is none; -1 when every line is drawn.
int OpenSmallest(const master2::Position& p);

// The box across `line` from `box` (master2::kNoBox outside the field).
int OtherBox(int line, int box);

// An undrawn line of `box` other than `not_line`, or -1 when there is none.
int OpenLineOf(const master2::Position& p, int box, int not_line);

// Boxes of `p` not yet closed.
int OpenBoxes(const master2::Position& p);

}  // namespace stip::bench
