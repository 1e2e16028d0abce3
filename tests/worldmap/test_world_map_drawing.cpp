/*
 * Paints the 2D world map into images in memory and reads pixels back to learn which branch the
 * painter took, so the pictures are solid colours unlike the map's own. A test sets the fields of
 * a Drawing, calls draw() and finds a cell's pixel through the same camera the painter used. The
 * painter keeps sprites and the pictures keep scaled copies from one draw() to the next, so
 * several passes over one Drawing share them. Each pass also refills the list of movement markers,
 * whose screen points are checked against the dots painted there.
 */
#include "map/MapRelations.h"
#include "map/WorldTerrain.h"
#include "tests/state/fixture_game.h"
#include "worldmap/MapPictures.h"
#include "worldmap/WorldMapPainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The flat colours the painter lays down itself; many checks are exact, so these must equal its
// own values.
const QColor GRASS(120, 185, 45);
const QColor WATER(0, 162, 232);
const QColor DESERT(225, 185, 115);
// The colours used as pictures. Each differs from the flat ones and from the others, so a single
// pixel names the picture under it.
const QColor GRASS_TILE(255, 0, 255);
const QColor DESERT_TILE(250, 250, 0);
const QColor PLAYER_PICTURE(0, 255, 255);
const QColor ENEMY_PICTURE(0, 0, 200);
const QColor REBEL_PICTURE(128, 0, 128);
const QColor CAMP_PICTURE(255, 128, 0);

QImage solid(const QColor &colour, int side = 128) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool close(const QColor &a, const QColor &b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &colour) {
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// A colour drawn at some alpha over another.
QColor over(const QColor &top, const QColor &under) {
    // For an opaque colour underneath. Black at alpha 0.55 over (128, 0, 128) leaves 0.45 of each
    // channel, about (58, 0, 58), which is what names_show_above_0_85 looks for.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + under.redF() * (1 - a)),
                            float(top.greenF() * a + under.greenF() * (1 - a)),
                            float(top.blueF() * a + under.blueF() * (1 - a)));
}

std::shared_ptr<WorldVillage> site(const char *id, QPoint cell) {
    auto village = std::make_shared<WorldVillage>();
    village->id = QString::fromLatin1(id);
    village->name = QStringLiteral("دژ %1").arg(QString::fromLatin1(id));
    village->pos = cell;
    // The id alone picks the kind: "player" is the own village, an id starting with "rebel" is a
    // rebel, and the rest are strangers unless a test gives them the player's alliance.
    village->is_player = village->id == u"player";
    if (village->id.startsWith(u"rebel"))
        village->is_rebel = true;
    return village;
}

// One pass of the painter over a new game, into an image; the terrain is all
// grass unless a test paints it.
struct Drawing : GameFixture {
    WorldTerrain terrain;
    MapPictures pictures;
    // Declared after pictures, which it is built from. It goes on referring to that object, so a
    // test can change or replace pictures between passes and the next draw() sees it.
    WorldMapPainter painter{pictures};
    MapCamera camera;
    WorldVillageList villages;
    std::vector<MovementMarker> markers;
    bool with_game = true;

    // At zoom 1 a cell is 64 px, so the 640 px view reaches about five cells each way from the
    // camera. Both zooms are set alike, which leaves nothing to ease towards.
    explicit Drawing(double zoom = 1.0, QSize view = QSize(640, 640)) {
        gm->init_game();
        camera.view_size = view;
        camera.zoom = camera.target_zoom = zoom;
        terrain.build_terrain_cache();
    }

    // Water left of x = -3, the desert's reference colour right of x = 3.
    void paint_water_and_desert() {
        // One pixel stands for one cell. The index runs from 0 and the cell from -WORLD_LIMIT, so
        // cell -4 is column WORLD_LIMIT - 4.
        QImage layout(WorldTerrain::WORLD_SIZE, WorldTerrain::WORLD_SIZE, QImage::Format_RGB32);
        for (int x = 0; x < WorldTerrain::WORLD_SIZE; ++x) {
            const int cell = x - WorldTerrain::WORLD_LIMIT;
            // These are keys of the layout, not what appears on the map: (34, 177, 76) is drawn as
            // DESERT and (181, 230, 29) as GRASS.
            const QColor colour = cell < -3  ? QColor(0, 162, 232)
                                  : cell > 3 ? QColor(34, 177, 76)
                                             : QColor(181, 230, 29);
            for (int y = 0; y < WorldTerrain::WORLD_SIZE; ++y)
                layout.setPixelColor(x, y, colour);
        }
        // The constructor has already built an all-grass cache, so a new layout needs a rebuild,
        // and the painter must drop the terrain it keeps from earlier passes.
        terrain.set_map_image(layout);
        terrain.build_terrain_cache();
        painter.invalidate_terrain();
    }

