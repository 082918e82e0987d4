// The texts of the three instruction pages.
#pragma once
#include <string>
#include <vector>

namespace stip {

struct PageLine {
  int row;           // screen row; every line starts at column 6
  std::string text;  // code page 437
};

inline constexpr int kInstructionPages = 3;

// The lines of page n (1-3), top to bottom; empty for any other n.
const std::vector<PageLine>& InstructionPageLines(int n);

}  // namespace stip
