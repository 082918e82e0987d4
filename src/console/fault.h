// Faults: a run-time error with a code and the place in the program where it arose.
#pragma once

namespace stip {

// Codes carried by faults.
namespace fault_code {
inline constexpr int kIllegalCall = 5;       // an argument outside the range an operation accepts
inline constexpr int kOverflow = 6;          // arithmetic overflow
inline constexpr int kOutOfMemory = 7;       // memory exhausted
inline constexpr int kInternal = 51;         // any other failure of the program
inline constexpr int kDamagedStorage = 242;  // text or array storage no longer adds up
}  // namespace fault_code

// The source line of a call, taken as a default argument: SourceLine::current() there is
// the caller's line. (std::source_location is missing from some standard libraries still
// in use.)
struct SourceLine {
  int number = 0;
  constexpr unsigned line() const { return static_cast<unsigned>(number); }
  static constexpr SourceLine current(int at = __builtin_LINE()) noexcept { return {at}; }
};

struct Fault {
  int code = 0;
  int place = 0;  // the source line at which the faulting call was made
};

// Makes a fault whose place is the line of the caller.
inline Fault MakeFault(int code, SourceLine where = SourceLine::current()) {
  return Fault{code, static_cast<int>(where.line())};
}

// Unwinds to main when the program must end now: a signal, a closed terminal, code 242.
// Deliberately not a std::exception, so that no fault handler takes it.
struct ProgramEnd {
  int status = 0;
};

}  // namespace stip
