// The PC clock, whose ticks time the console's waits, blinks and tones.
#pragma once

namespace stip {

// 18.2065 ticks a second.
inline constexpr double kTicksPerSecond = 18.2065;

}  // namespace stip
