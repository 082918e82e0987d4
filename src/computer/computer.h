// The computer player: chooses an empty line slot. It reads the field as const and keeps the
// display alive through a blink hook; it knows nothing of keys or text.
#pragma once
#include <functional>
#include <memory>

#include "model/field.h"

namespace stip {

namespace master {
class Engine;
}  // namespace master

// What ChooseMove gives for a field without an empty line slot: no line slot at all.
inline constexpr BoardPos kNoMove{0, 0};

// The master level, offered only when the player asks for it.
inline constexpr int kMasterLevel = 3;

// Chooses a line for a field with at least one empty slot. `level` 1 plays as beginners,
// kMasterLevel as the master, any other value as advanced. `random` gives numbers 0 <= r < 1;
// `blink` (may be empty) is called at the points where the display must be kept alive. The result
// is an empty line slot; for a field with every line drawn it is kNoMove, with no random number
// drawn. The master draws exactly one number and plays ChooseMasterMove with it.
BoardPos ChooseMove(const BoardGrid& board, int level, const std::function<double()>& random,
                    const std::function<void()>& blink);

// The master's line for a field with at least one empty slot, given the one number
// 0 <= number < 1 that ChooseMove draws for it: the same field and number give the same line
// in any instance of the engine (a web worker's, say). `blink` as for ChooseMove.
BoardPos ChooseMasterMove(const BoardGrid& board, double number,
                          const std::function<void()>& blink);

// The computer player of one match: the same choices, but the master keeps its search tables
// from move to move (made at its first move), so that each move starts from what the moves
// before it found. Make a fresh one for every match. The same fields asked in the same order
// with the same numbers give the same lines in any player made with the same effort; the
// other levels keep nothing. `effort` scales every budget of the master's searches (1: as
// the game plays; tools measure it at others).
class ComputerPlayer {
 public:
  ComputerPlayer();
  explicit ComputerPlayer(double effort);
  ~ComputerPlayer();
  ComputerPlayer(ComputerPlayer&&) noexcept;
  ComputerPlayer& operator=(ComputerPlayer&&) noexcept;

  // As the functions of the same names above.
  BoardPos ChooseMove(const BoardGrid& board, int level, const std::function<double()>& random,
                      const std::function<void()>& blink);
  BoardPos ChooseMasterMove(const BoardGrid& board, double number,
                            const std::function<void()>& blink);

 private:
  double effort_ = 1.0;
  std::unique_ptr<master::Engine> master_;
};

}  // namespace stip
