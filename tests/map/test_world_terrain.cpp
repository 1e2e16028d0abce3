/*
 * Checks how the world map gets its terrain: a layout picture is scaled to one pixel per cell,
 * each pixel is matched to the nearest key colour, and a cache is built from the result with a
 * grass square forced around the centre. get_tile_type_cached() answers from the picture, while
 * terrain_tile() answers from the built cache, so the picture has to be set before
 * build_terrain_cache() runs. A second group of tests covers the tile pictures: which files are
 * found for a type, and how a hash of the cell picks one of them. The last tests cover the flat
 * map colours and the layout that ships in the resources.
 */
#include "map/WorldTerrain.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

// Both types are used as test data columns, and QFETCH passes those through QVariant, which needs
// the type registered.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(TerrainType)

// Failure messages name the terrain.
char *toString(const TerrainType &type) {
    // QTest::toString returns a heap copy that the test framework frees, so a pointer to static
    // text must not be returned here.
    return QTest::toString(terrain_type_name(type));
}

namespace {

// qRgb sets alpha to 255, and QImage::pixel() on an RGB32 picture also returns opaque values, so
// these constants can be compared with pixels directly.
constexpr QRgb WATER = qRgb(0, 162, 232);
constexpr QRgb GRASS = qRgb(181, 230, 29);
constexpr QRgb DESERT = qRgb(34, 177, 76);
constexpr QRgb ROCKY = qRgb(200, 191, 231);

// A world-sized layout, grass everywhere, with the given cells painted.
QImage layout_with(std::initializer_list<std::pair<QPoint, QRgb>> cells) {
    QImage picture(WorldTerrain::WORLD_SIZE, WorldTerrain::WORLD_SIZE, QImage::Format_RGB32);
    picture.fill(GRASS);
    // Cells run from -100 to 100 and pixels from 0 to 200, so cell (-100, -100) is painted at
    // pixel (0, 0) and cell (2, -2) at pixel (102, 98).
    for (const auto &[cell, colour] : cells)
        picture.setPixel(cell.x() + WorldTerrain::WORLD_LIMIT, cell.y() + WorldTerrain::WORLD_LIMIT, colour);
    return picture;
}

// Stands in for the file lookup, so the picture search can be tested without files. The set is
// captured by value because the returned function outlives this call.
AssetExists assets(const QStringList &present) {
    const QSet<QString> paths(present.begin(), present.end());
    return [paths](const QString &path) { return paths.contains(path); };
}

// Both ends are included, and width sets the zero padding: width 2 gives "_01", width 1 gives
// "_1".
QStringList numbered(const QString &pattern, int first, int last, int width) {
    QStringList paths;
    for (int n = first; n <= last; ++n)
        paths.append(pattern.arg(n, width, 10, QLatin1Char('0')));
    return paths;
}

} // namespace

class TestWorldTerrain : public QObject {
    Q_OBJECT

  private slots:
    void home_cell_data();
    void home_cell();
    void layout_colours_data();
    void layout_colours();
    void cells_from_the_layout_data();
    void cells_from_the_layout();
    void forced_grass_square_spares_water_only();
    void no_layout_picture_means_all_grass();
    void layout_is_scaled_bilinearly_to_the_world();
    void variation_hash_data();
    void variation_hash();
    void tile_variation_follows_the_hash();
    void terrain_picture_search_data();
    void terrain_picture_search();
    void flat_colours_data();
    void flat_colours();
    void packaged_layout_uses_only_the_key_colours();
};

