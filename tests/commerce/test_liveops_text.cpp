// The live events' texts and readings without widgets: grouped numbers,
// two-unit durations, date-times with and without a zone, and the timing of
// an event against a clock.
#include "fixture_liveops.h"

#include "commerce/EventTiming.h"
#include "commerce/LiveOpsPalette.h"
#include "commerce/LiveOpsText.h"

#include <QtTest>

// Needed for the event column in event_timing_data, which stores whole events in QVariant.
Q_DECLARE_METATYPE(LiveOpsEvent)

namespace {

// Changes a copy of the first built-in event, so the shared table stays as it is. A null end_at
// removes the key, while an empty text keeps the key with no content; the two are separate cases
// below.
LiveOpsEvent great_battle(const char *end_at = "2026-09-10T20:30:00Z") {
    Json event = LiveOpsService::DEFAULT_EVENTS.front().json();
    if (end_at)
        event["end_at"] = end_at;
    else
        event.erase("end_at");
    return LiveOpsEvent(event);
}

} // namespace

class TestLiveOpsText : public QObject {
    Q_OBJECT
  private slots:
    // The formatting calls run here, while the rows are being built, and the test slot just
    // compares two texts.
    void numbers_and_durations_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        namespace T = LiveOpsText;
        const auto row = [](const char *name, const QString &text, const char *expected) {
            QTest::newRow(name) << text << QString::fromUtf8(expected);
        };
        row("0", T::format_num(qint64(0)), "0");
        row("999", T::format_num(999), "999");
        row("1000", T::format_num(1000), "1,000");
        row("500000", T::format_num(500000), "500,000");
        row("-1500", T::format_num(-1500), "-1,500");
        // The minus sign does not count as a digit when the groups are formed, so no comma follows
        // it.
        row("-999", T::format_num(-999), "-999");
        row("12.9", T::format_num(12.9), "12");
        row("-12.9", T::format_num(-12.9), "-12");
        // The magnitude of this value does not fit into qint64, so simply negating it before
        // grouping would overflow.
        row("lowest", T::format_num(std::numeric_limits<qint64>::min()), "-9,223,372,036,854,775,808");
        row("NaN", T::format_num(std::nan("")), "0");
        // Values beyond the range of qint64 stop at its limit. A plain cast of such a double would
        // be undefined behaviour.
        row("1e300", T::format_num(1e300), "9,223,372,036,854,775,807");
        // The two largest units are shown: 90000 is 86400 + 3600, one day and one hour.
        row("90000 s", T::format_duration(90000), "1 روز و 1 ساعت");
        // The second unit is written even when it is zero. Below one minute there is just one
        // unit.
        row("3600 s", T::format_duration(3600), "1 ساعت و 0 دقیقه");
        row("61 s", T::format_duration(61), "1 دقیقه و 1 ثانیه");
        row("59 s", T::format_duration(59), "59 ثانیه");
        // One second short of three days: 2 × 86400 leaves 86399, which holds 23 full hours. The
        // remaining 3599 seconds are dropped, not rounded up.
        row("3 days", T::format_duration(259199), "2 روز و 23 ساعت");
        row("below zero", T::format_duration(-5), "0 ثانیه");
    }
    void numbers_and_durations() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // An expected 0.0 marks a text that cannot be read. The parser has no other sign for failure,
    // so a caller cannot tell it from the first second of 1970.
    void date_times_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        const double start = utc(2026, 9, 7, 20, 30);
        const double end = utc(2026, 9, 10, 20, 30);
        QTest::newRow("Z") << "2026-09-07T20:30:00Z" << start;
        // A time without a zone is taken as UTC, not as local time.
        QTest::newRow("no mark") << "2026-09-07T20:30:00" << start;
        QTest::newRow("blanks around") << "  2026-09-07T20:30:00Z\n" << start;
        QTest::newRow("a blank for T") << "2026-09-07 20:30:00Z" << start;
        QTest::newRow("fraction") << "2026-09-07T20:30:00.750Z" << start;
        QTest::newRow("+03:30") << "2026-09-10T20:30:00+03:30" << end - 3.5 * 3600;
        QTest::newRow("+0330") << "2026-09-10T20:30:00+0330" << end - 3.5 * 3600;
        // A negative offset is added: 20:30 at -05:00 is 01:30 UTC on the next day.
        QTest::newRow("-05:00") << "2026-09-10T20:30:00-05:00" << end + 5 * 3600;
        QTest::newRow("fraction, -0500") << "2026-09-10T20:30:00.5-0500" << end + 5 * 3600;
        QTest::newRow("+00:00") << "2026-09-10T20:30:00+00:00" << end;
        // An offset without minutes does not spoil the reading. It is passed over and the time
        // counts as UTC, so the result is 20:30 and not 17:30.
        QTest::newRow("a half-made offset is ignored") << "2026-09-10T20:30:00+03" << end;
        QTest::newRow("a date alone") << "2026-09-07" << utc(2026, 9, 7);
        QTest::newRow("29 February of a leap year") << "2024-02-29T00:00:00Z" << utc(2024, 2, 29);
        // A negative result is a valid time, so a test for "greater than zero" would wrongly
        // refuse it.
        QTest::newRow("before 1970") << "1969-12-31T23:59:59Z" << -1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("words") << "soon" << 0.0;
        QTest::newRow("month 13") << "2026-13-01T00:00:00Z" << 0.0;
        // Impossible dates are refused and not carried over into the next month. Hour 24 below is
        // likewise not turned into the next day.
        QTest::newRow("29 February of a common year") << "2025-02-29T00:00:00Z" << 0.0;
        QTest::newRow("hour 24") << "2026-09-07T24:00:00Z" << 0.0;
        QTest::newRow("no seconds") << "2026-09-07T20:30Z" << 0.0;
        QTest::newRow("Persian digits") << "۲۰۲۶-۰۹-۰۷T20:30:00Z" << 0.0;
    }
    void date_times() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative difference, about two milliseconds at these
        // sizes, so a fraction left in by mistake would still fail.
        QCOMPARE(LiveOpsText::parse_iso_to_unix(text), expected);
    }

    // The first built-in event runs from 09-07 20:30 to 09-10 20:30 (UTC).
    void event_timing_data() {
        QTest::addColumn<LiveOpsEvent>("event");
        QTest::addColumn<double>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state"); // 0 upcoming, 1 running, 2 ended
        QTest::addColumn<qint64>("seconds_remaining");
        const double start = utc(2026, 9, 7, 20, 30);
        const double end = utc(2026, 9, 10, 20, 30);
        QTest::newRow("twelve hours ahead")
            << great_battle() << utc(2026, 9, 7, 8, 30) << QStringLiteral("⏳ زمان تا آغاز: 12 ساعت و 0 دقیقه")
            << 0 << qint64(43200);
        // The time to the start is cut to whole seconds, and half a second becomes 0. The 259200.5
        // seconds left are cut in the same way to 259200.
        QTest::newRow("half a second ahead counts as started")
            << great_battle() << start - 0.5
            << QStringLiteral("⏳ زمان باقی‌مانده: 3 روز و 0 ساعت") << 1
            << qint64(259200);
        QTest::newRow("halfway") << great_battle() << utc(2026, 9, 8, 20, 30)
                                 << QStringLiteral(
                                        "⏳ زمان باقی‌مانده: 2 روز و 0 ساعت")
                                 << 1 << qint64(172800);
        // Zero seconds left already counts as ended.
        QTest::newRow("the end itself")
            << great_battle() << end << QStringLiteral("به پایان رسیده") << 2 << qint64(0);
        QTest::newRow("after the end")
            << great_battle() << end + 86400 << QStringLiteral("به پایان رسیده") << 2 << qint64(0);
        // A missing end is decided before the start is looked at: 30 days ahead the event still
        // counts as running. The 999999 stands for no limit and is not a measured time.
        QTest::newRow("no end, whatever the start") << great_battle(nullptr) << start - 86400 * 30
                                                    << QStringLiteral("نامحدود") << 1 << qint64(999999);
        QTest::newRow("an empty end")
            << great_battle("") << end + 86400 << QStringLiteral("نامحدود") << 1 << qint64(999999);
        // Unlike an empty end, an unreadable one is parsed to 0, which lies far in the past, so
        // the event counts as over.
        QTest::newRow("an unreadable end")
            << great_battle("soon") << start + 60 << QStringLiteral("به پایان رسیده") << 2 << qint64(0);
        // Without a start there is no upcoming state. From one day before the usual start to the
        // end is 4 × 86400 = 345600 seconds.
        QTest::newRow("without a start")
            << LiveOpsEvent(Json{{"end_at", "2026-09-10T20:30:00Z"}}) << start - 86400
            << QStringLiteral("⏳ زمان باقی‌مانده: 4 روز و 0 ساعت") << 1
            << qint64(345600);
        // Tehran's 20:30 is 17:00 in UTC: at 18:00 UTC the event is over.
        QTest::newRow("an end in Tehran time")
            << great_battle("2026-09-10T20:30:00+03:30") << utc(2026, 9, 10, 18)
            << QStringLiteral("به پایان رسیده") << 2 << qint64(0);
        // The fraction of the end is dropped, so 61 seconds remain and not 61.999.
        QTest::newRow("an end with a fraction")
            << great_battle("2026-09-10T20:30:00.999Z") << end - 61
            << QStringLiteral("⏳ زمان باقی‌مانده: 1 دقیقه و 1 ثانیه") << 1
            << qint64(61);
    }
    void event_timing() {
        QFETCH(LiveOpsEvent, event);
        QFETCH(double, now);
        QFETCH(QString, text);
        QFETCH(int, state);
        QFETCH(qint64, seconds_remaining);
        const EventTimingInfo info = event_timing_info(event, now);
        QCOMPARE(info.text, text);
        // Running has no flag of its own: it is the state in which both flags are false.
        QCOMPARE(info.is_upcoming, state == 0);
        QCOMPARE(info.is_ended, state == 2);
        // The order follows the numbers of the state column, 0 upcoming, 1 running and 2 ended,
        // because the state is used as the index.
        const QColor badges[] = {LiveOpsPalette::COLOR_UPCOMING, LiveOpsPalette::COLOR_SUCCESS,
                                 LiveOpsPalette::COLOR_ENDED};
        QCOMPARE(info.badge_color, badges[state]);
        QCOMPARE(info.seconds_remaining, seconds_remaining);
    }
};

QTEST_GUILESS_MAIN(TestLiveOpsText)
#include "test_liveops_text.moc"
