// The square-wave synthesiser: no device, no state beyond the phase the caller keeps.
#include <cmath>

#include "console/sound/sound.h"

namespace stip {

std::vector<std::int16_t> RenderSquareWave(double hz, double seconds, int rate, double& phase,
                                           std::int16_t amplitude) {
  if (rate <= 0 || !std::isfinite(seconds) || seconds <= 0) return {};
  const double length = std::round(seconds * rate);
  if (length < 1 || length > 1e9) return {};
  std::vector<std::int16_t> out(static_cast<std::size_t>(length), 0);
  if (!std::isfinite(hz) || hz <= 0 || hz * 2 >= rate) return out;
  if (!std::isfinite(phase) || phase < 0 || phase >= 1) phase = 0;

  // Each sample's phase is taken from the start, so no error builds up over a long tone.
  const double step = hz / rate;
  const auto high = amplitude;
  const auto low = static_cast<std::int16_t>(-amplitude);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double p = phase + static_cast<double>(i) * step;
    out[i] = p - std::floor(p) < 0.5 ? high : low;
  }
  const double end = phase + length * step;
  phase = end - std::floor(end);
  if (phase >= 1) phase = 0;
  return out;
}

}  // namespace stip
