/*
 * Checks the conversions between grid cells and world positions, the draw order key and the
 * diamond corners of isometric tiles. The functions are called without an object and take a tile
 * size or offset that defaults when left out, so the tests share no state and can run in any
 * order. Besides ordinary cells, the rows cover ties on tile corners, values beyond the integer
 * range, and zero, infinite or NaN input.
 */
#include "rules/IsometricMath.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

} // namespace

class TestIsometricMath : public QObject {
    Q_OBJECT

  private slots:
    // The expected points follow x = (cx - cy) * width / 2 and y = (cx + cy) * height / 2. Cell
    // (-2, 1) with a 256 by 128 tile gives -3 * 128 = -384 and -1 * 64 = -64. The result is the
    // centre of the diamond, not a corner.
    void grid_to_world_data() {
        QTest::addColumn<QPointF>("cell");
        QTest::addColumn<QPointF>("tile_size");
        QTest::addColumn<QPointF>("position");
        const QPointF tile = IsometricMath::TILE_SIZE;
        QTest::newRow("origin") << QPointF(0, 0) << tile << QPointF(0, 0);
        QTest::newRow("one step in x") << QPointF(1, 0) << tile << QPointF(128, 64);
        QTest::newRow("one step in y") << QPointF(0, 1) << tile << QPointF(-128, 64);
        QTest::newRow("one step in both") << QPointF(1, 1) << tile << QPointF(0, 128);
        QTest::newRow("negative cell") << QPointF(-2, 1) << tile << QPointF(-384, -64);
        QTest::newRow("fractional cell") << QPointF(0.5, 0) << tile << QPointF(64, 32);
        QTest::newRow("own tile size") << QPointF(3, 1) << QPointF(64, 32) << QPointF(64, 64);
    }
    void grid_to_world() {
        QFETCH(QPointF, cell);
        QFETCH(QPointF, tile_size);
        QFETCH(QPointF, position);
        QCOMPARE(IsometricMath::grid_to_world(cell, tile_size), position);
    }

    // Both directions have to use the same default tile size, or a round trip without an explicit
    // size would land on another cell.
    void default_tile_size() {
        QCOMPARE(IsometricMath::TILE_SIZE, QPointF(IsometricMath::TILE_WIDTH, IsometricMath::TILE_HEIGHT));
        QCOMPARE(IsometricMath::TILE_SIZE, QPointF(256.0, 128.0));
        QCOMPARE(IsometricMath::grid_to_world(QPointF(1, 0)), QPointF(128, 64));
        QCOMPARE(IsometricMath::world_to_grid(QPointF(128, 64)), QPoint(1, 0));
    }

