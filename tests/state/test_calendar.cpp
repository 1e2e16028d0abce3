/*
 * Checks the conversion of Gregorian dates to the Jalali calendar, the reading of timestamps into
 * Iran time, and the date and clock texts made from them. Tables of chosen cases cover year ends,
 * offsets and unreadable input, and a day-by-day sweep compares the conversion with Qt's own
 * Jalali calendar. A missing result is an empty optional in the first two steps and an empty
 * string in the texts. The rows of the last table show how the steps combine: a timestamp is first
 * moved to Iran time, and the moved day is the one converted.
 */
#include "state/core/Calendar.h"

#include <QCalendar>
#include <QDate>
#include <QTest>

#include <climits>

// QtTest can carry a type in a data column only if it is known to the meta-type system, so these
// stand before the first addColumn.
Q_DECLARE_METATYPE(std::optional<JalaliDate>)
Q_DECLARE_METATYPE(std::optional<DisplayDateTime>)

namespace {

// Returns the optional and not the bare date, because a streamed value must have exactly the type
// of its column.
std::optional<JalaliDate> jalali(int year, int month, int day) {
    return JalaliDate{year, month, day};
}

std::optional<DisplayDateTime> shown(int year, int month, int day, int hour, int minute) {
    return DisplayDateTime{year, month, day, hour, minute};
}

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT

  private slots:
    void gregorian_to_jalali_data();
    void gregorian_to_jalali();
    void gregorian_to_jalali_agrees_with_qt_from_1900_to_2057();
    void resolve_display_datetime_data();
    void resolve_display_datetime();
    void formatted_texts_data();
    void formatted_texts();
};

void TestCalendar::gregorian_to_jalali_data() {
    QTest::addColumn<int>("gy");
    QTest::addColumn<int>("gm");
    QTest::addColumn<int>("gd");
    QTest::addColumn<std::optional<JalaliDate>>("expected");

    // Year 1403 has 366 days, so it runs from 20 March 2024 to 20 March 2025 and the next new year
    // falls on the 21st.
    QTest::newRow("new year 1403") << 2024 << 3 << 20 << jalali(1403, 1, 1);
    QTest::newRow("last day of 1402") << 2024 << 3 << 19 << jalali(1402, 12, 29);
    QTest::newRow("new year 1404") << 2025 << 3 << 21 << jalali(1404, 1, 1);
    QTest::newRow("winter 1403") << 2024 << 12 << 25 << jalali(1403, 10, 5);
    QTest::newRow("leap day closing 1403") << 2025 << 3 << 20 << jalali(1403, 12, 30);
    // The first six months have 31 days: 6 × 31 = 186 days after 20 March is 22 September, day 1
    // of month 7.
    QTest::newRow("first of the 30-day months") << 2024 << 9 << 22 << jalali(1403, 7, 1);
    QTest::newRow("1979-02-11") << 1979 << 2 << 11 << jalali(1357, 11, 22);
    QTest::newRow("1900-01-01") << 1900 << 1 << 1 << jalali(1278, 10, 11);
    // Past 2057 the game's 33-year cycle and Qt's calendar part ways; the
    // game's own arithmetic stands.
    QTest::newRow("2058-03-20, 33-year cycle") << 2058 << 3 << 20 << jalali(1436, 12, 30);

    // Fields that did not read (0) or are out of range give no date, never a
    // read beyond the month table.
    QTest::newRow("month 0") << 2024 << 0 << 10 << std::optional<JalaliDate>();
    QTest::newRow("month 13") << 2024 << 13 << 10 << std::optional<JalaliDate>();
    QTest::newRow("negative month") << 2024 << -3 << 10 << std::optional<JalaliDate>();
    QTest::newRow("huge month") << 2024 << INT_MAX << 10 << std::optional<JalaliDate>();
    QTest::newRow("day 0") << 2024 << 3 << 0 << std::optional<JalaliDate>();
    QTest::newRow("day 32") << 2024 << 3 << 32 << std::optional<JalaliDate>();
    // Month and day are valid in this row and the next, so the year alone must lead to the missing
    // date.
    QTest::newRow("year before the day count starts") << -974 << 1 << 1 << std::optional<JalaliDate>();
    QTest::newRow("lowest year") << INT_MIN << 6 << 1 << std::optional<JalaliDate>();
}

void TestCalendar::gregorian_to_jalali() {
    QFETCH(int, gy);
    QFETCH(int, gm);
    QFETCH(int, gd);
    QFETCH(std::optional<JalaliDate>, expected);

    const std::optional<JalaliDate> got = Calendar::gregorian_to_jalali(gy, gm, gd);
    // QCOMPARE leaves the function on a mismatch, so once this has passed, a value in got means
    // there is one in expected to read.
    QCOMPARE(got.has_value(), expected.has_value());
    if (got) {
        QCOMPARE(got->year, expected->year);
        QCOMPARE(got->month, expected->month);
        QCOMPARE(got->day, expected->day);
    }
}

