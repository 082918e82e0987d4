/*
 * Turns whatever escapes a step into a Fault and then into a report on the screen or the end of
 * the program. ErrorHandler decides which: it returns after a report and throws ProgramEnd
 * otherwise, so RunGuardedStep keeps a fault for the menu only if the program goes on.
 */
#include "shell/error_handler.h"

#include <exception>
#include <new>

#include "shell/shell.h"

namespace stip {

void ErrorHandler(Program& p, const Fault& fault) {
  GameState& s = p.state;
  // The flag is up while the report is written, so a fault raised by that writing ends the program
  // instead of reporting itself again without end.
  if (s.HandlingFault) throw ProgramEnd{kFaultExitStatus};
  s.ErrorCode = static_cast<std::int16_t>(fault.code);
  if (fault.code == fault_code::kDamagedStorage) throw ProgramEnd{kFaultExitStatus};
  s.HandlingFault = true;
  Console& con = p.console;
  con.MoveCursor(25, 1);
  con.WriteText("Fout");
  con.WriteNumber(s.ErrorCode);
  con.WriteText("op adres");
  con.WriteNumber(fault.place);
  s.HandlingFault = false;
}

void RunGuardedStep(Program& p, const std::function<void()>& step, SourceLine where) {
  std::optional<Fault> fault;
  try {
    step();
  } catch (const Fault& f) {
    fault = f;
  } catch (const std::bad_alloc&) {
    fault = MakeFault(fault_code::kOutOfMemory, where);
  } catch (const std::exception&) {
    fault = MakeFault(fault_code::kInternal, where);
  }
  if (!fault) return;
  ErrorHandler(p, *fault);
  p.state.UnshownFault = *fault;
}

void CheckStorage(Program& p) {
  const GameState& s = p.state;
  bool sound = CellsWellFormed(s.Board);
  for (int i = 1; i <= 2; ++i)
    sound = sound && s.PlayerName[i].size() == static_cast<std::size_t>(kNameWidth);
  if (!sound) p.console.Raise(MakeFault(fault_code::kDamagedStorage));
}

}  // namespace stip