    // The inverse is cx = x / width + y / height and cy = y / height - x / width, each rounded to
    // the nearest whole number. Point (64, 0) gives 0.25 and -0.25, hence cell (0, 0).
    void world_to_grid_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("tile_size");
        QTest::addColumn<QPoint>("cell");
        const QPointF tile = IsometricMath::TILE_SIZE;
        QTest::newRow("a cell's centre") << QPointF(128, 64) << tile << QPoint(1, 0);
        QTest::newRow("inside the origin's diamond") << QPointF(64, 0) << tile << QPoint(0, 0);
        // -63 / 128 is about -0.49 and rounds to 0. One unit higher, the top corner row below
        // reaches exactly -0.5 and rounds to -1.
        QTest::newRow("near the top corner") << QPointF(0, -63) << tile << QPoint(0, 0);
        // The right corner is shared by four diamonds; halves go away from zero.
        QTest::newRow("right corner: halves away from zero") << QPointF(128, 0) << tile << QPoint(1, -1);
        QTest::newRow("left corner: halves away from zero") << QPointF(-128, 0) << tile << QPoint(-1, 1);
        QTest::newRow("bottom corner") << QPointF(0, 64) << tile << QPoint(1, 1);
        QTest::newRow("top corner") << QPointF(0, -64) << tile << QPoint(-1, -1);
        QTest::newRow("own tile size") << QPointF(64, 64) << QPointF(64, 32) << QPoint(3, 1);
        // Converting a double outside the int range is undefined in C++, so the value must be
        // clamped before the cast.
        QTest::newRow("far beyond int saturates") << QPointF(0, 1e300) << tile << QPoint(INT_MAX, INT_MAX);
        QTest::newRow("far below int saturates") << QPointF(0, -1e300) << tile << QPoint(INT_MIN, INT_MIN);
        // A tile size that is zero or not finite can't be divided by sensibly and gives cell (0,
        // 0), the same value as a real hit on the origin cell.
        QTest::newRow("zero tile width") << QPointF(128, 64) << QPointF(0, 128) << QPoint(0, 0);
        QTest::newRow("zero tile height") << QPointF(128, 64) << QPointF(256, 0) << QPoint(0, 0);
        QTest::newRow("infinite tile") << QPointF(128, 64) << QPointF(INF, 128) << QPoint(0, 0);
        QTest::newRow("NaN tile") << QPointF(128, 64) << QPointF(256, NaN) << QPoint(0, 0);
        QTest::newRow("NaN point") << QPointF(NaN, 64) << tile << QPoint(0, 0);
        // An infinite coordinate gives (0, 0), while a huge but finite one saturates.
        QTest::newRow("infinite point") << QPointF(0, -INF) << tile << QPoint(0, 0);
    }
    void world_to_grid() {
        QFETCH(QPointF, point);
        QFETCH(QPointF, tile_size);
        QFETCH(QPoint, cell);
        QCOMPARE(IsometricMath::world_to_grid(point, tile_size), cell);
    }

    // The 100 by 30 tile matters because its divisions, such as 50 / 100 + 15 / 30, aren't all
    // exact in binary for other cells; rounding has to absorb the error.
    void world_to_grid_inverts_grid_to_world_for_whole_cells() {
        for (const QPointF tile : {IsometricMath::TILE_SIZE, QPointF(64, 32), QPointF(100, 30)})
            for (int x = -12; x <= 12; ++x)
                for (int y = -12; y <= 12; ++y)
                    QCOMPARE(
                        IsometricMath::world_to_grid(IsometricMath::grid_to_world(QPointF(x, y), tile), tile),
                        QPoint(x, y));
    }

    // The key is (x + y) * 1000 + offset with the fraction dropped. Cell (-1, 0) with offset 0.5
    // gives -999.5 and so -999, where rounding down would give -1000. Cells (5, 0) and (2, 3)
    // share 5000, as they lie on the same diagonal row.
    void cell_sort_key_data() {
        QTest::addColumn<QPointF>("cell");
        QTest::addColumn<double>("offset");
        QTest::addColumn<qint64>("key");
        QTest::newRow("origin") << QPointF(0, 0) << 0.0 << qint64(0);
        QTest::newRow("offset is cut off") << QPointF(2, 3) << 0.5 << qint64(5000);
        QTest::newRow("cut toward zero, not down") << QPointF(-1, 0) << 0.5 << qint64(-999);
        QTest::newRow("negative offset toward zero") << QPointF(0, 0) << -0.5 << qint64(0);
        QTest::newRow("same diagonal row") << QPointF(5, 0) << 0.0 << qint64(5000);
        QTest::newRow("offset within a row") << QPointF(1, 1) << 12.9 << qint64(2012);
        QTest::newRow("fractional cell") << QPointF(0.25, 0) << 0.0 << qint64(250);
        QTest::newRow("beyond qint64 saturates")
            << QPointF(1e300, 0) << 0.0 << std::numeric_limits<qint64>::max();
        QTest::newRow("below qint64 saturates")
            << QPointF(-1e300, 0) << 0.0 << std::numeric_limits<qint64>::min();
        // Input that isn't finite gives key 0, unlike huge finite input, which saturates.
        QTest::newRow("NaN cell") << QPointF(NaN, 0) << 0.0 << qint64(0);
        QTest::newRow("infinite offset") << QPointF(1, 1) << INF << qint64(0);
    }
    void cell_sort_key() {
        QFETCH(QPointF, cell);
        QFETCH(double, offset);
        QFETCH(qint64, key);
        QCOMPARE(IsometricMath::cell_sort_key(cell, offset), key);
    }

    void cell_sort_key_defaults_to_no_offset() {
        QCOMPARE(IsometricMath::cell_sort_key(QPointF(2, 3)), qint64(5000));
    }

    void rows_further_down_draw_later() {
        QVERIFY(IsometricMath::cell_sort_key(QPointF(1, 0)) < IsometricMath::cell_sort_key(QPointF(1, 1)));
        // Rows are 1000 apart, so an offset of 999 still stays within its row: 2999 is below 3000.
        // An offset of 1000 or more would reach the next row.
        QVERIFY(IsometricMath::cell_sort_key(QPointF(0, 2), 999) <
                IsometricMath::cell_sort_key(QPointF(2, 1)));
    }

    // Corners lie half a tile from the centre that grid_to_world gives. Cell (1, 0) has its centre
    // at (128, 64), so its top is (128, 0) and its right corner (256, 64).
    void diamond_points_data() {
        QTest::addColumn<QPointF>("cell");
        QTest::addColumn<QPointF>("tile_size");
        QTest::addColumn<QPointF>("top");
        QTest::addColumn<QPointF>("right");
        QTest::addColumn<QPointF>("bottom");
        QTest::addColumn<QPointF>("left");
        QTest::newRow("origin") << QPointF(0, 0) << IsometricMath::TILE_SIZE << QPointF(0, -64)
                                << QPointF(128, 0) << QPointF(0, 64) << QPointF(-128, 0);
        QTest::newRow("cell (1, 0)") << QPointF(1, 0) << IsometricMath::TILE_SIZE << QPointF(128, 0)
                                     << QPointF(256, 64) << QPointF(128, 128) << QPointF(0, 64);
        QTest::newRow("own tile size") << QPointF(0, 0) << QPointF(64, 32) << QPointF(0, -16)
                                       << QPointF(32, 0) << QPointF(0, 16) << QPointF(-32, 0);
    }
    void diamond_points() {
        QFETCH(QPointF, cell);
        QFETCH(QPointF, tile_size);
        QFETCH(QPointF, top);
        QFETCH(QPointF, right);
        QFETCH(QPointF, bottom);
        QFETCH(QPointF, left);
        // The array order is part of the contract: top, right, bottom, left, clockwise on a screen
        // where y grows downwards.
        const std::array<QPointF, 4> corners = IsometricMath::diamond_points(cell, tile_size);
        QCOMPARE(corners[0], top);
        QCOMPARE(corners[1], right);
        QCOMPARE(corners[2], bottom);
        QCOMPARE(corners[3], left);
    }

    // Neighbouring tiles must meet without a gap: the edge from right to bottom of the origin cell
    // is the edge from top to left of cell (1, 0).
    void diamond_corners_are_shared_with_neighbours() {
        const auto origin = IsometricMath::diamond_points(QPointF(0, 0));
        const auto east = IsometricMath::diamond_points(QPointF(1, 0));
        QCOMPARE(origin[1], east[0]); // right corner of one is the top corner of the next
        QCOMPARE(origin[2], east[3]);
    }
};

// Needs no application object, since the tests neither use an event loop nor read application
// state.
QTEST_APPLESS_MAIN(TestIsometricMath)
#include "test_isometric_math.moc"
