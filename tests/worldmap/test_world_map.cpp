#include "kit/TabContainer.h"
#include "map/LocalWorld.h"
#include "map/MapControlsLayout.h"
#include "map/VillageIndex.h"
#include "tests/main/fixture_main.h"
#include "worldmap/WorldMap.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr double FRAME = 1.0 / 60.0;

WorldMap &map_of(Main &main) {
    auto *map = main.findChild<WorldMap *>(QStringLiteral("WorldMap"));
    if (!map)
        qFatal("no 2D map on the main screen");
    return *map;
}

// A pass as the widget would draw it, into an image of the view's size.
void draw(WorldMap &map) {
    QImage image(map.camera().view_size.toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    map.paint_map(painter);
}

} // namespace

// The 2D map on the main screen: its start-up, what it takes over, its
// visible set and when it asks to be drawn.
class TestWorldMap : public QObject {
    Q_OBJECT

  private slots:
    void start_up_centres_on_the_own_village() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        WorldMap &map = map_of(main);
        QCOMPARE(map.local_world(), main.local_world());
        QVERIFY(map.local_world()->villages.size() > std::size_t(LocalWorld::REBEL_MIN_COUNT));
        QCOMPARE(map.camera().cam_pos, QPointF(0, 0));
        QCOMPARE(map.camera().selected_map_cell, QPoint(0, 0));
        QCOMPARE(map.camera().zoom, 0.75);
        QCOMPARE(map.coords_text(), QStringLiteral("X: 0   Y: 0"));
        // The terrain cache is built: the layout's water is water.
        bool water = false;
        for (int x = -100; x <= 100 && !water; ++x)
            water = map.terrain().terrain_tile(x, 100) == TerrainType::water;
        QVERIFY(water);
    }

    // The map's pictures are decoded at its first drawing, not while the
    // main screen starts with the map out of sight; drawn, every one is there.
    void the_pictures_decode_at_the_first_drawing() {
        MainFixture fx;
        fx.assets = [](const QString &) { return true; };
        Main &main = fx.open(QSize(412, 915));
        WorldMap &map = map_of(main);
        QCOMPARE(map.pictures().tile_count(TerrainType::grass), 0);
        QVERIFY(!map.pictures().has_entity(MapPictures::Entity::rebel));
        draw(map);
        QVERIFY(map.pictures().tile_count(TerrainType::grass) > 0);
        for (const MapPictures::Entity entity :
             {MapPictures::Entity::village_player, MapPictures::Entity::village_enemy,
              MapPictures::Entity::rebel, MapPictures::Entity::camp})
            QVERIFY(map.pictures().has_entity(entity));
    }

    // The map's own controls are made when it first shows, in their places,
    // not while the main screen starts with the map out of sight.
    void the_controls_are_made_when_the_map_first_shows() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        WorldMap &map = map_of(main);
        QVERIFY(!map.has_controls());
        QVERIFY(!map.findChild<QPushButton *>(QStringLiteral("HomeButton")));
        main.show();
        main.main_tabs->set_current_tab(Main::WORLD_MAP_TAB);
        QVERIFY(map.isVisible());
        QVERIFY(map.has_controls());
        auto *home = map.findChild<QPushButton *>(QStringLiteral("HomeButton"));
        QVERIFY(home && home->isVisible());
        QCOMPARE(home->geometry(), MapControlsLayout::home_button_rect(QSizeF(map.size())));
        QCOMPARE(map.coords_label()->text(), QStringLiteral("X: 0   Y: 0"));
        QVERIFY(map.coords_label()->isVisible());
        // The search panel waits closed, as it always has.
        QVERIFY(map.search_panel()->isHidden());
    }

    // The visible set on a 1080 x 1920 view: every site of the chunks within
    // radius r of the camera's chunk, and no other.
    void the_visible_set_follows_the_zoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("radius");
        QTest::newRow("0.75") << 0.75 << 7;
        QTest::newRow("0.15") << 0.15 << 25;
        QTest::newRow("2.5") << 2.5 << 4;
    }
    void the_visible_set_follows_the_zoom() {
        QFETCH(double, zoom);
        QFETCH(int, radius);
        MainFixture fx;
        WorldMap &map = map_of(fx.open());
        MapCamera &camera = map.camera();
        camera.view_size = QSizeF(1080, 1920);
        camera.zoom = camera.target_zoom = zoom;
        camera.cam_pos = camera.target_cam_pos = QPointF(-33.5, 41.2); // chunk (-4, 4)
        map.update_visible_villages();
        QCOMPARE(VillageIndex::visible_chunk_radius(camera.view_diagonal(), zoom), radius);

        std::vector<const WorldVillage *> expected;
        for (const auto &site : map.local_world()->villages) {
            const QPoint chunk = VillageIndex::chunk_key(site->pos);
            if (std::abs(chunk.x() + 4) <= radius && std::abs(chunk.y() - 4) <= radius)
                expected.push_back(site.get());
        }
        std::vector<const WorldVillage *> visible;
        for (const auto &site : map.local_world()->visible_villages)
            visible.push_back(site.get());
        std::sort(expected.begin(), expected.end());
        std::sort(visible.begin(), visible.end());
        QVERIFY(!visible.empty());
        QVERIFY(visible == expected);
    }

    void a_still_map_asks_for_no_redraw() {
        MainFixture fx;
        Main &main = fx.open(QSize(412, 915));
        WorldMap &map = map_of(main);
        QVERIFY(map.redraw_requested()); // start-up asks for the first drawing
        draw(map);
        QVERIFY(!map.redraw_requested());
        for (int frame = 0; frame < 10; ++frame)
            main.process(FRAME);
        QVERIFY(!map.redraw_requested());

        // A camp the player sees asks for one, once.
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_1");
        camp->pos = QPointF(2, 2);
        camp->founder_id = QStringLiteral("player");
        fx.gm->state->world_camps.push_back(camp);
        main.process(FRAME);
        QVERIFY(map.redraw_requested());
        draw(map);
        main.process(FRAME);
        QVERIFY(!map.redraw_requested());

        // A glide asks every frame until it arrives, and moves the label.
        map.camera().target_cam_pos = QPointF(6, 0);
        main.process(FRAME);
        QVERIFY(map.redraw_requested());
        for (int frame = 0; frame < 120; ++frame) {
            draw(map);
            main.process(FRAME);
        }
        draw(map);
        main.process(FRAME);
        QVERIFY(!map.redraw_requested());
        QCOMPARE(map.coords_text(), QStringLiteral("X: 6   Y: 0"));
    }

    void a_replaced_rebel_joins_the_map_and_the_game() {
        MainFixture fx;
        Main &main = fx.open();
        WorldMap &map = map_of(main);
        draw(map);
        const std::size_t before = map.local_world()->villages.size();
        const QString beaten = map.local_world()->villages.at(5)->id;
        const std::shared_ptr<WorldVillage> rebel = map.replace_consumed_rebel(beaten);
        QVERIFY(rebel);
        QCOMPARE(map.local_world()->villages.size(), before);
        QVERIFY(fx.gm->state->ai_villages.count(rebel->id) == 1);
        QVERIFY(map.redraw_requested());
    }
};

QTEST_MAIN(TestWorldMap)
#include "test_world_map.moc"
