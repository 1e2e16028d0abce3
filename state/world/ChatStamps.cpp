/*
 * Message ids come from whichever monotonic clock the environment supplies, plus a counter that
 * alone keeps them apart when the clock stands still or is not supplied.
 */
#include "state/world/ChatStamps.h"

#include "state/reports/BattleReports.h"

#include <QDateTime>

QString ChatStamps::next_message_id() {
    ++m_counter;
    return QStringLiteral("%1_%2").arg(QString::number(monotonic_usec()), QString::number(m_counter));
}

QString ChatStamps::local_time_text() const {
    return BattleReports::report_time_text(m_environment.local_now());
}

qint64 ChatStamps::monotonic_usec() const {
    if (m_environment.monotonic_usec)
        return m_environment.monotonic_usec();
    // Scaled to microseconds: 12 ms becomes 12000.
    if (m_environment.monotonic_msec)
        return m_environment.monotonic_msec() * 1000;
    return 0;
}
