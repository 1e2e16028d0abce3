/*
 * Pins the storage capacity and the field output that BuildingTuning gives for a building level.
 * Both functions depend on their arguments alone, so the tests need no host or game data. Levels
 * outside 0 to 20 are read as the nearest end, and the rows go as far as the smallest and largest
 * int to hold that.
 */
#include "rules/BuildingTuning.h"

#include <QtTest>

#include <climits>

class TestStorageProduction : public QObject {
    Q_OBJECT

  private slots:
    void storage_capacity_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("capacity");
        // The position is the level, so the 21 values cover levels 0 to 20. Level 0 already stores
        // 1000.
        constexpr int capacities[] = {1000,   1500,   2200,   3300,   5000,    7500,    11500,
                                      18000,  30000,  50000,  100000, 130000,  170000,  220000,
                                      300000, 420000, 580000, 800000, 1100000, 1550000, 2100000};
        for (int level = 0; level <= 20; ++level)
            QTest::addRow("level %d", level) << level << capacities[level];
        QTest::newRow("below 0 reads 0") << -5 << 1000;
        QTest::newRow("INT_MIN") << INT_MIN << 1000;
        QTest::newRow("above 20 reads 20") << 21 << 2100000;
        QTest::newRow("INT_MAX") << INT_MAX << 2100000;
    }
    void storage_capacity() {
        QFETCH(int, level);
        QFETCH(int, capacity);
        QCOMPARE(BuildingTuning::storage_capacity(level), capacity);
    }

    // The rows sample the tables at both ends and in the middle. The outputs are whole numbers
    // held as doubles, and QCOMPARE allows doubles a tiny relative difference.
    void production_data() {
        QTest::addColumn<QString>("resource_id");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("output");
        QTest::newRow("wood 1") << "wood" << 1 << 120.0;
        QTest::newRow("wood 2") << "wood" << 2 << 156.0;
        QTest::newRow("wood 10") << "wood" << 10 << 1273.0;
        QTest::newRow("wood 20") << "wood" << 20 << 17543.0;
        QTest::newRow("clay 1") << "clay" << 1 << 110.0;
        QTest::newRow("clay 2") << "clay" << 2 << 144.0;
        QTest::newRow("clay 10") << "clay" << 10 << 1250.0;
        QTest::newRow("clay 19") << "clay" << 19 << 14200.0;
        QTest::newRow("clay 20") << "clay" << 20 << 18601.0;
        QTest::newRow("iron 1") << "iron" << 1 << 100.0;
        QTest::newRow("iron 2") << "iron" << 2 << 131.0;
        QTest::newRow("iron 10") << "iron" << 10 << 1136.0;
        QTest::newRow("iron 20") << "iron" << 20 << 16910.0;
        QTest::newRow("food 1") << "food" << 1 << 150.0;
        QTest::newRow("food 2") << "food" << 2 << 210.0;
        QTest::newRow("food 10") << "food" << 10 << 3099.0;
        QTest::newRow("food 19") << "food" << 19 << 64032.0;
        QTest::newRow("food 20") << "food" << 20 << 89645.0;
        // Unlike storage, a field at level 0 yields nothing, so negative levels give 0 as well.
        QTest::newRow("level 0 has no output") << "food" << 0 << 0.0;
        QTest::newRow("below 0 reads 0") << "wood" << -3 << 0.0;
        QTest::newRow("INT_MIN") << "clay" << INT_MIN << 0.0;
        QTest::newRow("above 20 reads 20") << "food" << 25 << 89645.0;
        QTest::newRow("INT_MAX") << "iron" << INT_MAX << 16910.0;
        // Level 5 yields output for the four real resources, so the zero in this row and the next
        // three comes from the id. An unknown id is not an error, and ids are compared by exact
        // case.
        QTest::newRow("gold is no field resource") << "gold" << 5 << 0.0;
        QTest::newRow("a building id is no resource") << "farm" << 5 << 0.0;
        QTest::newRow("case matters") << "Wood" << 5 << 0.0;
        QTest::newRow("empty id") << "" << 5 << 0.0;
    }
    void production() {
        QFETCH(QString, resource_id);
        QFETCH(int, level);
        QFETCH(double, output);
        QCOMPARE(BuildingTuning::production(resource_id, level), output);
    }

    void production_rises_with_every_level() {
        const BuildingTuning::ProductionTable &table = BuildingTuning::PRODUCTION_PER_FIELD();
        // Four entries, together with the contains check for the four names below, mean that the
        // table holds these resources and no others.
        QCOMPARE(table.size(), std::size_t(4));
        for (const char *resource : {"wood", "clay", "iron", "food"}) {
            const QString id = QString::fromLatin1(resource);
            QVERIFY(table.contains(id));
            // Starts at 2 because each level is compared with the one below it. The rise must be
            // strict: wood goes from 120 to 156, and two equal neighbours would fail.
            for (int level = 2; level <= 20; ++level)
                QVERIFY2(BuildingTuning::production(id, level) > BuildingTuning::production(id, level - 1),
                         resource);
        }
    }
};

// Runs without any application object, which is enough because nothing here uses an event loop.
QTEST_APPLESS_MAIN(TestStorageProduction)
#include "test_storage_production.moc"