void TestCalendar::gregorian_to_jalali_agrees_with_qt_from_1900_to_2057() {
    const QCalendar qt_jalali(QCalendar::System::Jalali);
    // Qt can be built without the Jalali calendar, and an invalid one would make the comparison
    // below meaningless.
    QVERIFY(qt_jalali.isValid());
    int checked = 0;
    for (QDate day(1900, 1, 1); day <= QDate(2057, 12, 31); day = day.addDays(1)) {
        const QCalendar::YearMonthDay expected = qt_jalali.partsFromDate(day);
        const std::optional<JalaliDate> got =
            Calendar::gregorian_to_jalali(day.year(), day.month(), day.day());
        if (!got || got->year != expected.year || got->month != expected.month || got->day != expected.day) {
            QFAIL(qPrintable(QStringLiteral("%1 gives %2-%3-%4, expected %5-%6-%7")
                                 .arg(day.toString(Qt::ISODate))
                                 .arg(got ? got->year : 0)
                                 .arg(got ? got->month : 0)
                                 .arg(got ? got->day : 0)
                                 .arg(expected.year)
                                 .arg(expected.month)
                                 .arg(expected.day)));
        }
        ++checked;
    }
    // Shows that the loop ran over the whole span: 158 years × 365 = 57670, plus 39 leap days from
    // 1904 to 2056. The year 1900 is not a leap year.
    QCOMPARE(checked, 57709);
}

void TestCalendar::resolve_display_datetime_data() {
    QTest::addColumn<QString>("iso_like");
    QTest::addColumn<std::optional<DisplayDateTime>>("expected");

    const std::optional<DisplayDateTime> none;

    // UTC marks: moved by the fixed Iran offset.
    QTest::newRow("Z past midnight") << "2024-03-19T21:00:00Z" << shown(2024, 3, 20, 0, 30);
    QTest::newRow("Z with fraction") << "2024-03-19T21:00:00.123Z" << shown(2024, 3, 20, 0, 30);
    QTest::newRow("Z without seconds") << "2024-03-19T21:00Z" << shown(2024, 3, 20, 0, 30);
    QTest::newRow("Z into a new year") << "2024-12-31T22:00:00Z" << shown(2025, 1, 1, 1, 30);
    QTest::newRow("Z onto a leap day") << "2024-02-28T22:00:00Z" << shown(2024, 2, 29, 1, 30);
    // Counted from 1970 this moment is negative: -4 h + 3:30 = -0:30, which must come out as 23:30
    // of the day before and not be cut towards zero.
    QTest::newRow("Z before 1970") << "1969-12-31T20:00:00Z" << shown(1969, 12, 31, 23, 30);
    QTest::newRow("Z across 1970") << "1969-12-31T23:00:00Z" << shown(1970, 1, 1, 2, 30);

    // Written offsets: first back to UTC, then to Iran time.
    QTest::newRow("+00:00") << "2024-03-19T17:30:00+00:00" << shown(2024, 3, 19, 21, 0);
    QTest::newRow("+03:30 is already Iran time") << "2024-03-19T21:00:00+03:30" << shown(2024, 3, 19, 21, 0);
    QTest::newRow("+0330") << "2024-03-19T21:00:00+0330" << shown(2024, 3, 19, 21, 0);
    QTest::newRow("+03") << "2024-03-19T21:00:00+03" << shown(2024, 3, 19, 21, 30);
    QTest::newRow("-05:00 into the next day") << "2024-03-19T21:00:00-05:00" << shown(2024, 3, 20, 5, 30);
    // 01:00 less 14 hours is 11:00 UTC on the 19th, and 3:30 more gives 14:30.
    QTest::newRow("+14:00 into the previous day")
        << "2024-03-20T01:00:00+14:00" << shown(2024, 3, 19, 14, 30);
    QTest::newRow("fraction and offset") << "2024-03-19T21:00:00.5+01:00" << shown(2024, 3, 19, 23, 30);

    // No zone: the fields as written, a field that is not a number as 0.
    QTest::newRow("local with seconds") << "2024-03-19 21:00:00" << shown(2024, 3, 19, 21, 0);
    QTest::newRow("local, 16 characters") << "2024-03-19T07:05" << shown(2024, 3, 19, 7, 5);
    QTest::newRow("local with fraction") << "2024-03-19 21:00:00.750" << shown(2024, 3, 19, 21, 0);
    QTest::newRow("local fields not numbers") << "abcd-ef-gh ij:kl" << shown(0, 0, 0, 0, 0);
    QTest::newRow("local month not a number") << "2024-x3-19 21:07" << shown(2024, 0, 19, 21, 7);
    // Fields are taken by position: the first four characters, " -24", are the year. A sign makes
    // the field unreadable, so it becomes 0 while the others keep their values.
    QTest::newRow("local signed field is not a number") << " -24-03-19 21:07" << shown(0, 3, 19, 21, 7);

    // Unreadable.
    QTest::newRow("bare date") << "2024-03-19" << none;
    QTest::newRow("15 characters") << "2024-03-19T21:0" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("zone inside the time") << "2024-03-19T21-00:00" << none;
    QTest::newRow("offset not a number") << "2024-03-19T21:00:00+xx:yy" << none;
    QTest::newRow("offset too large") << "2024-03-19T21:00:00+24:00" << none;
    QTest::newRow("offset cut short") << "2024-03-19T21:00:00+3" << none;
    // A zoned text has to name a real moment before it can be shifted, so a bad field leaves no
    // result at all, where a local text would keep its fields as written.
    QTest::newRow("zoned month 13") << "2024-13-19T21:00:00Z" << none;
    QTest::newRow("zoned 30 February") << "2024-02-30T21:00:00Z" << none;
    QTest::newRow("zoned hour 25") << "2024-03-19T25:00:00Z" << none;
    QTest::newRow("zoned second 60") << "2024-03-19T21:00:60Z" << none;
    QTest::newRow("zoned fields not numbers") << "abcd-ef-ghTij:kl:mnZ" << none;
    QTest::newRow("zoned without separators") << "20240319T210000000Z" << none;
    QTest::newRow("zoned junk after seconds") << "2024-03-19T21:00:00abcZ" << none;
}

