#include "console/browser/browser_backend.h"

#include <emscripten.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "console/console.h"

// The page's side of each call lives in web/page.js as globalThis.stippelveldPage.
// clang-format off
EM_JS(void, stip_page_open, (), { stippelveldPage.open(); });
// The subarray is a view of the caller's cells, not a copy, so it holds good only during this
// call. Its 4000 bytes are 25 rows of 80 cells at two bytes each and must change with the screen's
// size.
EM_JS(void, stip_page_present, (const std::uint8_t* cells, int row, int col, int visible), {
  stippelveldPage.present(HEAPU8.subarray(cells, cells + 4000), row, col, visible !== 0);
});
EM_JS(int, stip_page_read_input, (), { return stippelveldPage.readInput(); });
EM_ASYNC_JS(void, stip_page_wait_for_input, (double ms), {
  await stippelveldPage.waitForInput(ms);
});
EM_JS(double, stip_page_seconds_since_midnight, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
EM_JS(void, stip_page_tone, (double hz, double seconds), { stippelveldPage.tone(hz, seconds); });
EM_JS(void, stip_page_pointer_wanted, (int wanted), {
  stippelveldPage.setPointerWanted(wanted !== 0);
});
// Unlike the view in present, slice copies the bytes, so the page may keep them after the caller's
// text is gone.
EM_JS(void, stip_page_say, (const std::uint8_t* text, int length), {
  stippelveldPage.say(HEAPU8.slice(text, text + length));
});
EM_JS(int, stip_page_steady, (), { return stippelveldPage.steady() ? 1 : 0; });
// clang-format on

namespace stip {
namespace {

// The page's input codes: -1 nothing; the kind in bits 28 and up, then the key's code, or
// for a click the point in 256ths of a cell: x in bits 0-14, y in bits 15-27. A finger's tap
// comes as a click after a code of its scatter, in 64ths of a cell's width.
constexpr int kInputKindShift = 28;
constexpr int kInputChar = 0;
constexpr int kInputExtended = 1;
constexpr int kInputClick = 2;
constexpr int kInputUnknown = 3;
constexpr int kInputScatter = 4;

// Milliseconds for a wait of `seconds`, at least 0; -1 for a wait without a deadline.
double WaitMilliseconds(double seconds) {
  // Infinity has to be caught before the multiplication, as it has no millisecond count. Rounding
  // up keeps a short wait from becoming 0 or ending early: 0.0123 s gives 13 ms.
  if (std::isinf(seconds)) return -1;
  return seconds > 0 ? std::ceil(seconds * 1000.0) : 0;
}

}  // namespace

void BrowserBackend::Open() { stip_page_open(); }

void BrowserBackend::Present(const Screen& screen, const CursorState& cursor) {
  // Row by row, character before attribute: row 2, column 1 starts at byte 160.
  std::array<std::uint8_t, kScreenRows * kScreenCols * 2> cells{};
  std::size_t i = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = screen.at(row, col);
      cells[i++] = cell.ch;
      cells[i++] = cell.attr;
    }
  }
  stip_page_present(cells.data(), cursor.pos.row, cursor.pos.col, cursor.visible ? 1 : 0);
}

std::optional<Key> BrowserBackend::ReadKey() {
  std::uint8_t scatter = 0;  // of the click that follows
  for (;;) {
    const int input = stip_page_read_input();
    if (input < 0) return std::nullopt;
    const int kind = input >> kInputKindShift;
    const auto code = static_cast<std::uint8_t>(input & 0xFF);
    switch (kind) {
      case kInputChar:
        return Key::Char(code);
      case kInputExtended:
        return Key::Extended(code);
      case kInputClick: {
        const int x = input & 0x7FFF;
        const int y = (input >> 15) & 0x1FFF;
        const ScreenPos cell{y / 256 + 1, x / 256 + 1};
        if (cell.row > kScreenRows || cell.col > kScreenCols) break;
        return Key::Click(cell, static_cast<std::uint8_t>(x % 256),
                          static_cast<std::uint8_t>(y % 256), scatter);
      }
      case kInputScatter:
        scatter = code;
        continue;
      case kInputUnknown:
        return keys::Unknown;
      default:
        break;  // nothing the console knows: passed over
    }
  }
}

void BrowserBackend::WaitForKey(double seconds) {
  stip_page_wait_for_input(WaitMilliseconds(seconds));
}

void BrowserBackend::Sleep(double seconds) {
  const double ms = WaitMilliseconds(seconds);
  // The -1 of an endless wait must not reach the unsigned cast, so it becomes a day, which is also
  // the cap for longer sleeps.
  emscripten_sleep(static_cast<unsigned>(ms < 0 || ms > 86400000.0 ? 86400000.0 : ms));
}

double BrowserBackend::MonotonicSeconds() { return emscripten_get_now() / 1000.0; }

double BrowserBackend::SecondsSinceMidnight() { return stip_page_seconds_since_midnight(); }

void BrowserBackend::SetPointerWanted(bool wanted) { stip_page_pointer_wanted(wanted ? 1 : 0); }

void BrowserBackend::Say(std::string_view cp437) {
  stip_page_say(reinterpret_cast<const std::uint8_t*>(cp437.data()),
                static_cast<int>(cp437.size()));
}

bool BrowserBackend::SteadyScreen() const { return stip_page_steady() != 0; }

void BrowserBackend::QueueTone(double hz, double ticks) {
  // Ticks become seconds here: one tick is about 0.055 s. The refusal beep comes this way too,
  // through the base class's QueueBeep.
  stip_page_tone(hz, ticks / kTicksPerSecond);
}

}  // namespace stip