// Positions are relative to 500, the centre of the server's frame: 530 gives 30 and 480 gives -20.
// Each axis falls back to 0 by itself when its value is missing.
void TestWorldTerrain::home_cell_data() {
    QTest::addColumn<std::optional<qint64>>("mapX");
    QTest::addColumn<std::optional<qint64>>("mapY");
    QTest::addColumn<QPoint>("expected");

    const std::optional<qint64> missing;
    QTest::newRow("signed-out village")
        << std::optional<qint64>(500) << std::optional<qint64>(500) << QPoint(0, 0);
    QTest::newRow("both missing") << missing << missing << QPoint(0, 0);
    QTest::newRow("server position") << std::optional<qint64>(530) << std::optional<qint64>(480)
                                     << QPoint(30, -20);
    QTest::newRow("x missing") << missing << std::optional<qint64>(600) << QPoint(0, 100);
    QTest::newRow("frame corner") << std::optional<qint64>(400) << std::optional<qint64>(400)
                                  << QPoint(-100, -100);
    // LLONG_MIN - 500 would overflow even 64 bits, and the results do not fit an int either, so
    // both ends are clamped to the int range.
    QTest::newRow("absurd values stay defined")
        << std::optional<qint64>(LLONG_MIN) << std::optional<qint64>(LLONG_MAX) << QPoint(INT_MIN, INT_MAX);
}

void TestWorldTerrain::home_cell() {
    QFETCH(std::optional<qint64>, mapX);
    QFETCH(std::optional<qint64>, mapY);
    QFETCH(QPoint, expected);
    QCOMPARE(WorldTerrain::home_cell(mapX, mapY), expected);
}

void TestWorldTerrain::layout_colours_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<TerrainType>("expected");

    QTest::newRow("water key") << WATER << TerrainType::water;
    QTest::newRow("grass key") << GRASS << TerrainType::grass;
    QTest::newRow("desert key (a green)") << DESERT << TerrainType::desert;
    QTest::newRow("rocky key") << ROCKY << TerrainType::rocky;
    QTest::newRow("near water") << qRgb(10, 150, 240) << TerrainType::water;
    // This is the flat colour drawn for desert, yet as a layout pixel it is nearest to grass: the
    // squared distance is 11357, against 14117 to rocky and 38066 to desert. Layout keys and
    // drawing colours are separate sets.
    QTest::newRow("sand colour is not desert") << qRgb(225, 185, 115) << TerrainType::grass;
    // With alpha 0 the pixel still matches, as only red, green and blue are measured.
    QTest::newRow("alpha ignored") << qRgba(0, 162, 232, 0) << TerrainType::water;
    // Ties go to the type listed first.
    QTest::newRow("water-rocky tie") << qRgb(89, 251, 192) << TerrainType::water;
    // The squared distances are equal: 51² + 8² + 112² = 15209 to grass and 70² + 47² + 90² =
    // 15209 to rocky. Changing the order in which the keys are compared would change this result.
    QTest::newRow("grass-rocky tie") << qRgb(130, 238, 141) << TerrainType::grass;
    // Exactly as far from water as from grass; the desert key sits between
    // those two and is nearer still, as it is for every such pixel.
    QTest::newRow("water-grass equal, desert nearer") << qRgb(1, 176, 44) << TerrainType::desert;
}

void TestWorldTerrain::layout_colours() {
    QFETCH(QRgb, colour);
    QFETCH(TerrainType, expected);
    QCOMPARE(WorldTerrain::classify_layout_colour(colour), expected);
}

// The two expected types differ only where the picture has desert or rock within two cells of the
// centre; everywhere else the cache must repeat the picture.
void TestWorldTerrain::cells_from_the_layout_data() {
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<TerrainType>("from_picture");
    QTest::addColumn<TerrainType>("cached");

    QTest::newRow("desert inside the square") << QPoint(2, -2) << TerrainType::desert << TerrainType::grass;
    QTest::newRow("rocky inside the square") << QPoint(-2, 2) << TerrainType::rocky << TerrainType::grass;
    QTest::newRow("desert at the centre") << QPoint(0, 0) << TerrainType::desert << TerrainType::grass;
    // Water is the one type that survives inside the forced square.
    QTest::newRow("water inside the square") << QPoint(1, 1) << TerrainType::water << TerrainType::water;
    QTest::newRow("desert just outside") << QPoint(3, 0) << TerrainType::desert << TerrainType::desert;
    QTest::newRow("rocky just outside") << QPoint(-3, -3) << TerrainType::rocky << TerrainType::rocky;
    QTest::newRow("top-left pixel") << QPoint(-100, -100) << TerrainType::water << TerrainType::water;
    QTest::newRow("bottom-right pixel") << QPoint(100, 100) << TerrainType::rocky << TerrainType::rocky;
    // This cell is column 0, row 200. With the axes swapped the lookup would land on column 200,
    // row 0, which is grass, and the row would fail.
    QTest::newRow("row order: y grows down")
        << QPoint(-100, 100) << TerrainType::desert << TerrainType::desert;
    // Cell 101 would be pixel column 201, one past the last.
    QTest::newRow("beyond the right edge") << QPoint(101, 0) << TerrainType::grass << TerrainType::grass;
    QTest::newRow("beyond the top edge") << QPoint(0, -101) << TerrainType::grass << TerrainType::grass;
    // INT_MAX + 100 does not fit an int, so the answer cannot come from a plainly shifted pixel
    // index.
    QTest::newRow("far outside") << QPoint(INT_MIN, INT_MAX) << TerrainType::grass << TerrainType::grass;
}

