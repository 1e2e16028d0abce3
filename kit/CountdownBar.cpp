/*
 * Shows a job's time left as text above a bar that fills from 0 to 100. The constructor builds
 * both children once; update_times then derives text and bar from the same three times through the
 * two static functions. Nothing here runs a timer or remembers the times, so the display moves
 * only when a caller passes a new now.
 */
#include "kit/CountdownBar.h"

#include "kit/DurationText.h"
#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CountdownBar::CountdownBar(const QColor &fill, QWidget *parent) : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_countdown = new QLabel(this);
    m_countdown->setObjectName(QStringLiteral("Countdown"));
    m_countdown->setTextFormat(Qt::PlainText);
    apply_ltr_number(m_countdown);
    // Written left to right, and centred over the bar.
    m_countdown->setAlignment(Qt::AlignCenter);
    column->addWidget(m_countdown);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(18);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::background,
                     StyleBox::flat(Theme::colour(Theme::Role::bar_track), QColor(0, 0, 0, 0), 0, 6));
    record.set_style(ThemeRecord::StyleRole::fill, StyleBox::flat(fill, QColor(0, 0, 0, 0), 0, 6));
    ControlTheme::set_record(m_progress, record);
    column->addWidget(m_progress);
}

qint64 CountdownBar::remaining_seconds(qint64 end_msec, qint64 now_msec) {
    // Rounding up keeps the text above zero until the end is reached: 1 ms left gives 1, 1500 ms
    // gives 2.
    return std::max<qint64>(
        0, static_cast<qint64>(std::ceil(static_cast<double>(end_msec - now_msec) / 1000.0)));
}

double CountdownBar::progress_percent(qint64 start_msec, qint64 end_msec, qint64 now_msec) {
    // At least 1, so the division is defined and the clamp's bounds stay in order even when the
    // end precedes the start. From 1000 to 5000 at 2000, 1000 of 4000 ms gives 25.
    const qint64 duration = std::max<qint64>(end_msec - start_msec, 1);
    const qint64 elapsed = std::clamp<qint64>(now_msec - start_msec, 0, duration);
    return static_cast<double>(elapsed) / static_cast<double>(duration) * 100.0;
}

void CountdownBar::update_times(std::optional<qint64> start_msec, std::optional<qint64> end_msec,
                                qint64 now_msec) {
    // Without a start nothing has elapsed and the bar stays at 0; with a past start but no end,
    // the text is 00:00:00 and the bar is full.
    const qint64 start = start_msec.value_or(now_msec);
    const qint64 end = end_msec.value_or(now_msec);
    const QString text = DurationText::_format_time(static_cast<double>(remaining_seconds(end, now_msec)));
    if (m_countdown->text() != text)
        m_countdown->setText(text);
    m_progress->setValue(qRound(progress_percent(start, end, now_msec)));
}
