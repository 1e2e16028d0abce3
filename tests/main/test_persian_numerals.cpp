/*
 * Checks the texts that amounts and durations are turned into. A slot ending in _data fills a
 * table, and Qt Test runs the slot of the same name once per row, so each column's name and type
 * must match its QFETCH. Digits are asked for through both Main and PersianNumerals, which have to
 * agree, while ShownAmount is walked through a long run of values and compared with a fresh format
 * each time.
 */
#include "kit/DurationText.h"
#include "kit/PersianNumerals.h"
#include "kit/ShownAmount.h"
#include "main/Main.h"

#include <QtTest>

#include <algorithm>

class TestPersianNumerals : public QObject {
    Q_OBJECT

  private slots:
    void digits_become_persian_and_nothing_else_changes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all ten") << QStringLiteral("0123456789") << QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
        QTest::newRow("amount") << QStringLiteral("-1.5k / 2M") << QStringLiteral("-۱.۵k / ۲M");
        QTest::newRow("words kept") << QStringLiteral("سطح 12") << QStringLiteral("سطح ۱۲");
        // Digits that are already Persian pass through, so converting a text twice gives the same
        // text.
        QTest::newRow("persian stays") << QStringLiteral("۱۲۳") << QStringLiteral("۱۲۳");
        QTest::newRow("arabic-indic stays") << QStringLiteral("٣") << QStringLiteral("٣");
        QTest::newRow("empty") << QString() << QString();
    }

    void digits_become_persian_and_nothing_else_changes() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Main::_persian_digits(text), expected);
        QCOMPARE(PersianNumerals::_persian_digits(text), expected);
    }

    // The index is the digit's own value, so the entries must be consecutive code points: entry 7
    // is 0x06F7.
    void the_digit_table_runs_from_u06f0() {
        for (int digit = 0; digit < 10; ++digit)
            QCOMPARE(int(Main::PERSIAN_DIGITS[std::size_t(digit)]), 0x06F0 + digit);
    }

    void both_amount_forms_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("compact");
        // Below a thousand the fraction is cut, not rounded: 999.9 reads 999.
        QTest::newRow("999.9") << 999.9 << QStringLiteral("۹۹۹") << QStringLiteral("۹۹۹");
        QTest::newRow("1,000") << 1000.0 << QStringLiteral("۱k") << QStringLiteral("۱k");
        QTest::newRow("1,250") << 1250.0 << QStringLiteral("۱.۲k") << QStringLiteral("۱k");
        QTest::newRow("1,500") << 1500.0 << QStringLiteral("۱.۵k") << QStringLiteral("۲k");
        QTest::newRow("12,345") << 12345.0 << QStringLiteral("۱۲.۳k") << QStringLiteral("۱۲k");
        // The unit is chosen before rounding: 999.999 thousands round to 1000 and keep the k
        // instead of turning into 1M.
        QTest::newRow("999,999") << 999999.0 << QStringLiteral("۱۰۰۰k") << QStringLiteral("۱۰۰۰k");
        QTest::newRow("1.25 million") << 1250000.0 << QStringLiteral("۱.۲M") << QStringLiteral("۱M");
        QTest::newRow("-1,500") << -1500.0 << QStringLiteral("-۱.۵k") << QStringLiteral("-۲k");
        QTest::newRow("0") << 0.0 << QStringLiteral("۰") << QStringLiteral("۰");
    }

    void both_amount_forms() {
        QFETCH(double, value);
        QFETCH(QString, full);
        QFETCH(QString, compact);
        QCOMPARE(Main::_format_persian_amount(value), full);
        QCOMPARE(Main::_format_persian_amount_compact(value), compact);
    }

    // A shown amount keeps its text while the value stays where it reads the
    // same, so it must never keep a text the value no longer reads as: walked
    // up and down through every form's edges (the halves of thousands and
    // millions, the thousand, the million, zero and below it), in steps
    // small and large, it always reads as the value formatted afresh.
    void a_shown_amount_always_reads_as_its_value() {
        QList<double> values;
        // Around the edge 1000, step 0.3 and away -1 give 999.7, which reads 999, just under the
        // change to 1k. An away of 0 repeats the edge for each step, so equal neighbours occur
        // too.
        for (const double edge :
             {0.0, 999.0, 1000.0, 1250.0, 1350.0, 12'345.0, 999'950.0, 1'000'000.0, 1'250'000.0, 2'450'000.0})
            for (const double step : {1e-9, 0.001, 0.3, 7.0, 49.99, 50.0, 50.01})
                for (const double sign : {1.0, -1.0})
                    for (const double away : {-3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0})
                        values.append(sign * (edge + away * step));
        values.append({1e18, -1e18, 123'456'789'012.0});
        std::sort(values.begin(), values.end());
        // Sorted values make each update a small move across an edge. Rising tests the upper end
        // of the range in which a text is kept, falling the lower end; each walk starts with a
        // fresh ShownAmount.
        for (const bool rising : {true, false}) {
            ShownAmount shown;
            for (qsizetype i = 0; i < values.size(); ++i) {
                const double value = values[rising ? i : values.size() - 1 - i];
                const QString before = shown.text();
                const bool changed = shown.update(value);
                const QString expected = PersianNumerals::_format_persian_amount(value);
                QCOMPARE(shown.text(), expected);
                // The result reports a changed text, not a changed value: going from 1000 to
                // 1000.001 still reads 1k and must return false.
                QCOMPARE(changed, before != expected);
            }
        }
    }

    void durations_show_hours_minutes_seconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("249 s") << 249.0 << QStringLiteral("00:04:09");
        QTest::newRow("fraction dropped") << 59.99 << QStringLiteral("00:00:59");
        // Hours are the largest field and are not wrapped at 24: 259200 / 3600 = 72.
        QTest::newRow("72 hours") << 259200.0 << QStringLiteral("72:00:00");
        QTest::newRow("each field") << 3661.0 << QStringLiteral("01:01:01");
        QTest::newRow("a whole day, no day field") << 86400.0 << QStringLiteral("24:00:00");
        QTest::newRow("three-digit hours") << 360000.0 << QStringLiteral("100:00:00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("00:00:00");
        QTest::newRow("past") << -5.0 << QStringLiteral("00:00:00");
        // NaN compares false with everything, so a check for seconds below zero does not catch it
        // by itself.
        QTest::newRow("not a number") << std::nan("") << QStringLiteral("00:00:00");
    }

    void durations_show_hours_minutes_seconds() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(DurationText::_format_time(seconds), text);
    }
};

QTEST_MAIN(TestPersianNumerals)
#include "test_persian_numerals.moc"
