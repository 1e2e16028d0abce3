/*
 * Paces repeated steps for a held unit: frame time goes into advance, which waits out the delay
 * and then compares the tick timer with interval.
 */
#include "military/TroopHold.h"

void TroopHold::start(const QString &unit_id) {
    m_unit_id = unit_id;
    m_duration = 0.0;
    m_tick_timer = 0.0;
}

void TroopHold::stop() {
    start(QString());
}

double TroopHold::interval() const {
    if (m_duration > m_pace.fastest_after)
        return m_pace.fastest_interval;
    if (m_duration > m_pace.faster_after)
        return m_pace.faster_interval;
    return m_pace.interval;
}

bool TroopHold::advance(double delta) {
    // Negated so that a NaN delta is refused too.
    if (!active() || !(delta > 0.0))
        return false;
    m_duration += delta;
    if (m_duration <= m_pace.delay)
        return false;
    m_tick_timer += delta;
    if (m_tick_timer < interval())
        return false;
    m_tick_timer = 0.0;
    return true;
}
