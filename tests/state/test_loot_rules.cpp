/*
 * Runs a table of cases through the loot rule, which takes whole units out of a stock up to a
 * carrying capacity and leaves a protected amount of each resource behind. The rule changes the
 * stock it is given and returns what it took, so loot() copies the stock first, makes the call,
 * then compares both results with the row. A stock that is not a number has its own case, because
 * such a value does not equal itself.
 */
#include "state/reports/LootRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(ResourceAmounts)

namespace QTest {
// QtTest frees the returned text with delete[], so it must be a qstrdup copy; the QByteArray from
// toUtf8() is gone once the statement ends.
template <> inline char *toString(const ResourceAmounts &amounts) {
    return qstrdup(QStringLiteral("wood=%1 clay=%2 iron=%3 food=%4")
                       .arg(amounts.wood)
                       .arg(amounts.clay)
                       .arg(amounts.iron)
                       .arg(amounts.food)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestLootRules : public QObject {
    Q_OBJECT

  private slots:
    void loot_data() {
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<qint64>("protected_amount");
        QTest::addColumn<ResourceAmounts>("loot");
        QTest::addColumn<ResourceAmounts>("left");
        constexpr qint64 none = 0;
        // Rounds of 40, 15 and 5: wood 40 + 15 + 5, clay 10, food 40 + 10.
        QTest::newRow("worked example") << ResourceAmounts{100, 10, 0, 50} << qint64(120) << none
                                        << ResourceAmounts{60, 10, 0, 50} << ResourceAmounts{40, 0, 0, 0};
        // The share is rounded up: 10 over four stores is 3 each, and food gets the last 1.
        // Rounding down to 2 and handing out the rest singly would give 3, 3, 2, 2.
        QTest::newRow("odd remainder to the first")
            << ResourceAmounts{100, 100, 100, 100} << qint64(10) << none << ResourceAmounts{3, 3, 3, 1}
            << ResourceAmounts{97, 97, 97, 99};
        QTest::newRow("capacity beyond the stock")
            << ResourceAmounts{5, 6, 7, 8} << qint64(1000) << none << ResourceAmounts{5, 6, 7, 8}
            << ResourceAmounts{0, 0, 0, 0};
        QTest::newRow("empty stock") << ResourceAmounts{} << qint64(500) << none << ResourceAmounts{}
                                     << ResourceAmounts{};
        QTest::newRow("capacity 0") << ResourceAmounts{100, 100, 100, 100} << qint64(0) << none
                                    << ResourceAmounts{} << ResourceAmounts{100, 100, 100, 100};
        QTest::newRow("negative capacity") << ResourceAmounts{100, 100, 100, 100} << qint64(-20) << none
                                           << ResourceAmounts{} << ResourceAmounts{100, 100, 100, 100};
        // Only wood and iron have more than 30; each stops at 30.
        QTest::newRow("protected amount") << ResourceAmounts{100, 10, 50, 0} << qint64(200) << qint64(30)
                                          << ResourceAmounts{70, 0, 20, 0} << ResourceAmounts{30, 10, 30, 0};
        QTest::newRow("protected at exactly the stock")
            << ResourceAmounts{30, 31, 0, 0} << qint64(50) << qint64(30) << ResourceAmounts{0, 1, 0, 0}
            << ResourceAmounts{30, 30, 0, 0};
        // Clay's 0.9 holds no whole unit, so it is not lootable and stays untouched.
        QTest::newRow("fractions count whole")
            << ResourceAmounts{10.7, 0.9, 0, 0} << qint64(100) << none << ResourceAmounts{10, 0, 0, 0}
            << ResourceAmounts{0.7, 0.9, 0, 0};
        // A protection below zero must not dig under an empty store.
        QTest::newRow("negative protection counts none")
            << ResourceAmounts{5, 0, 0, 0} << qint64(100) << qint64(-10) << ResourceAmounts{5, 0, 0, 0}
            << ResourceAmounts{};
        QTest::newRow("a stock below zero gives nothing")
            << ResourceAmounts{-40, 8, 0, 0} << qint64(100) << none << ResourceAmounts{0, 8, 0, 0}
            << ResourceAmounts{-40, 0, 0, 0};
        // Rounding a share up by adding to the capacity before dividing would overflow here.
        QTest::newRow("the largest capacity")
            << ResourceAmounts{1e6, 2e6, 3, 0} << std::numeric_limits<qint64>::max() << none
            << ResourceAmounts{1e6, 2e6, 3, 0} << ResourceAmounts{};
    }
    void loot() {
        QFETCH(ResourceAmounts, stock);
        QFETCH(qint64, capacity);
        QFETCH(qint64, protected_amount);
        QFETCH(ResourceAmounts, loot);
        QFETCH(ResourceAmounts, left);
        // Must be copied before the call, which takes the loot out of stock itself.
        const ResourceAmounts before = stock;
        const ResourceAmounts taken = LootRules::_take_resources_for_loot(stock, capacity, protected_amount);
        QCOMPARE(taken, loot);
        // Compared as single doubles, where QCOMPARE allows a tiny relative error: 10.7 - 10 is
        // not exactly 0.7 in binary.
        QCOMPARE(stock.wood, left.wood);
        QCOMPARE(stock.clay, left.clay);
        QCOMPARE(stock.iron, left.iron);
        QCOMPARE(stock.food, left.food);
        // Nothing is made or lost on the way, and never more than the capacity.
        QCOMPARE(taken.wood + stock.wood, before.wood);
        QCOMPARE(taken.food + stock.food, before.food);
        const double total = taken.wood + taken.clay + taken.iron + taken.food;
        // The lower bound of 0 serves the row with capacity -20, where the total is 0.
        QVERIFY(total <= static_cast<double>(std::max<qint64>(capacity, 0)));
    }

    void a_stock_that_is_not_a_number_gives_nothing() {
        ResourceAmounts stock{std::nan(""), 20, 0, 0};
        // Without a third argument nothing is protected, as all 20 clay are taken.
        const ResourceAmounts taken = LootRules::_take_resources_for_loot(stock, 100);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(taken, (ResourceAmounts{0, 20, 0, 0}));
        QVERIFY(std::isnan(stock.wood));
    }
};

QTEST_GUILESS_MAIN(TestLootRules)
#include "test_loot_rules.moc"