void TestCalendar::resolve_display_datetime() {
    QFETCH(QString, iso_like);
    QFETCH(std::optional<DisplayDateTime>, expected);

    const std::optional<DisplayDateTime> got = Calendar::_resolve_display_datetime(iso_like);
    QCOMPARE(got.has_value(), expected.has_value());
    if (got) {
        QCOMPARE(got->year, expected->year);
        QCOMPARE(got->month, expected->month);
        QCOMPARE(got->day, expected->day);
        QCOMPARE(got->hour, expected->hour);
        QCOMPARE(got->minute, expected->minute);
    }
}

void TestCalendar::formatted_texts_data() {
    QTest::addColumn<QString>("iso_like");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("clock");

    // Both texts come from the shifted moment: 21:00 UTC on 19 March is 00:30 on the 20th, the
    // first day of 1403.
    QTest::newRow("UTC into the new year")
        << "2024-03-19T21:00:00Z" << QString::fromUtf8("1 فروردین 1403") << "00:30";
    QTest::newRow("local last day of the year")
        << "2024-03-19 21:00:00" << QString::fromUtf8("29 اسفند 1402") << "21:00";
    QTest::newRow("Iran offset written out")
        << "2024-03-19T21:00:00+03:30" << QString::fromUtf8("29 اسفند 1402") << "21:00";
    QTest::newRow("second month") << "2024-04-20T08:05:00" << QString::fromUtf8("1 اردیبهشت 1403") << "08:05";
    // The day is printed without a leading zero, the clock with one.
    QTest::newRow("winter, no leading zeros")
        << "2024-12-25 08:05" << QString::fromUtf8("5 دی 1403") << "08:05";
    QTest::newRow("leap day of 1403") << "2025-03-20 23:59" << QString::fromUtf8("30 اسفند 1403") << "23:59";
    QTest::newRow("bare date") << "2024-03-19" << QString() << QString();
    QTest::newRow("empty") << "" << QString() << QString();
    // Date and clock fail separately: a local text with an impossible month has no Jalali date,
    // yet its hour and minute are still shown.
    QTest::newRow("month 00") << "2024-00-10 08:05" << QString() << "08:05";
    QTest::newRow("month 13") << "2024-13-10 08:05" << QString() << "08:05";
    QTest::newRow("month not a number") << "2024-xx-10 08:05" << QString() << "08:05";
    QTest::newRow("day not a number") << "2024-03-?? 08:05" << QString() << "08:05";
    QTest::newRow("nothing a number") << "abcd-ef-gh ij:kl" << QString() << "00:00";
    QTest::newRow("bad zoned text") << "2024-13-19T21:00:00Z" << QString() << QString();
}

void TestCalendar::formatted_texts() {
    QFETCH(QString, iso_like);
    QFETCH(QString, date);
    QFETCH(QString, clock);

    QCOMPARE(Calendar::format_jalali_date(iso_like), date);
    QCOMPARE(Calendar::format_clock_from_iso(iso_like), clock);
}

// These tests need no application object, since they call plain functions without an event loop.
QTEST_APPLESS_MAIN(TestCalendar)
#include "test_calendar.moc"
