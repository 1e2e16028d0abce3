/*
 * Each function builds on the one above: a stored 50 gives factor 0.5 and about -6 dB, and 0 gives
 * -80 dB.
 */
#include "main/SoundtrackVolume.h"

#include <algorithm>
#include <cmath>

namespace SoundtrackVolume {

double percent(double stored) {
    if (!std::isfinite(stored))
        return DEFAULT_PERCENT;
    return std::clamp(stored, 0.0, 100.0);
}

double linear_factor(double stored) {
    return std::max(percent(stored) / 100.0, FLOOR_FACTOR);
}

double decibels(double stored) {
    return 20.0 * std::log10(linear_factor(stored));
}

} // namespace SoundtrackVolume
