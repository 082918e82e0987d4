// The program's one set of state, as every subsystem shares it, and the console it draws
// through. Tests make a fresh one over a virtual console.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "model/field.h"

namespace stip {

enum class DisplayKindT { Monochrome, Colour };

struct ColourPair {
  int fg = 7;
  int bg = 0;
};

struct ColourSchemeT {
  ColourPair Window;   // framed work area: title, menu, setup, level choice, instructions
  ColourPair Bar;      // the match's score bar; the title frame's border on a colour display
  ColourPair Caption;  // the match's title box; headings of the instruction pages
};

inline constexpr ColourSchemeT kColourDisplayScheme{
    {kWhite, kBrown}, {kWhite, kRed}, {kBlack, kLightGrey}};
inline constexpr ColourSchemeT kMonochromeDisplayScheme{
    {kWhite, kBlack}, {kBlack, kLightGrey}, {kBlack, kLightGrey}};

// A pair with its foreground blinking.
constexpr ColourPair Blinking(ColourPair p) { return {p.fg + kBlinking, p.bg}; }

// The name that marks a player the computer plays.
inline constexpr const char* kComputerName = "COMPUTER";
// Every player name is this long, padded with blanks.
inline constexpr int kNameWidth = 8;

struct GameState {
  // Shell
  DisplayKindT DisplayKind = DisplayKindT::Colour;
  ColourSchemeT ColourScheme = kColourDisplayScheme;
  std::int16_t MenuChoice = 0;
  std::int16_t QuitFlag = 0;
  std::int16_t AbortFlag = 0;
  std::int16_t ErrorCode = 0;
  bool HandlingFault = false;         // the fault handler is writing its report
  std::optional<Fault> UnshownFault;  // a step's fault, reported again below the next menu

  // Match (index 0 of the per-player arrays is unused)
  BoardGrid Board{};
  std::array<std::string, 3> PlayerName{"", "Speler 1", "Speler 2"};  // 8 characters each
  std::array<std::int16_t, 3> Score{0, 0, 0};
  int CurrentPlayer = 1;
  int CursorRow = 2;  // board row of the selected line slot
  int CursorCol = 3;  // board column of the selected line slot
  BoardPos ComputerMove{};
  int Level = 0;  // 0 no computer, 1 beginners, 2 advanced, 3 master (when offered)
  float BlinkTime = 0;
  int BlinkPhase = 0;
};

// What the user chose when starting the program.
struct ProgramSettings {
  // True when the level choice is to offer the master level; asked each time the choice is
  // shown (the web page's switch may change between matches). Empty: not offered.
  std::function<bool()> offer_master;
  // Runs the master level's search elsewhere (the web page's worker): given the field, the
  // one number drawn for the move, the blink hook and whether this is the match's first
  // search there, it gives the line a computer player kept for the match gives for them
  // (fresh for the first search), calling the hook while it waits. Empty: the search runs
  // here, in the match's computer player.
  std::function<BoardPos(const BoardGrid&, double, const std::function<void()>&, bool)>
      master_search;
  // Keeps the match in progress where a run of the program does not end (the web page's
  // storage): called with its snapshot (match/snapshot.h) at the start of every turn and
  // whenever a person moves the selection, and with "" once the match is over or left.
  // Empty: nothing is kept.
  std::function<void(const std::string&)> keep_match;
  // The snapshot kept by an earlier run, or "": a match it holds is taken up at the start,
  // before the menu. Empty: every run starts at the menu.
  std::function<std::string()> kept_match;
};

struct Program {
  explicit Program(Console& c, ProgramSettings s = {}) : console(c), settings(std::move(s)) {}
  Console& console;
  ProgramSettings settings;
  GameState state;

  // Observers for tools and tests; the game itself sets none.
  struct Hooks {
    std::function<void()> line_scored;     // after a placed line was scored and the turn rule ran
    std::function<void()> computer_chose;  // after ChooseComputerMove set ComputerMove
  } hooks;

  // Sets the colours of a pair of the colour scheme.
  void SetColour(const ColourPair& p) { console.SetColour(p.fg, p.bg); }
};

inline bool IsComputer(const std::string& name) { return name == kComputerName; }

}  // namespace stip