void TestWorldTerrain::cells_from_the_layout() {
    QFETCH(QPoint, cell);
    QFETCH(TerrainType, from_picture);
    QFETCH(TerrainType, cached);

    WorldTerrain terrain;
    terrain.set_map_image(layout_with({{{2, -2}, DESERT},
                                       {{-2, 2}, ROCKY},
                                       {{0, 0}, DESERT},
                                       {{1, 1}, WATER},
                                       {{3, 0}, DESERT},
                                       {{-3, -3}, ROCKY},
                                       {{-100, -100}, WATER},
                                       {{100, 100}, ROCKY},
                                       {{-100, 100}, DESERT}}));
    // terrain_tile() reads what this call stores. Without it every cell would read as grass and
    // the desert, rocky and water rows would fail.
    terrain.build_terrain_cache();
    QCOMPARE(terrain.get_tile_type_cached(cell.x(), cell.y()), from_picture);
    QCOMPARE(terrain.terrain_tile(cell.x(), cell.y()), cached);
}

void TestWorldTerrain::forced_grass_square_spares_water_only() {
    // A square of rock with one water cell: the whole 5 x 5 turns to grass
    // except the water, and the ring around it keeps its rock.
    QImage picture = layout_with({});
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x)
            picture.setPixel(x + 100, y + 100, ROCKY);
    }
    // Painted after the rock, which would otherwise cover it.
    picture.setPixel(-2 + 100, 1 + 100, WATER);
    WorldTerrain terrain;
    terrain.set_map_image(picture);
    terrain.build_terrain_cache();
    // Going one cell past the square on each side also catches a forced area that is too large.
    for (int y = -3; y <= 3; ++y) {
        for (int x = -3; x <= 3; ++x) {
            const bool in_square = qAbs(x) <= 2 && qAbs(y) <= 2;
            const TerrainType expected = (x == -2 && y == 1) ? TerrainType::water
                                         : in_square         ? TerrainType::grass
                                                             : TerrainType::rocky;
            QCOMPARE(terrain.terrain_tile(x, y), expected);
        }
    }
}

void TestWorldTerrain::no_layout_picture_means_all_grass() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the bytes to disk before the loader opens the file.
    file.close();

    // The two paths fail in different ways: one does not exist, the other exists but cannot be
    // decoded.
    for (const QString &path : {QStringLiteral(":/Assets/Images/Map/no_such_layout.png"), broken}) {
        WorldTerrain terrain;
        // A good picture with water at (5, 5) is set first, so a failed load that left the old
        // picture in place would show up as water in the loop below.
        terrain.set_map_image(layout_with({{{5, 5}, WATER}}));
        QVERIFY(!terrain.load_map_image(path));
        QVERIFY(terrain.map_image().isNull());
        terrain.build_terrain_cache();
        for (int y = -WorldTerrain::WORLD_LIMIT; y <= WorldTerrain::WORLD_LIMIT; ++y) {
            for (int x = -WorldTerrain::WORLD_LIMIT; x <= WorldTerrain::WORLD_LIMIT; ++x) {
                QCOMPARE(terrain.get_tile_type_cached(x, y), TerrainType::grass);
                QCOMPARE(terrain.terrain_tile(x, y), TerrainType::grass);
            }
        }
    }

    // Before any cache is built every cell reads as grass too.
    WorldTerrain fresh;
    QCOMPARE(fresh.terrain_tile(0, 0), TerrainType::grass);
}

