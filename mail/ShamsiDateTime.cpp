/*
 * Turns a time text into a clock and a Jalali date: Calendar reads the fields and converts the
 * day, and the parts are zero-padded here.
 */
#include "mail/ShamsiDateTime.h"

#include "state/core/Calendar.h"

ShamsiDateTime _format_shamsi_datetime(QStringView iso_like) {
    const auto fields = Calendar::_resolve_display_datetime(iso_like);
    const auto jalali =
        fields ? Calendar::gregorian_to_jalali(fields->year, fields->month, fields->day) : std::nullopt;
    // Reading the text and converting its day can each fail; both end in the same fallback.
    if (!fields || !jalali)
        return {iso_like.toString(), QString()};
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return {two(fields->hour) + QLatin1Char(':') + two(fields->minute),
            QStringLiteral("%1").arg(jalali->year, 4, 10, QLatin1Char('0')) + QLatin1Char('/') +
                two(jalali->month) + QLatin1Char('/') + two(jalali->day)};
}
