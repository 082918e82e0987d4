#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace stip {
namespace {

// The clock tick a time falls in. A time on a tick boundary, whose product with the tick
// rate may fall a hair short of the whole number, counts as that tick.
// (Times are never negative: their whole part is taken without the library's floor.)
double TickOf(double seconds) {
  const double ticks = seconds * kTicksPerSecond + 1e-6;
  return ticks >= 0 && ticks < 0x1p62 ? static_cast<double>(static_cast<long long>(ticks))
                                      : std::floor(ticks);
}

// A tick's length, multiplied by where Wait reckons: a division on every wait costs more
// than the waiting of a virtual clock.
constexpr double kSecondsPerTick = 1.0 / kTicksPerSecond;

// How long after a wait ran out with no input the device counts as having none: enough for
// the drawing and polls that follow the wake-up, even on a busy machine that holds the
// program back for a while; a key that comes meanwhile is read at the next wait, at once,
// or by a loop that never waits after this time at the latest.
constexpr double kQuietSeconds = 0.02;

// Texts up to this many cells are written by the plain loop.
constexpr std::size_t kShortText = 8;

}  // namespace

Console::Console(Backend& backend) : backend_(backend) { screen_.Fill(Cell{' ', attr_}); }

void Console::OpenConsole() {
  backend_.Open();
  dirty_ = true;
}

void Console::Raise(const Fault& fault) {
  if (trap_) {
    trap_(fault);
    return;
  }
  throw fault;
}

bool Console::Refuse(Where where) {
  Raise(Fault{fault_code::kIllegalCall, static_cast<int>(where.line())});
  return false;
}

void Console::ClearScreen() {
  screen_.Fill(Cell{' ', attr_});
  cursor_ = {1, 1};
  cursor_visible_ = false;
  dirty_ = true;
}

void Console::ShowCursor() {
  cursor_visible_ = true;
  dirty_ = true;
}

void Console::WriteText(std::string_view cp437) {
  if (cursor_.col > kScreenCols) return;
  const auto room = static_cast<std::size_t>(kScreenCols + 1 - cursor_.col);
  const std::size_t n = std::min(cp437.size(), room);
  Cell* cell = &screen_.at(cursor_.row, cursor_.col);
  // Locals: the cells are bytes, which the compiler must take to alias every member.
  const std::uint8_t attr = attr_;
  const char* text = cp437.data();
  bool changed = false;
  if (n <= kShortText) {
    // A slot or a digit: a plain loop, with nothing to set up.
    for (std::size_t i = 0; i < n; ++i) {
      const Cell next{static_cast<std::uint8_t>(text[i]), attr};
      changed |= cell[i] != next;
      cell[i] = next;
    }
  } else {
    // A line of text: the differences gathered as bits, which the compiler takes many
    // cells at a time.
    unsigned differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto ch = static_cast<std::uint8_t>(text[i]);
      differ |= static_cast<unsigned>(cell[i].ch ^ ch) | static_cast<unsigned>(cell[i].attr ^ attr);
      cell[i] = Cell{ch, attr};
    }
    changed = differ != 0;
  }
  if (changed) dirty_ = true;
  cursor_.col += static_cast<int>(n);
}

void Console::WriteNumber(long n) {
  std::string text = n < 0 ? "-" : " ";
  text += std::to_string(n < 0 ? -static_cast<long long>(n) : static_cast<long long>(n));
  text += ' ';
  WriteText(text);
}

void Console::NewLine(Where where) {
  if (!Check(cursor_.row < kScreenRows, where)) return;
  cursor_ = {cursor_.row + 1, 1};
  if (cursor_visible_) dirty_ = true;
}

int Console::ReadScreenChar(int row, int col, Where where) {
  if (!Check(row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols, where)) return 0;
  return screen_.at(row, col).ch;
}

int Console::PeekMonochromeMemory(int offset, Where where) {
  if (!Check(offset >= 0 && offset <= 0xFFFF, where)) return 0;
  if (!backend_.HasColour()) {
    if (offset >= kScreenRows * kScreenCols * 2) return 0;
    const int index = offset / 2;
    const Cell& cell = screen_.at(index / kScreenCols + 1, index % kScreenCols + 1);
    return offset % 2 == 0 ? cell.ch : cell.attr;
  }
  // No monochrome memory: unmapped memory reads as all ones, never the cell at row 1.
  return screen_.at(1, 1).ch == 0xFF ? 0x00 : 0xFF;
}