    void entity_pictures() {
        pictures.set_entity_picture(MapPictures::Entity::village_player, solid(PLAYER_PICTURE, 256));
        pictures.set_entity_picture(MapPictures::Entity::village_enemy, solid(ENEMY_PICTURE, 256));
        pictures.set_entity_picture(MapPictures::Entity::rebel, solid(REBEL_PICTURE, 256));
        pictures.set_entity_picture(MapPictures::Entity::camp, solid(CAMP_PICTURE, 256));
    }

    QImage draw() {
        QImage image(camera.view_size.toSize(), QImage::Format_ARGB32_Premultiplied);
        // Black is none of the expected colours, so a pixel the painter leaves out shows.
        image.fill(Qt::black);
        QPainter p(&image);
        painter.paint(
            p, WorldMapScene{camera, terrain, villages, villages, with_game ? gm.get() : nullptr, QFont()},
            markers);
        return image;
    }

    int painter_sprites() const { return painter.sprite_count(); }

    QPoint centre_of(QPoint cell) const {
        return camera._grid_to_screen(QPointF(cell) + QPointF(0.5, 0.5)).toPoint();
    }

    // How many pixels of the colour the row through the cell's centre holds.
    // From the first to the last pixel of the colour in a row.
    static int extent_of(const QImage &image, int y, const QColor &colour) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (close(image.pixelColor(x, y), colour, 1)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        // Counts both ends: first 256 and last 383 give 128. Pixels of another colour in between
        // don't shorten it, and a row without the colour gives 0.
        return first < 0 ? 0 : last - first + 1;
    }
};

} // namespace

// The 2D map's draw pass into an image: terrain and its fall-backs, the
// detail of each zoom, the watchtower, the camps, the selection and the
// movement dots with their markers.
class TestWorldMapDrawing : public QObject {
    Q_OBJECT

