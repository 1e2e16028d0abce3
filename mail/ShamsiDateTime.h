#pragma once

#include <QString>
#include <QStringView>

// A time text as the mail lists show it: the clock "HH:MM" and the Jalali
// date "YYYY/MM/DD", Latin digits, in Iran time for a text with a zone.
struct ShamsiDateTime {
    QString time;
    QString date;
    friend bool operator==(const ShamsiDateTime &, const ShamsiDateTime &) = default;
};

// A text that cannot be read comes back whole as the time, with no date.
ShamsiDateTime _format_shamsi_datetime(QStringView iso_like);