void TestWorldTerrain::layout_is_scaled_bilinearly_to_the_world() {
    // A world-sized picture passes through untouched.
    const QImage exact = layout_with({{{7, -9}, ROCKY}});
    // Cell (7, -9) is pixel (107, 91). The exact colour must survive, since any blending would
    // smear single cells into their neighbours.
    QCOMPARE(WorldTerrain::scale_to_world(exact).pixel(107, 91), ROCKY);
    QCOMPARE(WorldTerrain::scale_to_world(exact).size(), QSize(201, 201));

    // Two by two: corners keep their colour, the centre is the mean of all
    // four (127.5 rounds away from zero), an edge midpoint the mean of two.
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.setPixel(0, 0, qRgb(0, 0, 0));
    tiny.setPixel(1, 0, qRgb(255, 0, 0));
    tiny.setPixel(0, 1, qRgb(0, 255, 0));
    tiny.setPixel(1, 1, qRgb(255, 255, 255));
    const QImage scaled = WorldTerrain::scale_to_world(tiny);
    QCOMPARE(scaled.size(), QSize(201, 201));
    QCOMPARE(scaled.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(scaled.pixel(200, 0), qRgb(255, 0, 0));
    QCOMPARE(scaled.pixel(0, 200), qRgb(0, 255, 0));
    QCOMPARE(scaled.pixel(200, 200), qRgb(255, 255, 255));
    // Red and green are each 255 in two of the four corners, giving 127.5 and so 128. Blue is 255
    // in one corner only, giving 63.75 and so 64.
    QCOMPARE(scaled.pixel(100, 100), qRgb(128, 128, 64));
    QCOMPARE(scaled.pixel(100, 0), qRgb(128, 0, 0));

    // A larger picture: its halves stay apart after scaling down.
    QImage large(402, 402, QImage::Format_RGB32);
    large.fill(WATER);
    for (int y = 0; y < 402; ++y) {
        for (int x = 201; x < 402; ++x)
            large.setPixel(x, y, DESERT);
    }
    WorldTerrain terrain;
    terrain.set_map_image(large);
    QCOMPARE(terrain.map_image().size(), QSize(201, 201));
    QCOMPARE(terrain.get_tile_type_cached(-100, 0), TerrainType::water);
    // Cells -1 and 1 are the closest to the border that still sample one half only; the column
    // between them is a blend.
    QCOMPARE(terrain.get_tile_type_cached(-1, 50), TerrainType::water);
    QCOMPARE(terrain.get_tile_type_cached(1, -50), TerrainType::desert);
    QCOMPARE(terrain.get_tile_type_cached(100, 0), TerrainType::desert);
    // The middle column samples both halves equally.
    QCOMPARE(terrain.map_image().pixel(100, 0), qRgb(17, 170, 154));
}

// The last two columns are the hash modulo 9 and modulo 6, the sizes of the full grass and water
// sets. For the centre, 83492791 % 9 = 7 and 83492791 % 6 = 1.
void TestWorldTerrain::variation_hash_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<qint64>("hash");
    QTest::addColumn<int>("of_nine");
    QTest::addColumn<int>("of_six");

    QTest::newRow("centre") << 0 << 0 << qint64(83492791) << 7 << 1;
    // The hash needs 64 bits. Cut to 32 it would be 3483088383, whose remainder by 9 is 3 instead
    // of 7, so the cell would show a different picture.
    QTest::newRow("top-left, past 32 bits") << -100 << -100 << qint64(7778055679) << 7 << 1;
    QTest::newRow("one right of the centre") << 1 << 0 << qint64(10423274) << 5 << 2;
}

