// The master's search budgets, all in one place: how many positions (or structures) each of
// its searches may visit for one move, and the sizes of the tables it keeps for a match.
#pragma once
#include <algorithm>
#include <cmath>

namespace stip::master {

struct Budgets {
  // The exhaustive solver: where it is tried (up to 44 undrawn lines), and where it always
  // decides (22 lines or fewer: far beyond any such position).
  long exact = 150000;
  long always_exact = 50000000;
  // The safe-phase search, and the playouts of each safe line far from its end.
  long safe = 120000;
  int wide_playouts = 4;
  // Structures searched for each chain to open, at one end of the safe phase, and at all
  // ends that one choice reaches.
  long opening = 20000;
  long leaf = 20000;
  long leaf_pool = 300000;
  // The chain search: at the root (three safe lines or fewer), and where the game is decided,
  // near the end of the safe phase far from the end of the game, where it seldom finishes
  // (see Budgets::RootChain); at an end of the safe phase, and at all ends one choice reaches.
  long root_chain = 1300000;
  long root_chain_decisive = 3500000;
  long chain_leaf = 3000;
  long chain_leaf_pool = 180000;

  // The root chain search's budget for a position with `undrawn` lines and `safe_lines` safe
  // ones.
  long RootChain(int undrawn, int safe_lines) const {
    return undrawn >= kDecisiveUndrawn && safe_lines <= kDecisiveSafe ? root_chain_decisive
                                                                      : root_chain;
  }
  static constexpr int kDecisiveUndrawn = 70;
  static constexpr int kDecisiveSafe = 3;

  // How many times its budgets (positions, and the pools of its ends) the safe-phase search
  // gets with `safe_lines` safe lines: where the fight for control is decided, near the end
  // of the safe phase, it reaches further.
  static long SafeScale(int safe_lines) {
    return safe_lines <= kSafeDecisiveLines ? kSafeDecisiveScale : kSafeOpenScale;
  }
  static constexpr int kSafeDecisiveLines = 25;
  static constexpr long kSafeDecisiveScale = 5;
  static constexpr long kSafeOpenScale = 2;

  // Every budget times `effort` (1: as the game plays), each at least 1.
  static Budgets Scaled(double effort) {
    Budgets b;
    const double f = effort > 0.0 && std::isfinite(effort) ? effort : 1.0;
    const auto scale = [f](long& v) {
      v = std::max(1L, static_cast<long>(std::llround(static_cast<double>(v) * f)));
    };
    for (long* v : {&b.exact, &b.always_exact, &b.safe, &b.opening, &b.leaf, &b.leaf_pool,
                    &b.root_chain, &b.root_chain_decisive, &b.chain_leaf, &b.chain_leaf_pool})
      scale(*v);
    b.wide_playouts =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(b.wide_playouts) * f)));
    return b;
  }
};

// The tables kept for a match: 2^bits entries each.
inline constexpr int kSolverTableBits = 14;     // the exhaustive solver's, 8 bytes an entry
inline constexpr int kChainTableBits = 15;      // the chain search's, 8 bytes an entry
inline constexpr int kStructureTableBits = 16;  // the structure values', 8 bytes an entry
inline constexpr int kSafeTableBits = 15;       // the safe-phase search's, 16 bytes an entry

}  // namespace stip::master