void Console::PresentNow() {
  backend_.Present(screen_, CursorState{cursor_, cursor_visible_});
  dirty_ = false;
}

Key Console::PollKey() {
  const double idle_until = std::exchange(idle_until_, -1.0);
  // Drawing since the last poll means the program is busy, not idle.
  if (dirty_) idle_polls_ = 0;
  Present();
  if (InputMayWait()) {
    if (auto key = backend_.ReadKey()) {
      idle_polls_ = 0;
      return *key;
    }
  }
  if (idle_polls_ > 0) {
    // The caller is idling: sleep until a key comes or the clock ticks, whatever the
    // caller may be waiting for, a blink or a pause, changes only on a tick.
    const double now = backend_.SecondsSinceMidnight();
    double next_tick = TickOf(now) + 1.0;
    // Told that nothing changes for some ticks: sleep through them, one wake-up instead
    // of one a tick. A reading from before midnight must not hold the wait for a day.
    const double told = idle_until >= 0 ? TickOf(idle_until) + 1.0 : 0.0;
    if (told > next_tick && told - next_tick < kTicksPerSecond) next_tick = told;
    if (!backend_.WaitForInput(next_tick / kTicksPerSecond - now + 0.0005)) {
      // Woken by the clock alone: the next polls until the next wait need not ask.
      no_input_until_ = backend_.MonotonicSeconds() + kQuietSeconds;
    } else if (auto key = backend_.ReadKey()) {
      idle_polls_ = 0;
      return *key;
    }
  }
  ++idle_polls_;
  return {};
}

void Console::DiscardTypedKeys() {
  while (backend_.ReadKey()) {
  }
}

bool Console::InputMayWait() {
  if (no_input_until_ < 0) return true;
  if (backend_.MonotonicSeconds() < no_input_until_) return false;
  no_input_until_ = -1;
  return true;
}

Key Console::WaitKey() {
  idle_polls_ = 0;
  no_input_until_ = -1;
  for (;;) {
    Present();
    if (auto key = backend_.ReadKey()) return *key;
    backend_.WaitForKey(kNoTimeout);
  }
}

void Console::PlayTone(double hz, double ticks, Where where) {
  if (!Check(hz >= 37 && hz <= 32767 && ticks >= 0 && ticks <= 65535, where)) return;
  // Rounded half away from zero, as std::round does, without the library call: the
  // whole part and the fraction of a non-negative number are exact.
  const double x = ticks * 32.0;
  double whole = static_cast<double>(static_cast<long>(x));
  if (x - whole >= 0.5) whole += 1.0;
  const double kept = std::max(1.0, whole) / 32.0;
  backend_.QueueTone(hz, kept);
}

void Console::Beep() { backend_.QueueBeep(); }

void Console::Wait(double seconds, Where where) {
  if (!Check(seconds >= 0 && seconds <= 86400, where)) return;
  idle_polls_ = 0;
  Present();
  // The match waits for the same two lengths again and again: both are kept.
  long ticks = 0;
  if (seconds == wait_seconds_[0]) {
    ticks = wait_ticks_[0];
  } else if (seconds == wait_seconds_[1]) {
    ticks = wait_ticks_[1];
  } else {
    const int older = wait_newer_ ^ 1;
    wait_seconds_[older] = seconds;
    wait_ticks_[older] = std::lround(seconds * kTicksPerSecond);
    wait_newer_ = older;
    ticks = wait_ticks_[older];
  }
  if (ticks == 0) return;
  double now = backend_.MonotonicSeconds();
  const double target = (TickOf(now) + static_cast<double>(ticks)) * kSecondsPerTick;
  while (now < target) {
    backend_.Sleep(target - now);
    now = backend_.MonotonicSeconds();
  }
}

double Console::ClockTick(double now) {
  clock_read_ = now;
  clock_tick_ = TickOf(now) / kTicksPerSecond;
  return clock_tick_;
}

double Console::RandomFraction() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

void Console::SeedRandom(double seed) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  random_.seed(bits);
}

}  // namespace stip