void TestWorldTerrain::variation_hash() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(qint64, hash);
    QFETCH(int, of_nine);
    QFETCH(int, of_six);

    QCOMPARE(WorldTerrain::tile_variation_hash(x, y), hash);

    WorldTerrain terrain;
    const QStringList grass = numbered(QStringLiteral("Assets/Images/Map/Terrain/grass_%1.png"), 1, 9, 2);
    const QStringList water =
        numbered(QStringLiteral("Assets/Images/Map/Isometric/terrain/water_%1.png"), 1, 6, 1);
    // Grass comes from its set of nine and water from the isometric set of six, so one load covers
    // both divisors.
    terrain.load_terrain_variations(assets(grass + water));
    // The remainder is a zero-based index while file numbers start at 1, so index 7 means
    // grass_08.png.
    QCOMPARE(terrain._get_tile_variation(TerrainType::grass, x, y),
             std::optional<QString>(grass.at(of_nine)));
    QCOMPARE(terrain._get_tile_variation(TerrainType::water, x, y), std::optional<QString>(water.at(of_six)));
}

void TestWorldTerrain::tile_variation_follows_the_hash() {
    WorldTerrain terrain;
    const QString single = QStringLiteral("Assets/Images/Map/desert.png");
    terrain.load_terrain_variations(assets({single}));
    // One picture serves every cell; a kind with none has no picture.
    QCOMPARE(terrain._get_tile_variation(TerrainType::desert, 0, 0), std::optional<QString>(single));
    // With one picture the remainder is 0 for every hash, so the cell makes no difference.
    QCOMPARE(terrain._get_tile_variation(TerrainType::desert, -77, 42), std::optional<QString>(single));
    // An empty set has to be caught before the modulo, which would divide by zero.
    QCOMPARE(terrain._get_tile_variation(TerrainType::grass, 0, 0), std::nullopt);
    QCOMPARE(terrain._get_tile_variation(TerrainType::rocky, 3, 3), std::nullopt);
    QCOMPARE(terrain._get_tile_variation(TerrainType::water, 3, 3), std::nullopt);

    // The extremes of the int range still give a defined, non-negative hash.
    QVERIFY(WorldTerrain::tile_variation_hash(INT_MIN, INT_MIN) >= 0);
    QVERIFY(WorldTerrain::tile_variation_hash(INT_MAX, INT_MIN) >= 0);
}

// The search has three sources, tried in order: the numbered set in the Terrain folder, a single
// picture, then the numbered isometric set. The first one that yields anything is used alone; the
// sources are not merged.
void TestWorldTerrain::terrain_picture_search_data() {
    QTest::addColumn<TerrainType>("type");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("expected");

    const QString terrain = QStringLiteral("Assets/Images/Map/Terrain/");
    const QString iso = QStringLiteral("Assets/Images/Map/Isometric/terrain/");
    const QStringList grass_set = numbered(terrain + QStringLiteral("grass_%1.png"), 1, 9, 2);

    QTest::newRow("gap at 02 stops the search")
        << TerrainType::grass << QStringList{terrain + "grass_01.png", terrain + "grass_03.png"}
        << QStringList{terrain + "grass_01.png"};
    QTest::newRow("nine at most") << TerrainType::grass << (grass_set + QStringList{terrain + "grass_10.png"})
                                  << grass_set;
    // grass_02 without grass_01 leaves the Terrain set empty, so the search falls through to the
    // single picture.
    QTest::newRow("numbering must start at 01")
        << TerrainType::grass << QStringList{terrain + "grass_02.png", "Assets/Images/Map/grass.png"}
        << QStringList{"Assets/Images/Map/grass.png"};
    // rocky_01.png is a decoy: it lies in the right folder but under the type's own name, which
    // only the isometric set uses.
    QTest::newRow("rocky is mountain in the Terrain folder")
        << TerrainType::rocky
        << QStringList{terrain + "mountain_01.png", terrain + "mountain_02.png", terrain + "rocky_01.png"}
        << QStringList{terrain + "mountain_01.png", terrain + "mountain_02.png"};
    QTest::newRow("Terrain set wins over the single picture")
        << TerrainType::desert << QStringList{terrain + "desert_01.png", "Assets/Images/Map/desert.png"}
        << QStringList{terrain + "desert_01.png"};
    QTest::newRow("single picture, rocky as mountain")
        << TerrainType::rocky << QStringList{"Assets/Images/Map/mountain.png", "Assets/Images/Map/rocky.png"}
        << QStringList{"Assets/Images/Map/mountain.png"};
    QTest::newRow("single picture wins over the isometric set")
        << TerrainType::water << QStringList{"Assets/Images/Map/water.png", iso + "water_1.png"}
        << QStringList{"Assets/Images/Map/water.png"};
    QTest::newRow("isometric rocky keeps the type's name")
        << TerrainType::rocky << QStringList{iso + "mountain_1.png", iso + "rocky_1.png", iso + "rocky_2.png"}
        << QStringList{iso + "rocky_1.png", iso + "rocky_2.png"};
    QTest::newRow("isometric gap stops the search")
        << TerrainType::desert
        << QStringList{iso + "desert_1.png", iso + "desert_2.png", iso + "desert_4.png"}
        << QStringList{iso + "desert_1.png", iso + "desert_2.png"};
    // Seven files are present and the seventh is left out, which keeps the limit apart from the
    // end of the files.
    QTest::newRow("six isometric at most")
        << TerrainType::water << numbered(iso + QStringLiteral("water_%1.png"), 1, 7, 1)
        << numbered(iso + QStringLiteral("water_%1.png"), 1, 6, 1);
    QTest::newRow("another type's pictures do not count")
        << TerrainType::water << QStringList{terrain + "grass_01.png"} << QStringList{};
    QTest::newRow("nothing at all") << TerrainType::grass << QStringList{} << QStringList{};
}

