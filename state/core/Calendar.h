#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <optional>

// One day of the Solar Hijri (Jalali) calendar; month runs 1 to 12.
struct JalaliDate {
    int year = 0;
    int month = 0;
    int day = 0;

    friend bool operator==(const JalaliDate &, const JalaliDate &) = default;
};

// The calendar fields of a server time text as the player should see them:
// Iran time for a text that carries a zone, the written fields otherwise.
// The date is Gregorian.
struct DisplayDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    friend bool operator==(const DisplayDateTime &, const DisplayDateTime &) = default;
};

// Dates in the Jalali calendar and clock times in Iran time, for the mail,
// report and chat screens. Pure functions: nothing here reads the device's
// clock, so the same text always gives the same result.
class Calendar {
  public:
    Calendar() = delete;

    static constexpr std::array<QStringView, 12> PERSIAN_MONTH_NAMES = {
        u"فروردین", u"اردیبهشت", u"خرداد", u"تیر", u"مرداد", u"شهریور",
        u"مهر",     u"آبان",     u"آذر",   u"دی",  u"بهمن",  u"اسفند",
    };

    // Iran keeps one fixed offset all year (no daylight saving).
    static constexpr qint64 IRAN_UTC_OFFSET_SECONDS = 3 * 3600 + 30 * 60;

    // The Jalali day of a Gregorian day. No result for a month outside 1..12,
    // a day outside 1..31, or a year so far out that the day count leaves the
    // range the arithmetic is made for.
    static std::optional<JalaliDate> gregorian_to_jalali(int gy, int gm, int gd);

    // Reads "YYYY-MM-DD?HH:MM..." (16 characters at least). A text ending in
    // "Z" or carrying a "+hh:mm"/"-hh:mm" offset is moved to UTC and then to
    // Iran time; a text without a zone is taken as already local, field by
    // field, a field that is not a number reading as 0. No result for a text
    // that is too short, or whose zoned form does not read as a real instant.
    static std::optional<DisplayDateTime> _resolve_display_datetime(QStringView iso_like);

    // "1 فروردین 1403": day, month name and year with Latin digits; "" when the
    // text is unreadable or its date is not a real Gregorian month.
    static QString format_jalali_date(QStringView iso_like);

    // "HH:MM" in two digits each; "" when the text is unreadable.
    static QString format_clock_from_iso(QStringView iso_like);
};
