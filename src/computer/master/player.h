// The master level: plays the endgame exactly and fights for control before it.
#pragma once
#include <functional>
#include <memory>

#include "computer/master/budgets.h"
#include "model/field.h"

namespace stip::master {

class Master;

// The master's searches with the tables they keep from move to move: one engine for the
// moves of one match, so that each move starts from what the searches of the moves before it
// found. The tables are made at the first move. `effort` scales every budget of the searches
// (1: as the game plays; budgets.h).
class Engine {
 public:
  Engine() : Engine(1.0) {}
  explicit Engine(double effort);
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;

  // The master's line for a field with at least one empty slot. `random` gives numbers
  // 0 <= r < 1 (drawn only to choose among lines of equal value); `blink` (may be empty) is
  // called every few thousand positions searched. The same fields asked in the same order
  // with the same numbers give the same lines in any engine made with the same effort.
  BoardPos Move(const BoardGrid& board, const std::function<double()>& random,
                const std::function<void()>& blink);

 private:
  Budgets budgets_;
  std::unique_ptr<Master> master_;
};

// The same by an engine of its own, made for this one move.
BoardPos MasterMove(const BoardGrid& board, const std::function<double()>& random,
                    const std::function<void()>& blink);

}  // namespace stip::master
