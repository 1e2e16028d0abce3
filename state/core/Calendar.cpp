#include "state/core/Calendar.h"

#include <QDate>

#include <algorithm>
#include <utility>

namespace {

// Days before each month of a common Gregorian year.
constexpr std::array<qint64, 12> MONTH_OFFSETS = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr qint64 SECONDS_PER_DAY = 86400;
constexpr qint64 UNIX_EPOCH_JULIAN_DAY = 2440588; // 1970-01-01

// A whole number written with exactly `count` ASCII digits at `from`.
std::optional<int> read_digits(QStringView text, qsizetype from, qsizetype count) {
    if (from < 0 || from + count > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Where the zone designator begins ("Z", "+hh:mm", "-hh:mm"), or -1 when the
// text has none. Only the part after the date can hold one: the date's own
// dashes are not signs.
qsizetype zone_start(QStringView text) {
    if (text.endsWith(u'Z') || text.endsWith(u'z'))
        return text.size() - 1;
    for (qsizetype i = text.size() - 1; i >= 10; --i) {
        if (text[i] == u'+' || text[i] == u'-')
            return i;
    }
    return -1;
}

// The zone's distance from UTC in seconds (east positive): "Z", or a sign
// followed by "hh:mm", "hhmm" or "hh".
std::optional<qint64> read_zone_offset(QStringView zone) {
    if (zone == u"Z" || zone == u"z")
        return 0;
    if (zone.isEmpty() || (zone[0] != u'+' && zone[0] != u'-'))
        return std::nullopt;
    const qint64 sign = zone[0] == u'-' ? -1 : 1;
    const QStringView rest = zone.mid(1);
    std::optional<int> hours = read_digits(rest, 0, 2);
    std::optional<int> minutes;
    if (rest.size() == 2)
        minutes = 0;
    else if (rest.size() == 4)
        minutes = read_digits(rest, 2, 2);
    else if (rest.size() == 5 && rest[2] == u':')
        minutes = read_digits(rest, 3, 2);
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return sign * (qint64(*hours) * 3600 + qint64(*minutes) * 60);
}

// "YYYY-MM-DDTHH:MM", optionally ":SS" and a fraction of a second, read as a
// real instant; the result counts seconds from the Unix epoch in the frame of
// the written fields (the zone is applied by the caller).
std::optional<qint64> read_local_instant(QStringView body) {
    if (body.size() < 16 || body[4] != u'-' || body[7] != u'-' || body[13] != u':')
        return std::nullopt;
    if (body[10] != u'T' && body[10] != u't' && body[10] != u' ')
        return std::nullopt;
    const std::optional<int> year = read_digits(body, 0, 4);
    const std::optional<int> month = read_digits(body, 5, 2);
    const std::optional<int> day = read_digits(body, 8, 2);
    const std::optional<int> hour = read_digits(body, 11, 2);
    const std::optional<int> minute = read_digits(body, 14, 2);
    std::optional<int> second = 0;
    if (body.size() > 16) {
        second = body[16] == u':' ? read_digits(body, 17, 2) : std::nullopt;
        if (body.size() > 19) {
            const QStringView fraction = body.mid(20);
            const bool digits_only =
                !fraction.isEmpty() &&
                std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if ((body[19] != u'.' && body[19] != u',') || !digits_only)
                return std::nullopt;
        }
    }
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    if (!QDate::isValid(*year, *month, *day) || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    const qint64 days = QDate(*year, *month, *day).toJulianDay() - UNIX_EPOCH_JULIAN_DAY;
    return days * SECONDS_PER_DAY + qint64(*hour) * 3600 + qint64(*minute) * 60 + *second;
}

DisplayDateTime break_down_unix_seconds(qint64 seconds) {
    qint64 days = seconds / SECONDS_PER_DAY;
    qint64 in_day = seconds % SECONDS_PER_DAY;
    if (in_day < 0) {
        in_day += SECONDS_PER_DAY;
        --days;
    }
    const QDate date = QDate::fromJulianDay(days + UNIX_EPOCH_JULIAN_DAY);
    return DisplayDateTime{date.year(), date.month(), date.day(), int(in_day / 3600),
                           int(in_day % 3600 / 60)};
}

} // namespace

std::optional<JalaliDate> Calendar::gregorian_to_jalali(int gy, int gm, int gd) {
    // A month outside the table would read past it; a day outside 1..31 only
    // comes from a field that did not read.
    if (gm < 1 || gm > 12 || gd < 1 || gd > 31)
        return std::nullopt;
    const qint64 year = gy;
    const qint64 gy2 = gm > 2 ? year + 1 : year;
    qint64 days = 355666 + 365 * year + (gy2 + 3) / 4 - (gy2 + 99) / 100 + (gy2 + 399) / 400 + gd +
                  MONTH_OFFSETS[std::size_t(gm - 1)];
    // The cycles below count forward from a fixed day; before it the
    // remainders would turn negative.
    if (days < 0)
        return std::nullopt;
    qint64 jy = -1595 + 33 * (days / 12053);
    days %= 12053;
    jy += 4 * (days / 1461);
    days %= 1461;
    if (days > 365) {
        jy += (days - 1) / 365;
        days = (days - 1) % 365;
    }
    qint64 jm = 0;
    qint64 jd = 0;
    if (days < 186) {
        jm = 1 + days / 31;
        jd = 1 + days % 31;
    } else {
        jm = 7 + (days - 186) / 30;
        jd = 1 + (days - 186) % 30;
    }
    if (!std::in_range<int>(jy))
        return std::nullopt;
    return JalaliDate{int(jy), int(jm), int(jd)};
}

std::optional<DisplayDateTime> Calendar::_resolve_display_datetime(QStringView iso_like) {
    if (iso_like.size() < 16)
        return std::nullopt;
    const qsizetype zone_at = zone_start(iso_like);
    if (zone_at < 0) {
        // Already local time: the fields as written.
        const auto field = [iso_like](qsizetype from, qsizetype count) {
            return read_digits(iso_like, from, count).value_or(0);
        };
        return DisplayDateTime{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2)};
    }
    // A zone can only follow the minutes.
    if (zone_at < 16)
        return std::nullopt;
    const std::optional<qint64> offset = read_zone_offset(iso_like.mid(zone_at));
    const std::optional<qint64> written = read_local_instant(iso_like.left(zone_at));
    if (!offset || !written)
        return std::nullopt;
    const qint64 utc = *written - *offset;
    return break_down_unix_seconds(utc + IRAN_UTC_OFFSET_SECONDS);
}

QString Calendar::format_jalali_date(QStringView iso_like) {
    const std::optional<DisplayDateTime> when = _resolve_display_datetime(iso_like);
    if (!when)
        return QString();
    const std::optional<JalaliDate> jalali = gregorian_to_jalali(when->year, when->month, when->day);
    if (!jalali)
        return QString();
    const QStringView month_name = PERSIAN_MONTH_NAMES[std::size_t(std::clamp(jalali->month - 1, 0, 11))];
    QString text = QString::number(jalali->day);
    text += u' ';
    text += month_name;
    text += u' ';
    text += QString::number(jalali->year);
    return text;
}

QString Calendar::format_clock_from_iso(QStringView iso_like) {
    const std::optional<DisplayDateTime> when = _resolve_display_datetime(iso_like);
    if (!when)
        return QString();
    return QString::asprintf("%02d:%02d", when->hour, when->minute);
}
