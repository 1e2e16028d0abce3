/*
 * Checks the grid that sorts village sites into chunks of 10 by 10 cells and finds the ones near
 * the camera. build() files the sites, chunk() reads one bucket, and visible_around() turns a
 * camera point, a screen diagonal and a zoom into a chunk radius and gathers the sites inside it.
 * The order of the result is part of the contract, as is a walk whose cost does not grow with the
 * size of the area.
 */
#include "map/VillageIndex.h"

#include <QtTest>

namespace {

std::shared_ptr<WorldVillage> site_at(const QString &id, QPoint cell) {
    auto site = std::make_shared<WorldVillage>();
    site->id = id;
    site->pos = cell;
    return site;
}

QStringList ids_of(const WorldVillageList &sites) {
    QStringList ids;
    for (const auto &site : sites)
        ids.append(site->id);
    return ids;
}

} // namespace

class TestVillageIndex : public QObject {
    Q_OBJECT

  private slots:
    // Plain int division rounds toward zero and would put cells -9 to 9 into one chunk. Rounding
    // down keeps each chunk ten cells wide: -1 goes to chunk -1 and -11 to -2.
    void chunk_keys_divide_toward_minus_infinity_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QPoint>("chunk");
        QTest::newRow("(-1, -10)") << QPoint(-1, -10) << QPoint(-1, -1);
        QTest::newRow("(9, 0)") << QPoint(9, 0) << QPoint(0, 0);
        QTest::newRow("(10, -11)") << QPoint(10, -11) << QPoint(1, -2);
        QTest::newRow("(-9, 19)") << QPoint(-9, 19) << QPoint(-1, 1);
        QTest::newRow("the corners") << QPoint(-100, 100) << QPoint(-10, 10);
        QTest::newRow("(-101, 0)") << QPoint(-101, 0) << QPoint(-11, 0);
    }

    void chunk_keys_divide_toward_minus_infinity() {
        QFETCH(QPoint, cell);
        QFETCH(QPoint, chunk);
        QCOMPARE(VillageIndex::chunk_key(cell), chunk);
    }

    void camera_points_and_radius() {
        QCOMPARE(VillageIndex::chunk_of_point(QPointF(-0.5, 19.99)), QPoint(-1, 1));
        // Converting NaN to an int is undefined in C++, so such a point needs a fixed answer.
        QCOMPARE(VillageIndex::chunk_of_point(QPointF(qQNaN(), 5.0)), QPoint(0, 0));
        // A 1468 px diagonal at zoom 1: ceil(1468 / 640) + 2.
        QCOMPARE(VillageIndex::visible_chunk_radius(1468.0, 1.0), 5);
        // The zoom scales the divisor: 1280 / (640 * 2) = 1, plus the margin of 2 gives 3.
        QCOMPARE(VillageIndex::visible_chunk_radius(1280.0, 2.0), 3);
        QCOMPARE(VillageIndex::visible_chunk_radius(0.0, 1.0), 2);
        // A degenerate zoom sees everything instead of dividing by zero.
        QVERIFY(VillageIndex::visible_chunk_radius(1000.0, 0.0) > 1000);
        QVERIFY(VillageIndex::visible_chunk_radius(1000.0, -1.0) > 1000);
    }

    void visible_sites_come_chunk_x_outer_y_inner() {
        VillageIndex index;
        index.build({site_at("a", QPoint(5, 5)), site_at("b", QPoint(-5, 15)), site_at("c", QPoint(-15, -5)),
                     site_at("d", QPoint(6, 4)), site_at("far", QPoint(95, 95)),
                     site_at("e", QPoint(-5, -5))});
        // Six sites fill five chunks, because a and d share chunk (0, 0). Within a chunk they keep
        // the order they were built in.
        QCOMPARE(index.chunk_count(), 5);
        QCOMPARE(ids_of(index.chunk(QPoint(0, 0))), (QStringList{"a", "d"}));
        // Radius 2 round chunk (0, 0): x from -2 to 2, y inner.
        QCOMPARE(ids_of(index.visible_around(QPointF(0.5, 0.5), 0.0, 1.0)),
                 (QStringList{"c", "e", "b", "a", "d"}));
        // Zoomed far out, the whole world in the same order.
        QCOMPARE(ids_of(index.visible_around(QPointF(0.5, 0.5), 1e9, 0.001)),
                 (QStringList{"c", "e", "b", "a", "d", "far"}));
        // An index that was never built answers with an empty list.
        QVERIFY(VillageIndex().visible_around(QPointF(), 100.0, 1.0).empty());
    }

    void far_flung_sites_do_not_stall_the_walk() {
        VillageIndex index;
        index.build({site_at("west", QPoint(-1'000'000'000, 0)), site_at("east", QPoint(1'000'000'000, 3)),
                     site_at("home", QPoint(0, 0))});
        // The sites lie in chunks 100 million away on either side and the radius is about 1.5
        // billion, so visiting every chunk in range would not finish in practical time. The cost
        // has to follow the occupied chunks.
        QCOMPARE(ids_of(index.visible_around(QPointF(0, 0), 1e12, 1.0)),
                 (QStringList{"west", "home", "east"}));
        // ceil(100 / 640) + 2 = 3 chunks, which reaches home but neither distant site.
        QCOMPARE(ids_of(index.visible_around(QPointF(0, 0), 100.0, 1.0)), QStringList{"home"});
    }
};

QTEST_GUILESS_MAIN(TestVillageIndex)
#include "test_village_index.moc"
