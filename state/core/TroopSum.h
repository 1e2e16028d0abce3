#pragma once

#include "state/core/SaturatingMath.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

// Adds a troop count (negative counts as none) to a running head count. The
// sum stops at the largest count instead of wrapping round, so absurd records
// from the server or the simulator never make a head count negative.
inline qint64 add_troops(qint64 total, qint64 count) {
    return saturating_add(total, std::max<qint64>(count, 0));
}

// A whole troop count from a real one that is already rounded or cut.
inline qint64 to_troops(double whole) {
    return saturating_count(whole);
}
