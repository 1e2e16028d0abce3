#pragma once

#include <QString>

// Durations as the countdowns show them.
class DurationText {
  public:
    // Whole seconds (any fraction dropped) as "HH:MM:SS" in Latin digits; the
    // hours are not bounded (72 hours show as 72:00:00). Nothing below zero:
    // a time already past shows 00:00:00.
    static QString _format_time(double seconds);
};
