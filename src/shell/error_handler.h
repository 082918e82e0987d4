// The program-wide fault handler: reports a fault on row 25 and lets the program go on.
#pragma once
#include <functional>

#include "console/fault.h"
#include "model/program.h"

namespace stip {

// Reports the fault on row 25 as "Fout <code> op adres <place>" in the colours that are set.
// Code 242 (damaged storage), or a fault while a report is being written, ends the program
// by throwing ProgramEnd.
void ErrorHandler(Program& p, const Fault& fault);

// Runs one step of the program. A fault or a failure that escapes it abandons the rest of the
// step and is reported; the report is shown again under the next main menu. A failure that
// carries no place of its own (exhausted memory, any other error) is placed at the line that
// ran the step.
void RunGuardedStep(Program& p, const std::function<void()>& step,
                    SourceLine where = SourceLine::current());

// Raises code 242 when the program's texts or arrays no longer hold what they may hold: a
// Board cell other than a drawn or empty line slot, or a player name that is not 8 long.
void CheckStorage(Program& p);

}  // namespace stip