void TestWorldTerrain::terrain_picture_search() {
    QFETCH(TerrainType, type);
    QFETCH(QStringList, present);
    QFETCH(QStringList, expected);

    QCOMPARE(WorldTerrain::terrain_picture_paths(type, assets(present)), expected);

    // The same expectation is checked through the loading path, so the stored list cannot drift
    // from what the static search returns.
    WorldTerrain terrain;
    terrain.load_terrain_variations(assets(present));
    QCOMPARE(terrain.terrain_variations(type), expected);
}

void TestWorldTerrain::flat_colours_data() {
    QTest::addColumn<TerrainType>("type");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("water") << TerrainType::water << QColor(0, 162, 232);
    QTest::newRow("rocky") << TerrainType::rocky << QColor(165, 155, 140);
    QTest::newRow("desert") << TerrainType::desert << QColor(225, 185, 115);
    QTest::newRow("grass") << TerrainType::grass << QColor(120, 185, 45);
    // A value outside the known types falls back to the grass colour.
    QTest::newRow("any other value") << static_cast<TerrainType>(42) << QColor(120, 185, 45);
}

void TestWorldTerrain::flat_colours() {
    QFETCH(TerrainType, type);
    QFETCH(QColor, expected);
    QCOMPARE(WorldTerrain::_terrain_map_color(type), expected);
}

void TestWorldTerrain::packaged_layout_uses_only_the_key_colours() {
    const QImage picture(QStringLiteral(":/Assets/Images/Map/world_map_layout.png"));
    // A path missing from the resources gives a null image, so this fails before the size and
    // pixel checks could mislead.
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(201, 201));

    const QSet<QRgb> keys{WATER, GRASS, DESERT, ROCKY};
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y);
            // The comparison is exact, alpha included. A slightly blended pixel would still be
            // classified by nearest colour, so only this check would reveal it.
            if (!keys.contains(colour))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is #%3").arg(x).arg(y).arg(colour, 8, 16)));
            seen.insert(colour);
        }
    }
    // Equality works both ways: no foreign colour occurs, and each of the four keys is used at
    // least once.
    QCOMPARE(seen, keys);

    // The home square is land straight from the picture.
    WorldTerrain terrain;
    QVERIFY(terrain.load_map_image());
    terrain.build_terrain_cache();
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            // Forcing the square to grass spares water, so a water pixel here would remain in the
            // cache and the next check would fail too.
            QVERIFY(terrain.get_tile_type_cached(x, y) != TerrainType::water);
            QCOMPARE(terrain.terrain_tile(x, y), TerrainType::grass);
        }
    }
}

// No GUI application is created; QImage and QColor work without one.
QTEST_GUILESS_MAIN(TestWorldTerrain)
#include "test_world_terrain.moc"
