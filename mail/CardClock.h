#pragma once

#include <QString>

class QWidget;

// The clock over the date at a mail card's left end, as the report and
// conversation cards show them: `prefix` names its labels ("ReportClock",
// "ReportDate"), a time without a date shows the clock alone. Presses go
// through it to the card.
QWidget *make_card_clock(QWidget *card, const QString &iso_time, const QString &prefix, int clock_size);
