/*
 * Formats counts and durations for display and reads ISO date-times into Unix seconds. The
 * functions keep no state and report nothing by exception: out-of-range numbers are clamped, and
 * unreadable dates give 0.0. The date parser is built from small helpers that check bounds
 * themselves, so it can probe fixed positions in text of any length.
 */
#include "commerce/LiveOpsText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace LiveOpsText {

QString format_num(qint64 value) {
    // The magnitude as unsigned, so the lowest value has one too.
    const bool negative = value < 0;
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative)
        grouped += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three. For 1234567 that happens at i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits[i];
    }
    return grouped;
}

QString format_num(double value) {
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value))
        return format_num(qint64(0));
    const double whole = std::trunc(value);
    // 2^63 is the first real past the range, so the ends compare as reals.
    constexpr double limit = 9223372036854775808.0;
    // Converting a real outside the integer range is undefined, so such values, infinities
    // included, stop at the nearest end.
    if (whole >= limit)
        return format_num(std::numeric_limits<qint64>::max());
    if (whole <= -limit)
        return format_num(std::numeric_limits<qint64>::min());
    return format_num(static_cast<qint64>(whole));
}

// Shows the two largest units and drops the rest without rounding; under a minute, only seconds.
// 93784 seconds is 1 day, 2 hours, 3 minutes and 4 seconds, and reads as 1 day and 2 hours.
// Negative input counts as 0.
QString format_duration(qint64 seconds) {
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 days = s / 86400;
    const qint64 hours = (s % 86400) / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 rest = s % 60;
    if (days > 0)
        return QStringLiteral("%1 روز و %2 ساعت").arg(QString::number(days), QString::number(hours));
    if (hours > 0)
        return QStringLiteral("%1 ساعت و %2 دقیقه").arg(QString::number(hours), QString::number(minutes));
    if (minutes > 0)
        return QStringLiteral("%1 دقیقه و %2 ثانیه").arg(QString::number(minutes), QString::number(rest));
    return QStringLiteral("%1 ثانیه").arg(QString::number(rest));
}

namespace {

// `count` ASCII digits at `at` as a number; none when any is not one.
std::optional<int> digits_at(QStringView text, qsizetype at, int count) {
    // Text that ends too early gives none, so callers need no length check of their own.
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool char_at(QStringView text, qsizetype at, char16_t expected) {
    return at < text.size() && text[at].unicode() == expected;
}

bool is_leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be within 1 to 12, since it indexes the table.
int days_in_month(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : DAYS[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 days_from_civil(qint64 year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no later month.
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 year_of_era = year - era * 400;
    const qint64 day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // For 1970-01-01 the year becomes 1969, so era is 4, year_of_era 369, day_of_year 306 and
    // day_of_era 135080. Then 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + day_of_era - 719468;
}

// The seconds east of UTC of a "+hh:mm", "-hh:mm", "+hhmm" or "-hhmm" at
// `at`; none when there is no such mark.
std::optional<int> zone_offset_at(QStringView text, qsizetype at) {
    if (!char_at(text, at, u'+') && !char_at(text, at, u'-'))
        return std::nullopt;
    const int sign = char_at(text, at, u'-') ? -1 : 1;
    const std::optional<int> hours = digits_at(text, at + 1, 2);
    if (!hours)
        return std::nullopt;
    // The colon is optional, so the minutes start one place later when it is there.
    const qsizetype minutes_at = char_at(text, at + 3, u':') ? at + 4 : at + 3;
    const std::optional<int> minutes = digits_at(text, minutes_at, 2);
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return sign * (*hours * 3600 + *minutes * 60);
}

} // namespace

// Gives 0.0 for text it cannot read, the same value as the first moment of 1970, so callers treat
// 0 as no known time.
double parse_iso_to_unix(QStringView text) {
    const QStringView trimmed = text.trimmed();
    const std::optional<int> year = digits_at(trimmed, 0, 4);
    const std::optional<int> month = digits_at(trimmed, 5, 2);
    const std::optional<int> day = digits_at(trimmed, 8, 2);
    if (!year || !month || !day || !char_at(trimmed, 4, u'-') || !char_at(trimmed, 7, u'-'))
        return 0.0;
    // The month is tested first, and the short circuit keeps days_in_month from seeing one out of
    // range.
    if (*month < 1 || *month > 12 || *day < 1 || *day > days_in_month(*year, *month))
        return 0.0;
    const qint64 midnight = days_from_civil(*year, *month, *day) * 86400;
    // A date alone means its midnight in UTC.
    if (trimmed.size() == 10)
        return static_cast<double>(midnight);

    if (!char_at(trimmed, 10, u'T') && !char_at(trimmed, 10, u't') && !char_at(trimmed, 10, u' '))
        return 0.0;
    const std::optional<int> hour = digits_at(trimmed, 11, 2);
    const std::optional<int> minute = digits_at(trimmed, 14, 2);
    const std::optional<int> second = digits_at(trimmed, 17, 2);
    if (!hour || !minute || !second || !char_at(trimmed, 13, u':') || !char_at(trimmed, 16, u':'))
        return 0.0;
    if (*hour > 23 || *minute > 59 || *second > 59)
        return 0.0;

    // A fraction of a second is dropped; then the zone mark, if any.
    qsizetype at = 19;
    if (char_at(trimmed, at, u'.') || char_at(trimmed, at, u',')) {
        qsizetype end = at + 1;
        while (digits_at(trimmed, end, 1))
            ++end;
        // A separator with no digit after it leaves the position on the separator, where no zone
        // mark is found.
        if (end > at + 1)
            at = end;
    }
    // Without a numeric zone mark, as with a final Z, the time is taken as UTC. The offset is
    // subtracted because zones east of UTC are ahead: 12:00 at +03:30 has an offset of 12600
    // seconds and gives 08:30 UTC.
    const int offset = zone_offset_at(trimmed, at).value_or(0);
    return static_cast<double>(midnight + *hour * 3600 + *minute * 60 + *second - offset);
}

} // namespace LiveOpsText
