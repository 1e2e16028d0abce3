/*
 * Builds chat message ids and local time text from the clocks in the environment.
 */
#include "state/ChatStamps.h"

#include <QDateTime>

// The counter rises with each call, so ids made in the same microsecond still differ.
QString ChatStamps::next_message_id() {
    ++m_counter;
    return QStringLiteral("%1_%2").arg(QString::number(monotonic_usec()), QString::number(m_counter));
}

QString ChatStamps::local_time_text() const {
    QDateTime now;
    if (m_environment.local_date_time)
        now = m_environment.local_date_time();
    else if (m_environment.unix_msec)
        now = QDateTime::fromMSecsSinceEpoch(m_environment.unix_msec());
    else
        now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A millisecond clock is scaled up, 12 becoming 12000; with neither clock set the result is 0.
qint64 ChatStamps::monotonic_usec() const {
    if (m_environment.monotonic_usec)
        return m_environment.monotonic_usec();
    if (m_environment.monotonic_msec)
        return m_environment.monotonic_msec() * 1000;
    return 0;
}
