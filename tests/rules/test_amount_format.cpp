/*
 * Checks the text that GameFormulas gives for resource amounts, in a long form with up to one
 * decimal and a compact form without decimals. Qt Test calls formats_data first to fill a table,
 * then runs formats once per row, which sends one value through both formatters. whole_numbers
 * covers integer arguments separately, since the table's value column holds doubles.
 */
#include "rules/GameFormulas.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestAmountFormat : public QObject {
    Q_OBJECT

  private slots:
    void formats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("long_form");
        QTest::addColumn<QString>("compact");
        // Below 1000 the fraction is cut, not rounded: 999.9 stays 999 and does not become 1000.
        QTest::newRow("999.9") << 999.9 << "999"
                               << "999";
        QTest::newRow("1000") << 1000.0 << "1k"
                              << "1k";
        QTest::newRow("1500") << 1500.0 << "1.5k"
                              << "2k";
        QTest::newRow("1499") << 1499.0 << "1.5k"
                              << "1k";
        // The unit follows from the raw value, before rounding: 999999 is under a million, so
        // 999.999 thousands round to 1000k, not 1M.
        QTest::newRow("999999") << 999999.0 << "1000k"
                                << "1000k";
        QTest::newRow("2100000") << 2100000.0 << "2.1M"
                                 << "2M";
        QTest::newRow("-1500") << -1500.0 << "-1.5k"
                               << "-2k";
        // 1.25 is exact in binary, so this is a true tie, and it goes to the even digit: 1.2.
        QTest::newRow("1250 as snprintf rounds it") << 1250.0 << "1.2k"
                                                    << "1k";
        QTest::newRow("0") << 0.0 << "0"
                           << "0";
        QTest::newRow("cut toward zero") << 12.99 << "12"
                                         << "12";
        QTest::newRow("negative cut toward zero") << -999.9 << "-999"
                                                  << "-999";
        QTest::newRow("no minus zero") << -0.5 << "0"
                                       << "0";
        QTest::newRow("-1000") << -1000.0 << "-1k"
                               << "-1k";
        QTest::newRow("1000000") << 1000000.0 << "1M"
                                 << "1M";
        // Compact ties go away from zero: 2.5 gives 3 here and -2.5 gives -3 below, where ties to
        // even would give 2 and -2.
        QTest::newRow("2500000") << 2500000.0 << "2.5M"
                                 << "3M";
        QTest::newRow("-2500000") << -2500000.0 << "-2.5M"
                                  << "-3M";
        QTest::newRow("1234567") << 1234567.0 << "1.2M"
                                 << "1M";
        QTest::newRow("thousands of millions") << 2.5e9 << "2500M"
                                               << "2500M";
        QTest::newRow("a huge amount") << 1e20 << "100000000000000M"
                                       << "100000000000000M";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0"
                                      << "0";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "0"
                                  << "0";
    }
    void formats() {
        QFETCH(double, value);
        QFETCH(QString, long_form);
        QFETCH(QString, compact);
        QCOMPARE(GameFormulas::format_resource_amount(value), long_form);
        QCOMPARE(GameFormulas::format_resource_amount_compact(value), compact);
    }

    // Whole numbers of any width are accepted as they are.
    void whole_numbers() {
        QCOMPARE(GameFormulas::format_resource_amount(qint64(2100000)), QStringLiteral("2.1M"));
        QCOMPARE(GameFormulas::format_resource_amount_compact(750), QStringLiteral("750"));
    }
};

QTEST_GUILESS_MAIN(TestAmountFormat)
#include "test_amount_format.moc"
