// A fresh program over a fresh virtual console, for tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/virtual/virtual_backend.h"
#include "model/program.h"

namespace stip::test {

struct Rig {
  VirtualBackend backend;
  Console console{backend};
  Program program{console};
  GameState& state = program.state;

  const Screen& screen() const { return console.screen(); }
  std::string Row(int row) const { return console.screen().RowText(row); }
  std::string Text(int row, int col, int len) const { return console.screen().Text(row, col, len); }
  // Number of queued tones equal to `hz`.
  int TonesOf(double hz) const {
    int n = 0;
    for (const auto& t : backend.tones()) n += t.hz == hz ? 1 : 0;
    return n;
  }
  int Beeps() const { return TonesOf(200); }
};

// Runs f until the script runs out; returns normally either way.
template <typename F>
void RunUntilScriptEnds(F&& f) {
  try {
    f();
  } catch (const ScriptEnded&) {
  }
}

}  // namespace stip::test
