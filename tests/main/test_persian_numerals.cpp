#include "kit/DurationText.h"
#include "kit/PersianNumerals.h"
#include "main/Main.h"

#include <QtTest>

class TestPersianNumerals : public QObject {
    Q_OBJECT

  private slots:
    void digits_become_persian_and_nothing_else_changes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all ten") << QStringLiteral("0123456789") << QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
        QTest::newRow("amount") << QStringLiteral("-1.5k / 2M") << QStringLiteral("-۱.۵k / ۲M");
        QTest::newRow("words kept") << QStringLiteral("سطح 12") << QStringLiteral("سطح ۱۲");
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

    void the_digit_table_runs_from_u06f0() {
        for (int digit = 0; digit < 10; ++digit)
            QCOMPARE(int(Main::PERSIAN_DIGITS[std::size_t(digit)]), 0x06F0 + digit);
    }

    void both_amount_forms_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("compact");
        QTest::newRow("999.9") << 999.9 << QStringLiteral("۹۹۹") << QStringLiteral("۹۹۹");
        QTest::newRow("1,000") << 1000.0 << QStringLiteral("۱k") << QStringLiteral("۱k");
        QTest::newRow("1,250") << 1250.0 << QStringLiteral("۱.۲k") << QStringLiteral("۱k");
        QTest::newRow("1,500") << 1500.0 << QStringLiteral("۱.۵k") << QStringLiteral("۲k");
        QTest::newRow("12,345") << 12345.0 << QStringLiteral("۱۲.۳k") << QStringLiteral("۱۲k");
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

    void durations_show_hours_minutes_seconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("249 s") << 249.0 << QStringLiteral("00:04:09");
        QTest::newRow("fraction dropped") << 59.99 << QStringLiteral("00:00:59");
        QTest::newRow("72 hours") << 259200.0 << QStringLiteral("72:00:00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("00:00:00");
        QTest::newRow("past") << -5.0 << QStringLiteral("00:00:00");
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
