// The training cards' figures: what the stocks pay for, the time a card
// shows, and which units the army camp offers.
#include "kit/DurationText.h"
#include "military/TrainingNumbers.h"
#include "rules/UnitDefinition.h"

#include <QHash>
#include <QTest>

using namespace TrainingNumbers;

namespace {

// Builds a row with just the fields these tests read; the others keep the defaults of
// UnitDefinition. The default arguments let a test name only what it varies.
UnitDefinition unit(ResourceAmounts cost, int time = 60, const QString &building = QStringLiteral("barracks"),
                    int req_level = 1) {
    UnitDefinition row;
    row.cost = cost;
    row.time = time;
    row.building = building;
    row.req_level = req_level;
    return row;
}

} // namespace

class TestTrainingNumbers : public QObject {
    Q_OBJECT
  private slots:
    // The answer is the smallest whole quotient of stock and cost over the four resources. In the
    // first row these are 1000/40 = 25, 500/20 = 25, 300/10 = 30 and 200/10 = 20, so the fourth
    // one decides. In the second, 8.9/3 is cut down to 2; a cost of 0 there sets no limit,
    // although its stock is empty.
    void the_stocks_limit_what_can_be_trained_data() {
        QTest::addColumn<ResourceAmounts>("cost");
        QTest::addColumn<ResourceAmounts>("stock");
        QTest::addColumn<qint64>("most");
        QTest::newRow("food the limit")
            << ResourceAmounts{40, 20, 10, 10} << ResourceAmounts{1000, 500, 300, 200} << qint64(20);
        QTest::newRow("fractions cut down")
            << ResourceAmounts{3, 0, 0, 0} << ResourceAmounts{8.9, 0, 0, 0} << qint64(2);
        QTest::newRow("short of one unit")
            << ResourceAmounts{40, 20, 10, 10} << ResourceAmounts{1000, 19.5, 300, 200} << qint64(0);
        // With no cost at all there is no quotient to take the smallest of, and the result is 0
        // rather than an unlimited number.
        QTest::newRow("free of cost")
            << ResourceAmounts{0, 0, 0, 0} << ResourceAmounts{1000, 1000, 1000, 1000} << qint64(0);
        QTest::newRow("a negative stock")
            << ResourceAmounts{1, 1, 1, 1} << ResourceAmounts{-5, 10, 10, 10} << qint64(0);
        // NaN compares false with everything, so it can slip past a plain "less than" check; the
        // expected result is still 0.
        QTest::newRow("a stock that is no number")
            << ResourceAmounts{1, 0, 0, 0} << ResourceAmounts{std::nan(""), 0, 0, 0} << qint64(0);
    }
    void the_stocks_limit_what_can_be_trained() {
        QFETCH(ResourceAmounts, cost);
        QFETCH(ResourceAmounts, stock);
        QFETCH(qint64, most);
        QCOMPARE(_get_max_trainable_units(unit(cost), stock), most);
    }

    // Three units of 600 s take 1800 s, shown as 00:30:00. A court at level 10 brings its own
    // units to 1440 s, a factor of 0.8. Both researches together multiply by 0.855: 1800 becomes
    // 1539 s (00:25:39), and 1440 becomes 1231.2 s, shown as 00:20:31 without the fraction.
    void a_card_shows_the_time_of_its_quantity_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<int>("court");
        QTest::addColumn<bool>("p5");
        QTest::addColumn<bool>("p9");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "barracks" << 10 << false << false << "00:30:00";
        QTest::newRow("the court speeds its own units")
            << "CourtOfShadows" << 10 << false << false << "00:24:00";
        QTest::newRow("court and both researches") << "CourtOfShadows" << 10 << true << true << "00:20:31";
        // The court is at level 10 here too, but it leaves the units of another building alone:
        // only the researches shorten this time.
        QTest::newRow("researches on another building") << "stable" << 10 << true << true << "00:25:39";
    }
    void a_card_shows_the_time_of_its_quantity() {
        QFETCH(QString, building);
        QFETCH(int, court);
        QFETCH(bool, p5);
        QFETCH(bool, p9);
        QFETCH(QString, shown);
        const UnitDefinition row = unit({}, 600, building);
        QCOMPARE(DurationText::_format_time(card_training_seconds(row, 3, {court, p5, p9})), shown);
        // Run for each row, so that a quantity of 0 gives 0 seconds whatever the building and the
        // bonuses are.
        QCOMPARE(card_training_seconds(row, 0, {court, p5, p9}), 0.0);
    }

    void the_camp_offers_soldiers_their_buildings_can_train_data() {
        QTest::addColumn<QString>("building");
        QTest::addColumn<int>("req_level");
        QTest::addColumn<bool>("spy");
        QTest::addColumn<bool>("offered");
        // The village: barracks 3, stable 1, no archery range.
        QTest::newRow("within the level") << "barracks" << 3 << false << true;
        QTest::newRow("one level short") << "stable" << 2 << false << false;
        QTest::newRow("no such building") << "archery_range" << 1 << false << false;
        // A required level of 0 is raised to 1, which the stable has. The raise matters for a
        // building that is not there: its level 0 would otherwise satisfy a requirement of 0.
        QTest::newRow("no level given counts as 1") << "stable" << 0 << false << true;
        // Level 3 would be enough for this unit; being a spy alone keeps it out of the camp.
        QTest::newRow("a spy") << "barracks" << 1 << true << false;
        QTest::newRow("no building") << "" << 1 << false << false;
    }
    void the_camp_offers_soldiers_their_buildings_can_train() {
        QFETCH(QString, building);
        QFETCH(int, req_level);
        QFETCH(bool, spy);
        QFETCH(bool, offered);
        const QHash<QString, int> levels{{QStringLiteral("barracks"), 3}, {QStringLiteral("stable"), 1}};
        UnitDefinition row = unit({1, 1, 1, 1}, 60, building, req_level);
        row.is_spy = spy;
        // The function learns the village's levels only through this callback. An id missing from
        // the hash gives 0, which stands for a building not built.
        QCOMPARE(_is_unit_unlocked_for_camp(row, [&](const QString &id) { return levels.value(id, 0); }),
                 offered);
    }
};

Q_DECLARE_METATYPE(ResourceAmounts)

QTEST_GUILESS_MAIN(TestTrainingNumbers)
#include "test_training_numbers.moc"