  private slots:
    void terrain_and_its_fall_backs_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QColor>("water");
        QTest::addColumn<QColor>("grass");
        QTest::addColumn<QColor>("desert");
        QTest::newRow("no picture at all") << 1.0 << false << WATER << GRASS << DESERT;
        // Water has no picture here: its flat colour.
        QTest::newRow("pictures above 0.35") << 0.5 << true << WATER << GRASS_TILE << DESERT_TILE;
        // Tile pictures need a zoom strictly above 0.35; at 0.35 itself, with cells of 22.4 px,
        // the flat colours show although pictures are loaded.
        QTest::newRow("flat colours at 0.35") << 0.35 << true << WATER << GRASS << DESERT;
        QTest::newRow("flat colours far out") << 0.15 << true << WATER << GRASS << DESERT;
    }
    void terrain_and_its_fall_backs() {
        QFETCH(double, zoom);
        QFETCH(bool, pictures);
        QFETCH(QColor, water);
        QFETCH(QColor, grass);
        QFETCH(QColor, desert);
        Drawing f(zoom);
        f.paint_water_and_desert();
        if (pictures) {
            f.pictures.set_tile_pictures(TerrainType::grass, {solid(GRASS_TILE)});
            // One variant that does not read: the list is one shorter.
            f.pictures.set_tile_pictures(TerrainType::desert, {QImage(), solid(DESERT_TILE)});
        }
        const QImage image = f.draw();
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(-4, 1))), water);
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(-1, 1))), grass);
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(4, 1))), desert);
        // Outside the world: the ground's colour.
        f.camera.cam_pos = QPointF(100, 0);
        const QImage edge = f.draw();
        // The cells just inside this edge are desert, so a stretched edge cell would show. Even
        // with tile pictures loaded, the ground outside is the flat colour.
        QCOMPARE(edge.pixelColor(f.centre_of(QPoint(104, 1))), GRASS);
    }

    // Each tile overlaps its neighbours: at any zoom and any fractional
    // camera no pixel between two tiles is left undrawn.
    void tiles_leave_no_seams_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("0.15") << 0.15;
        QTest::newRow("0.29") << 0.29;
        QTest::newRow("0.37") << 0.37;
        QTest::newRow("0.77") << 0.77;
        QTest::newRow("1.33") << 1.33;
        QTest::newRow("2.5") << 2.5;
    }
    void tiles_leave_no_seams() {
        QFETCH(double, zoom);
        Drawing f(zoom, QSize(700, 500));
        // Tile edges should fall between pixels: at zoom 0.37 a cell is 23.68 px, and the camera's
        // fraction shifts the edges even at 2.5, where a cell is a whole 160 px.
        f.camera.cam_pos = QPointF(0.37, -0.61);
        f.pictures.set_tile_pictures(TerrainType::grass, {solid(GRASS_TILE)});
        const QImage image = f.draw();
        const QColor expected = zoom > 0.35 ? GRASS_TILE : GRASS;
        // A row crosses the seams between columns of tiles; the column scanned further down
        // crosses those between rows.
        for (int x = 0; x < image.width(); ++x) {
            // The grid's dark lines may lie over a tile, never the black under it.
            const QColor pixel = image.pixelColor(x, 250);
            // The second half lets the grid lines through: magenta darkened by one keeps red and
            // blue above 100, while a black gap has both at 0 and fails. At zoom 0.3 and below
            // that half is off.
            QVERIFY2(close(pixel, expected) || (zoom > 0.3 && pixel.red() > 100 && pixel.blue() > 100),
                     qPrintable(QStringLiteral("x %1: %2").arg(x).arg(describe(pixel))));
        }
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(333, y);
            QVERIFY2(close(pixel, expected) || (zoom > 0.3 && pixel.red() > 100 && pixel.blue() > 100),
                     qPrintable(QStringLiteral("y %1: %2").arg(y).arg(describe(pixel))));
        }
    }

    void sites_at_each_zoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QColor>("rebel");
        QTest::addColumn<QColor>("own");
        QTest::addColumn<QColor>("other");
        QTest::newRow("0.35: dots") << 0.35 << true << MapRelations::REBEL_COLOUR << MapRelations::OWN_COLOUR
                                    << MapRelations::OTHER_COLOUR;
        QTest::newRow("0.55: still dots") << 0.55 << true << MapRelations::REBEL_COLOUR
                                          << MapRelations::OWN_COLOUR << MapRelations::OTHER_COLOUR;
        QTest::newRow("0.6: pictures") << 0.6 << true << REBEL_PICTURE << PLAYER_PICTURE << ENEMY_PICTURE;
        QTest::newRow("0.6 without pictures: red circles")
            << 0.6 << false << QColor(255, 0, 0) << QColor(255, 0, 0) << QColor(255, 0, 0);
    }
    void sites_at_each_zoom() {
        QFETCH(double, zoom);
        QFETCH(bool, pictures);
        QFETCH(QColor, rebel);
        QFETCH(QColor, own);
        QFETCH(QColor, other);
        Drawing f(zoom);
        if (pictures)
            f.entity_pictures();
        f.villages = {site("player", QPoint(0, 0)), site("rebel_1", QPoint(4, 0)), site("v9", QPoint(-4, 0))};
        const QImage image = f.draw();
        for (const auto &[cell, colour] : {std::pair{QPoint(4, 0), rebel}, std::pair{QPoint(0, 0), own},
                                           std::pair{QPoint(-4, 0), other}}) {
            const QColor drawn = image.pixelColor(f.centre_of(cell));
            QVERIFY2(close(drawn, colour, 1), qPrintable(describe(drawn)));
        }
        // The relation outline runs 2 px inside the cell from above 0.35 on.
        const QRectF cell = WorldMapPainter::cell_rect(f.camera, QPoint(4, 4));
        f.villages = {site("rebel_2", QPoint(4, 4))};
        // A picture reaches past its cell and would cover the grass at the edge, outline or not.
        // With none loaded, the pixel can tell an outline from plain grass.
        f.pictures = MapPictures();
        const QImage outlined = f.draw();
        const QColor edge = outlined.pixelColor(QPointF(cell.left() + 2.0, cell.center().y()).toPoint());
        // Grass at the edge is expected at 0.35 and must be gone at 0.55 and 0.6, so the outline
        // starts while sites are still dots.
        QCOMPARE(close(edge, GRASS, 20), zoom <= 0.35);
    }

    void a_site_pictures_twice_its_cell_and_smaller_when_pressed() {
        Drawing f(1.0);
        f.entity_pictures();
        f.villages = {site("rebel_1", QPoint(0, 0)), site("rebel_2", QPoint(0, 3))};
        f.camera.pressed_village_cell = QPoint(0, 3);
        const QImage image = f.draw();
        // A row through the picture above the cell, clear of its outline.
        QCOMPARE(Drawing::extent_of(image, f.centre_of(QPoint(0, 0)).y() - 50, REBEL_PICTURE), 128);
        QCOMPARE(Drawing::extent_of(image, f.centre_of(QPoint(0, 3)).y() - 50, REBEL_PICTURE),
                 115); // 115.2 px
    }

    void names_show_above_0_85() {
        for (const double zoom : {0.85, 0.9, 2.5}) {
            Drawing f(zoom);
            f.entity_pictures();
            f.villages = {site("rebel_1", QPoint(0, 0))};
            const QImage image = f.draw();
            // The plate's padding left of the text: the picture darkened by it.
            QFont font;
            // The plate's width follows the text, so the font must match the painter's: 18 px
            // times the zoom held within 0.8 to 1.3, which gives 15, 16 and 23 px for the three
            // zooms.
            font.setPixelSize(int(std::round(18 * std::clamp(zoom, 0.8, 1.3))));
            const double width = QFontMetricsF(font).horizontalAdvance(f.villages.front()->name);
            const double s = 64 * zoom;
            const QPointF plate_centre = f.camera._grid_to_screen(QPointF(0, 0)) + QPointF(s * 0.5, s * 0.9);
            // 4 px left of the text is still on the plate but clear of the letters, so the pixel
            // is the plate's tint over the picture and nothing else.
            const QPoint padding(int(plate_centre.x() - width / 2.0 - 4.0), int(plate_centre.y()));
            const QColor expected =
                zoom > 0.85 ? over(QColor::fromRgbF(0, 0, 0, 0.55f), REBEL_PICTURE) : REBEL_PICTURE;
            QVERIFY2(
                close(image.pixelColor(padding), expected),
                qPrintable(QStringLiteral("zoom %1: %2").arg(zoom).arg(describe(image.pixelColor(padding)))));
        }
    }

    void allies_share_the_enemy_picture_or_the_own_one() {
        Drawing f(1.0);
        f.village().alliance_id = QStringLiteral("al_1");
        auto ally = site("v2", QPoint(3, 0));
        ally->alliance_id = QStringLiteral("al_1");
        f.villages = {ally, site("v3", QPoint(-3, 0))};
        f.entity_pictures();
        QImage image = f.draw();
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(3, 0))), ENEMY_PICTURE);
        // Its outline is the allied green, the other's blue.
        const QRectF cell = WorldMapPainter::cell_rect(f.camera, QPoint(3, 0));
        const QRectF other = WorldMapPainter::cell_rect(f.camera, QPoint(-3, 0));
        QVERIFY(close(image.pixelColor(QPointF(cell.left() + 2.0, cell.center().y()).toPoint()),
                      MapRelations::ALLIED_COLOUR, 40));
        QVERIFY(close(image.pixelColor(QPointF(other.left() + 2.0, other.center().y()).toPoint()),
                      MapRelations::OTHER_COLOUR, 40));
        // Without the enemy picture an ally shows the own one, a stranger a red circle.
        f.pictures.set_entity_picture(MapPictures::Entity::village_enemy, QImage());
        image = f.draw();
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(3, 0))), PLAYER_PICTURE);
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(-3, 0))), QColor(255, 0, 0));
    }

    void the_watchtower_tints_its_range_but_not_home() {
        Drawing f(1.0, QSize(1000, 1000));
        f.village().buildings[QStringLiteral("WatchTower")].level = 1; // 5 cells
        // Village coordinates are 500 above map cells: 502 - 500 = 2 and 499 - 500 = -1.
        f.village().mapX = 502;                                        // home (2, -1)
        f.village().mapY = 499;
        f.camera.cam_pos = QPointF(2, -1);
        const QImage image = f.draw();
        int tinted = 0;
        // Covers seven cells each way from home, two beyond the range, so a tint reaching too far
        // is counted as well. 15 cells of 64 px are 960 and fit the 1000 px view.
        for (int x = -5; x <= 9; ++x) {
            for (int y = -8; y <= 6; ++y)
                tinted += image.pixelColor(f.centre_of(QPoint(x, y))) != GRASS ? 1 : 0;
        }
        // A circle of radius 5 holds 81 cells, those with dx * dx + dy * dy of at most 25; without
        // home that is 80. A full square would give 120.
        QCOMPARE(tinted, 80);
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(2, -1))), GRASS);
        QVERIFY(image.pixelColor(f.centre_of(QPoint(3, -1))) != GRASS);
        // Without a game: nothing.
        f.with_game = false;
        QCOMPARE(f.draw().pixelColor(f.centre_of(QPoint(3, -1))), GRASS);
    }

    void camps_the_player_sees_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QColor>("seen");
        // The dot is slightly see-through; over grass it comes to about (66, 208, 100).
        QTest::newRow("dots far out") << 0.3 << over(QColor::fromRgbF(0.25f, 0.82f, 0.4f, 0.96f), GRASS);
        QTest::newRow("pictures near") << 1.0 << CAMP_PICTURE;
    }
    void camps_the_player_sees() {
        QFETCH(double, zoom);
        QFETCH(QColor, seen);
        Drawing f(zoom);
        f.entity_pictures();
        f.village().alliance_id = QStringLiteral("al_1");
        // Camps go into the game state, not the scene, because the painter reads them from there
        // and tells by founder and alliance which ones the player sees.
        const auto camp = [&](const char *id, QPointF pos, const char *founder, const char *alliance) {
            auto record = std::make_shared<WorldCamp>();
            record->id = QString::fromLatin1(id);
            record->pos = pos;
            record->founder_id = QString::fromLatin1(founder);
            record->alliance_id = QString::fromLatin1(alliance);
            f.gm->state->world_camps.push_back(record);
        };
        camp("own", QPointF(3, 3), "player", "");
        camp("allied", QPointF(-3, 3), "v2", "al_1");
        camp("foreign", QPointF(3, -3), "v3", "al_9");
        camp("no cell", QPointF(), "player", "");
        // A camp whose cell isn't known has an empty pos; the pass must get by it without reading
        // one.
        f.gm->state->world_camps.back()->pos.reset();
        const QImage image = f.draw();
        QVERIFY2(close(image.pixelColor(f.centre_of(QPoint(3, 3))), seen),
                 qPrintable(describe(image.pixelColor(f.centre_of(QPoint(3, 3))))));
        QVERIFY(close(image.pixelColor(f.centre_of(QPoint(-3, 3))), seen));
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(3, -3))), GRASS);
    }

    void the_selection_box_and_ring() {
        Drawing f(1.0);
        const QImage plain = f.draw(); // nothing selected at start
        f.camera.selected_map_cell = QPoint(0, 0);
        QVERIFY(f.draw() != plain);
        f.camera.selected_map_cell = MapCamera::NO_CELL;
        QCOMPARE(f.draw(), plain);
        // At the world's corner it still shows.
        f.camera.cam_pos = QPointF(100, 100);
        f.camera.selected_map_cell = QPoint(100, 100);
        QImage image = f.draw();
        const QRectF cell = WorldMapPainter::cell_rect(f.camera, QPoint(100, 100));
        const QPoint edge = QPointF(cell.left() + 2.0, cell.center().y()).toPoint();
        QVERIFY(close(image.pixelColor(edge), QColor::fromRgbF(1.0f, 0.72f, 0.08f), 12));
        // Far out, a ring around the centre instead.
        f.camera.zoom = 0.3;
        image = f.draw();
        const QPointF centre = WorldMapPainter::cell_rect(f.camera, QPoint(100, 100)).center();
        // A cell is 19.2 px here. Something other than grass 7 px from the centre, with grass at
        // the centre itself, means a hollow ring and not a filled dot.
        QVERIFY(!close(image.pixelColor((centre + QPointF(7.0, 0)).toPoint()), GRASS, 30));
        QCOMPARE(image.pixelColor(centre.toPoint()), GRASS);
    }

    void pictures_load_once_and_scale_once_per_zoom() {
        const AssetExists packed = [](const QString &path) {
            return QFile::exists(QStringLiteral(":/") + path);
        };
        QVERIFY(
            MapPictures::_safe_load_texture(QStringLiteral("Assets/Images/Map/none.png"), packed).isNull());
        QVERIFY(
            !MapPictures::_safe_load_texture(QString::fromLatin1(MapPictures::REBEL_PATH), packed).isNull());

        Drawing f(0.75);
        f.pictures.set_tile_pictures(TerrainType::grass, {solid(GRASS_TILE), solid(DESERT_TILE)});
        f.entity_pictures();
        f.villages = {site("player", QPoint(0, 0)), site("rebel_1", QPoint(2, 1)),
                      site("rebel_2", QPoint(-3, 2))};
        f.camera.pressed_village_cell = QPoint(2, 1);
        f.draw();
        // Two tiles, the own picture, and the rebels' at their two sizes.
        const int scaled = f.pictures.scale_operations();
        // A cell is 48 px, so the rebels' picture is scaled to 96 px and, for the pressed one, to
        // 86.4. The enemy and camp pictures are loaded but not drawn here, and add nothing to the
        // count.
        QCOMPARE(scaled, 5);
        const int sprites = f.painter_sprites();
        // Another pass, or the camera elsewhere at the same zoom: nothing new.
        f.draw();
        // A camera at a fraction of a cell must not lead to new sizes; scaled copies depend on the
        // zoom, not the position.
        f.camera.cam_pos = QPointF(13.3, -7.7);
        f.draw();
        QCOMPARE(f.pictures.scale_operations(), scaled);
        QCOMPARE(f.painter_sprites(), sprites);
        f.camera.zoom = 1.0;
        f.draw();
        QVERIFY(f.pictures.scale_operations() > scaled);
    }

    void movement_dots_and_their_markers() {
        Drawing f(1.0, QSize(900, 900));
        // Each trip has as much time behind now as ahead of it: 1000 of 2000 ms, 500 of 1000 and
        // 2000 of 4000, so all three stand half-way.
        const qint64 now = f.gm->game_now_msec();
        auto attack = std::make_shared<ArmyMovement>();
        attack->id = QStringLiteral("a1");
        attack->mission = QStringLiteral("attack");
        attack->target_pos = QPointF(6, 0);
        attack->departure_time = now - 1000;
        attack->arrival_time = now + 1000;
        f.village().armies.push_back(attack);
        // An incoming raid names where it comes from; its way ends at the player's home, (0, 0),
        // so half-way from (0, 6) is (0, 3).
        IncomingMovement raid;
        raid.movement_id = QStringLiteral("in_1");
        raid.attacker_pos = QPointF(0, 6);
        raid.departure_time = now - 500;
        raid.arrival_time = now + 500;
        f.gm->state->incoming_attacks.push_back(raid);
        MerchantShipment trip;
        trip.id = QStringLiteral("merchant_1");
        trip.phase = QStringLiteral("outgoing");
        trip.target_pos = QPointF(-6, 0);
        trip.source_pos = QPointF(0, 0);
        trip.departure_time = now - 2000;
        trip.arrival_time = now + 2000;
        f.village().merchant_shipments.push_back(trip);
        MerchantShipment unknown = trip; // the signed-out game's: no cells
        unknown.id = QStringLiteral("merchant_2");
        unknown.target_pos.reset();
        f.village().merchant_shipments.push_back(unknown);

        const QImage image = f.draw();
        // Four movements give three markers: the merchant without a target cell has no path to
        // stand on.
        QCOMPARE(f.markers.size(), std::size_t(3));
        const struct {
            const char *kind;
            QPoint cell;
            QColor colour;
        } expected[] = {{"army", QPoint(3, 0), MovementPaths::MOVEMENT_COLOR_OUTGOING},
                        {"incoming", QPoint(0, 3), MovementPaths::MOVEMENT_COLOR_HOSTILE},
                        {"merchant", QPoint(-3, 0), MovementPaths::MOVEMENT_COLOR_MERCHANT}};
        // Goes by index, so the pass must list the army first, then the incoming raid, then the
        // merchant.
        for (std::size_t i = 0; i < 3; ++i) {
            const MovementMarker &marker = f.markers[i];
            QCOMPARE(marker.kind, QString::fromLatin1(expected[i].kind));
            // Half-way, on the cell centres' line.
            QCOMPARE(marker.screen_pos, QPointF(f.centre_of(expected[i].cell)));
            QVERIFY2(close(image.pixelColor(marker.screen_pos.toPoint()), expected[i].colour, 2),
                     expected[i].kind);
        }
        // Nothing of the trip without cells: its way home is plain ground.
        QCOMPARE(image.pixelColor(f.centre_of(QPoint(0, -3))), GRASS);

        // Every pass starts the list anew; without a game it stays empty.
        f.draw();
        QCOMPARE(f.markers.size(), std::size_t(3));
        f.with_game = false;
        f.draw();
        QVERIFY(f.markers.empty());
    }
};

QTEST_MAIN(TestWorldMapDrawing)
#include "test_world_map_drawing.moc"
