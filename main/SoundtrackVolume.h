#pragma once

// The music's loudness from the account's stored volume (0 to 100), free of
// any player so it can be checked alone. A stored value outside the range
// plays at its nearest end; one that is not a number plays at the default 70.
// The quietest step is a floor of -80 dB, never silence, so the track goes
// on playing unheard at 0.
namespace SoundtrackVolume {

constexpr double DEFAULT_PERCENT = 70.0;
constexpr double FLOOR_FACTOR = 0.0001;

// The stored volume held within 0 to 100.
double percent(double stored);
// The player's level in decibels: 20 * log10(max(v / 100, 0.0001)).
double decibels(double stored);
// The same level as the linear factor an audio output takes.
double linear_factor(double stored);

} // namespace SoundtrackVolume
