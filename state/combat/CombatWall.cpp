/*
 * Computes a wall's defence bonus and the share of it that catapults cancel.
 */
#include "state/combat/CombatEngine.h"

#include <algorithm>
#include <cmath>

double CombatEngine::calculate_wall_bonus(qint64 wall_level) {
    if (wall_level <= 0)
        return 0.0;
    const double level = static_cast<double>(wall_level);
    // Level 10 gives (10 + 3.6) / 100 = 0.136.
    return (level + 0.04 * level * (level - 1.0)) / 100.0;
}

double CombatEngine::calculate_breach(qint64 catapults, qint64 wall_level, bool has_m8) {
    if (catapults <= 0 || wall_level <= 0)
        return 0.0;
    const double strength = 7.5 * std::pow(static_cast<double>(wall_level), 1.2);
    // Each further catapult adds less, and the curve flattens towards 0.7.
    double raw = 0.7 * (1.0 - std::exp(-static_cast<double>(catapults) / strength));
    if (has_m8)
        raw *= 0.9;
    return std::clamp(raw, 0.0, 0.7);
}
