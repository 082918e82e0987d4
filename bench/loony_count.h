// The simple loony endgame, counted for the bench opponents apart from the master level: the
// player to move must open one of a set of separate chains and loops; the other takes all of
// it, or keeps control by leaving the last two boxes of a chain (four of a loop).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "master2/position.h"

namespace stip::bench {

class LoonyCount {
 public:
  // The net boxes, for the player who must open one of them, of the chains (`loop` false) and
  // loops of `sizes`, both players playing perfectly.
  int OpenerValue(std::vector<int> chains, std::vector<int> loops);
  // The same for the chains and loops of a position with no safe line and no box on offer.
  // Chains that meet at a junction box are counted as if the smaller ones were taken first
  // and the two largest then joined through the junction box into one.
  int OpenerValue(const master2::Position& p);
  // What opening the piece of `sizes` at `index` (a chain, or with `loop` a loop) gives the
  // opener, the other player answering as well as it can.
  int OpeningValue(const std::vector<int>& chains, const std::vector<int>& loops, std::size_t index,
                   bool loop);
  // What the player offered the rest of a chain of `boxes` (a loop's rest with `loop`) gets
  // in all by taking it (`decline` false) or by leaving the last two (four) boxes, with
  // `chains` and `loops` to be opened after it.
  int AnswerValue(int boxes, bool loop, bool decline, const std::vector<int>& chains,
                  const std::vector<int>& loops);

 private:
  // Values by the sorted sizes, chains then loops, one byte each.
  std::unordered_map<std::string, int> memo_;
};

}  // namespace stip::bench
