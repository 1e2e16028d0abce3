#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// The texts and readings the live-events screens share; free of widgets.
// They write Latin digits: the live events group thousands with "," and
// never switch to Persian digits.
namespace LiveOpsText {

// The whole part of the value in decimal, thousands grouped with ","
// (-1500 gives "-1,500", 12.9 gives "12"). A real that is not finite reads
// as 0; one beyond the 64-bit range as its end.
QString format_num(qint64 value);
QString format_num(double value);
inline QString format_num(int value) {
    return format_num(static_cast<qint64>(value));
}

// Two units, the larger first, the smaller shown even at 0: "1 روز و 1
// ساعت", "1 ساعت و 0 دقیقه", "1 دقیقه و 1 ثانیه", or the seconds alone
// under a minute. Below zero counts as 0.
QString format_duration(qint64 seconds);

// The Unix seconds of a UTC date-time such as "2026-09-07T20:30:00Z"; 0 for
// an empty or unreadable text. Surrounding blanks are trimmed; "T" or a
// blank joins date and time; a date alone is its midnight. After the
// seconds a fraction is dropped, "Z" (or no mark) means UTC, and a zone
// offset ("+03:30", "-0500") is taken off to give UTC. Whatever else
// follows the seconds is ignored.
double parse_iso_to_unix(QStringView text);

} // namespace LiveOpsText
