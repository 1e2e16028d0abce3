/*
 * Checks how a building id and a level lead to a row of the tuning table. The id is reduced to its
 * base first, so that a plot such as farm3 reads the rows of farm, and the level then picks the
 * row; ids or levels outside the table give an empty optional or a null pointer. The last tests
 * pin ownership: level_data hands the caller a copy, while level_row points into the shared table.
 * A test with a _data partner runs once for each row the partner adds.
 */
#include "rules/BuildingTuning.h"

#include <QtTest>

#include <climits>

class TestLevelLookup : public QObject {
    Q_OBJECT

  private slots:
    void canonical_id_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<QString>("canonical");
        for (const char *base : {"farm", "lumber_mill", "iron_mine", "clay_pit"}) {
            const QString id = QString::fromLatin1(base);
            // Each base adds ten rows: itself, three plots that lose their digit and six
            // lookalikes that come back unchanged. farm22 shows that a cut must not leave farm2
            // behind, and farm_2 that the digit has to follow the base directly.
            QTest::addRow("%s itself", base) << id << id;
            for (const char *plot : {"2", "3", "4"})
                QTest::addRow("%s%s", base, plot) << id + QLatin1String(plot) << id;
            // Only the plots 2 to 4 exist; anything else is not a field plot.
            for (const char *other : {"1", "5", "0", "22", "_2", "s"})
                QTest::addRow("%s%s", base, other) << id + QLatin1String(other) << id + QLatin1String(other);
        }
        QTest::newRow("a city building") << "town_hall"
                                         << "town_hall";
        QTest::newRow("a storage building") << "FoodWarehouse"
                                            << "FoodWarehouse";
        QTest::newRow("case matters") << "Farm2"
                                      << "Farm2";
        QTest::newRow("no base id before the digit") << "2"
                                                     << "2";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading space") << " farm2"
                                       << " farm2";
    }
    void canonical_id() {
        QFETCH(QString, building_id);
        QFETCH(QString, canonical);
        QCOMPARE(BuildingTuning::canonical_id(building_id), canonical);
    }

    void every_plot_reads_its_base_rows_data() {
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("base");
        for (const char *base : {"farm", "lumber_mill", "iron_mine", "clay_pit"})
            for (const char *plot : {"2", "3", "4"})
                QTest::addRow("%s%s", base, plot)
                    << QString::fromLatin1(base) + QLatin1String(plot) << QString::fromLatin1(base);
    }
    void every_plot_reads_its_base_rows() {
        QFETCH(QString, plot);
        QFETCH(QString, base);
        // level_row is compared by address, so plot and base must share one element, not just hold
        // equal values. Two misses would compare equal as well; last_rows_exist covers that with
        // lumber_mill3 at level 20.
        for (int level = 1; level <= 20; ++level) {
            QCOMPARE(BuildingTuning::level_data(plot, level), BuildingTuning::level_data(base, level));
            QCOMPARE(BuildingTuning::level_row(plot, level), BuildingTuning::level_row(base, level));
        }
    }

    void clay_pit4_first_level() {
        const std::optional<BuildingLevelRow> row =
            BuildingTuning::level_data(QStringLiteral("clay_pit4"), 1);
        QVERIFY(row.has_value());
        QCOMPARE(row->wood, 70);
        QCOMPARE(row->clay, 20);
        QCOMPARE(row->iron, 50);
        QCOMPARE(row->food, 60);
        QCOMPARE(row->time, 60);
        QCOMPARE(row->xp, 12);
    }

    void no_row_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::newRow("town_hall 0") << "town_hall" << 0;
        QTest::newRow("town_hall 21") << "town_hall" << 21;
        QTest::newRow("town_hall -1") << "town_hall" << -1;
        // Subtracting 1 from INT_MIN overflows a signed int, so the range must be tested before
        // the level is turned into an index.
        QTest::newRow("town_hall INT_MIN") << "town_hall" << INT_MIN;
        QTest::newRow("town_hall INT_MAX") << "town_hall" << INT_MAX;
        // This building ends at level 10, so the upper limit has to come from its own rows, not
        // from a common 20.
        QTest::newRow("CourtOfShadows 11") << "CourtOfShadows" << 11;
        // The lookup takes an id and a level only, so no research can open a row 21 here.
        QTest::newRow("farm 21, even after research") << "farm" << 21;
        QTest::newRow("farm4 0") << "farm4" << 0;
        QTest::newRow("farm5 names no plot") << "farm5" << 1;
        QTest::newRow("unknown id") << "gold_mine" << 1;
        QTest::newRow("case matters") << "Town_hall" << 1;
        QTest::newRow("empty id") << "" << 1;
    }
    void no_row() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QCOMPARE(BuildingTuning::level_data(building_id, level), std::nullopt);
        QCOMPARE(BuildingTuning::level_row(building_id, level), nullptr);
    }

    void last_rows_exist_data() {
        QTest::addColumn<QString>("building_id");
        QTest::addColumn<int>("level");
        QTest::newRow("town_hall 20") << "town_hall" << 20;
        QTest::newRow("CourtOfShadows 10") << "CourtOfShadows" << 10;
        QTest::newRow("lumber_mill3 20") << "lumber_mill3" << 20;
    }
    void last_rows_exist() {
        QFETCH(QString, building_id);
        QFETCH(int, level);
        QVERIFY(BuildingTuning::level_data(building_id, level).has_value());
    }

    // Rows are handed out as copies: a caller that scales its row for a
    // research bonus must not change what the next caller reads.
    void a_changed_copy_leaves_the_table_alone() {
        const QString id = QStringLiteral("town_hall");
        std::optional<BuildingLevelRow> row = BuildingTuning::level_data(id, 2);
        QVERIFY(row.has_value());
        // Kept before the edits below, because row itself no longer shows what the table held.
        const BuildingLevelRow original = *row;
        row->wood = 1;
        row->time *= 2;
        row->prerequisite.clear();
        QCOMPARE(BuildingTuning::level_data(id, 2), std::optional(original));
        QCOMPARE(BuildingTuning::level_row(id, 2)->wood, 200);
    }

    void level_row_points_into_the_table() {
        const BuildingLevelRow *row = BuildingTuning::level_row(QStringLiteral("Warehouse"), 2);
        // Rows start at level 1 in slot 0, so level 2 is slot 1. The second call must give the
        // same address, which means the table is not rebuilt between calls.
        QCOMPARE(row, &BuildingTuning::LEVELS().at(QStringLiteral("Warehouse"))[1]);
        QCOMPARE(BuildingTuning::level_row(QStringLiteral("Warehouse"), 2), row);
    }
};

QTEST_APPLESS_MAIN(TestLevelLookup)
#include "test_level_lookup.moc"
