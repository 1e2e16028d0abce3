/*
 * Builds a small column of one or two labels from an ISO time string: the time in every case, the
 * date beneath it only when the formatter returns one. The result is a child of the given card,
 * which owns it; placing it within the card is left to the caller.
 */
#include "mail/CardClock.h"

#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/RtlText.h"
#include "mail/ShamsiDateTime.h"

#include <QBoxLayout>
#include <QLabel>

QWidget *make_card_clock(QWidget *card, const QString &iso_time, const QString &prefix, int clock_size) {
    auto *when = new QWidget(card);
    when->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *when_column = new QVBoxLayout(when);
    when_column->setContentsMargins(0, 0, 0, 0);
    when_column->setSpacing(0);
    const ShamsiDateTime shown = _format_shamsi_datetime(iso_time);
    auto *clock = new QLabel(shown.time, when);
    clock->setObjectName(prefix + QStringLiteral("Clock"));
    // Plain text keeps the label from guessing at markup in the string.
    clock->setTextFormat(Qt::PlainText);
    apply_ltr_number(clock);
    Typography::set_text_size(clock, clock_size);
    Theme::set_text_colour(clock, Theme::Role::text_dark_brown);
    when_column->addWidget(clock);
    if (!shown.date.isEmpty()) {
        auto *date = new QLabel(shown.date, when);
        date->setObjectName(prefix + QStringLiteral("Date"));
        date->setTextFormat(Qt::PlainText);
        apply_ltr_number(date);
        Typography::set_text_size(date, 15);
        Theme::set_text_colour(date, Theme::Role::text_brown);
        when_column->addWidget(date);
    }
    return when;
}
