/*
 * Times the 2D map on one signed-out scene: painting at a settled and at a changing zoom, a camera
 * step and a tap's hit test. The scene is built once, from main, and shared, so camera, visible
 * villages and markers carry over between benchmarks; each one therefore calls at_zoom before it
 * relies on them. at_zoom chooses the visible villages, paint draws them and passes the marker
 * list to the painter, and taps read both back through TapHost.
 */
#include "map/LocalWorld.h"
#include "map/MapCamera.h"
#include "map/MapGestures.h"
#include "map/WorldTerrain.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "worldmap/MapPictures.h"
#include "worldmap/WorldMapPainter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr QSize PHONE_VIEW(1080, 1920);

// The signed-out world of a phone's map page: the whole local world, the
// packed pictures, a watchtower, 10 camps in sight and 20 movements of every
// kind around the village.
struct MapScene {
    // Members are destroyed in reverse order, so the manager and the world go before the terrain,
    // the data and the directory they were set up with.
    QTemporaryDir dir;
    GameData data;
    WorldTerrain terrain;
    std::unique_ptr<LocalWorld> world;
    std::unique_ptr<GameManager> gm;
    MapPictures pictures;
    // Has to stay below pictures, since members are initialised in the order they are declared.
    WorldMapPainter painter{pictures};
    MapCamera camera;
    std::vector<MovementMarker> markers;
    QFont name_font;

    MapScene() {
        // Looks in Qt's resource system: a path "a/b.png" is checked as ":/a/b.png", not on the
        // disk.
        const AssetExists packed = [](const QString &path) {
            return QFile::exists(QStringLiteral(":/") + path);
        };
        terrain.load_terrain_variations(packed);
        pictures.load_textures(terrain, packed);
        terrain.load_map_image();
        world = std::make_unique<LocalWorld>(data, terrain, 11);
        world->generate_world();
        terrain.build_terrain_cache();

        GameEnvironment env;
        // Both clocks return constants, so time read from them stands still and the movements
        // below don't run out during a long benchmark.
        env.monotonic_msec = [] { return qint64(1'000'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.asset_exists = packed;
        // Lies in the temporary directory, which Qt removes with the scene, so no preferences
        // carry over from an earlier run.
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 5;
        gm = std::make_unique<GameManager>(data, env);
        gm->init_game();
        gm->sync_world_players(world->villages);
        GameState &state = *gm->state;
        state.village.buildings[QStringLiteral("WatchTower")].level = 5; // 7 cells
        const qint64 now = gm->game_now_msec();

        // Camps stand at x from -5 to 4, alternating between y 3 and y -4; the first four are the
        // player's. BM_WorldMapTap aims at camp_0 on (-5, 3), so the two places must change
        // together.
        for (int i = 0; i < 10; ++i) {
            auto camp = std::make_shared<WorldCamp>();
            camp->id = QStringLiteral("camp_%1").arg(i);
            camp->pos = QPointF(-5 + i, i % 2 == 0 ? 3 : -4);
            camp->founder_id = i < 4 ? QStringLiteral("player") : QStringLiteral("v%1").arg(i);
            state.world_camps.push_back(camp);
        }
        // The staggered departures spread the armies along their roads: army_0 has done 1 of 10
        // seconds, army_7 8 of 17. Numbers 0, 3 and 6 are support, the others attacks.
        for (int i = 0; i < 8; ++i) {
            auto army = std::make_shared<ArmyMovement>();
            army->id = QStringLiteral("army_%1").arg(i);
            army->mission = i % 3 == 0 ? QStringLiteral("support") : QStringLiteral("attack");
            army->state = i % 2 == 0 ? QStringLiteral("marching") : QStringLiteral("returning");
            army->target_pos = QPointF(-12 + 3 * i, i % 2 == 0 ? -9 : 11);
            army->departure_time = now - 1000 * (i + 1);
            army->arrival_time = now + 9000;
            state.village.armies.push_back(army);
        }
        // Four attacks, then two supports. Later ones have more road left: in_0 is halfway, in_5
        // has done 2 of 14 seconds.
        for (int i = 0; i < 6; ++i) {
            IncomingMovement movement;
            movement.movement_id = QStringLiteral("in_%1").arg(i);
            movement.attacker_pos = QPointF(14 - 5 * i, -14 + 2 * i);
            movement.departure_time = now - 2000;
            movement.arrival_time = now + 2000 * (i + 1);
            (i < 4 ? state.incoming_attacks : state.incoming_supports).push_back(movement);
        }
        for (int i = 0; i < 6; ++i) {
            MerchantShipment trip;
            trip.id = QStringLiteral("merchant_%1").arg(i);
            trip.phase = i % 2 == 0 ? QStringLiteral("outgoing") : QStringLiteral("returning");
            trip.target_pos = QPointF(8 - 3 * i, 6 + i);
            trip.source_pos = QPointF(0, 0);
            trip.departure_time = now - 500;
            trip.arrival_time = now + 4000;
            state.village.merchant_shipments.push_back(trip);
        }

        camera.view_size = PHONE_VIEW;
        camera.selected_map_cell = QPoint(0, 0);
    }

    // Position and zoom are set together with their targets, so the camera is at rest and no glide
    // is left from an earlier benchmark. The visible set comes last because it is computed from
    // the new camera, and paint takes it as it finds it.
    void at_zoom(double zoom) {
        camera.zoom = camera.target_zoom = zoom;
        camera.cam_pos = camera.target_cam_pos = QPointF(0.3, -0.2);
        world->update_visible_villages(camera.cam_pos, camera.view_diagonal(), camera.zoom);
    }

    void paint(QImage &image) {
        QPainter p(&image);
        painter.paint(
            p, WorldMapScene{camera, terrain, world->visible_villages, world->villages, gm.get(), name_font},
            markers);
    }
};

// Built on the first call, which main makes after creating the QGuiApplication that Qt's fonts
// need; an object at namespace scope would be built before main.
MapScene &scene() {
    static MapScene made;
    return made;
}

// The gestures over the scene, asking nothing of a map: the tap's own work
// is the hit test over the dots, the sites and the cell's camps.
struct TapHost final : MapGestures::Host {
    MapScene &map;
    explicit TapHost(MapScene &scene) : map(scene) {}
    const WorldVillageList &visible_villages() const override { return map.world->visible_villages; }
    // The list from the latest paint, so a tap on a dot needs a paint at the same camera first.
    const std::vector<MovementMarker> &drawn_movement_markers() const override { return map.markers; }
    const WorldTerrain *terrain_cache() const override { return &map.terrain; }
    const GameManager *game() const override { return map.gm.get(); }
    std::optional<QRectF> visible_search_panel() const override { return std::nullopt; }
    void hide_search_panel() override {}
    bool floating_menu_open() const override { return false; }
    void hide_floating_menu() override {}
    // Does nothing, as the benchmark reads the tap from the return value of _on_map_tapped.
    void open_tap_menu(const MapTap &) override {}
    void show_coords(QPoint) override {}
    void camera_moved() override {}
    void request_redraw() override {}
};

} // namespace

// One whole pass of the 2D map into a phone-sized image, the pictures already
// scaled for the zoom (as on every frame but the first at a new zoom).
static void BM_WorldMapRepaint(benchmark::State &state) {
    MapScene &map = scene();
    // The argument is the zoom in hundredths: 75 gives 0.75, 250 gives 2.5 and 15 gives 0.15.
    map.at_zoom(double(state.range(0)) / 100.0);
    QImage image(PHONE_VIEW, QImage::Format_ARGB32_Premultiplied);
    // An untimed pass that scales the pictures for this zoom; without it the first timed pass
    // would bear that cost.
    map.paint(image);
    for (auto _ : state) {
        map.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["sites"] = double(map.world->visible_villages.size());
    state.counters["markers"] = double(map.markers.size());
}
BENCHMARK(BM_WorldMapRepaint)->Arg(75)->Arg(250)->Arg(15)->Unit(benchmark::kMillisecond);

// The first pass after the zoom changed: every picture scaled anew.
static void BM_WorldMapRepaintNewZoom(benchmark::State &state) {
    MapScene &map = scene();
    QImage image(PHONE_VIEW, QImage::Format_ARGB32_Premultiplied);
    double zoom = 0.75;
    for (auto _ : state) {
        // Climbs from 0.75 in steps of 0.001 until it has passed 0.8, then drops back, so no two
        // passes in a row share a zoom. The visible set that at_zoom recomputes is part of the
        // time.
        zoom = zoom > 0.8 ? 0.75 : zoom + 0.001;
        map.at_zoom(zoom);
        map.paint(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_WorldMapRepaintNewZoom)->Unit(benchmark::kMillisecond);

// One frame of a glide: the camera step, then the visible set around it.
static void BM_WorldMapCameraStep(benchmark::State &state) {
    MapScene &map = scene();
    map.at_zoom(0.75);
    bool out = false;
    for (auto _ : state) {
        // Turns the camera round within half a cell of its target, so the glide never comes to
        // rest. at_zoom leaves camera and target together, so the first iteration already sets off
        // for (30, -20).
        if (QLineF(map.camera.cam_pos, map.camera.target_cam_pos).length() < 0.5) {
            out = !out;
            map.camera.target_cam_pos = out ? QPointF(30, -20) : QPointF(0, 0);
        }
        // The step is a fixed sixtieth of a second, however long the iteration really takes.
        const CameraFrame frame = map.camera.update_camera(1.0 / 60.0, map.gm.get());
        if (frame.moved)
            map.world->update_visible_villages(map.camera.cam_pos, map.camera.view_diagonal(),
                                               map.camera.zoom);
        benchmark::DoNotOptimize(map.world->visible_villages.data());
    }
}
BENCHMARK(BM_WorldMapCameraStep)->Unit(benchmark::kMicrosecond);

// A tap with the whole local world in view (zoom 0.15 on a phone), in turn
// on a site, a dot, a camp and open land.
static void BM_WorldMapTap(benchmark::State &state) {
    MapScene &map = scene();
    map.at_zoom(0.15);
    QImage image(PHONE_VIEW, QImage::Format_ARGB32_Premultiplied);
    map.paint(image); // the dots where this pass drew them
    TapHost host(map);
    MapGestures gestures(map.camera, host);
    // Adds half a cell to aim at the middle: cell (-5, 3) is tapped at (-4.5, 3.5).
    const auto on_screen = [&](QPointF cell) { return map.camera._grid_to_screen(cell + QPointF(0.5, 0.5)); };
    // Worked out once before timing, from the camera at_zoom has set. If the paint left no
    // markers, the dot's turn falls on the screen's corner instead.
    const std::vector<QPointF> points = {on_screen(QPointF(map.world->villages.back()->pos)),
                                         map.markers.empty() ? QPointF(0, 0) : map.markers.back().screen_pos,
                                         on_screen(QPointF(-5, 3)), on_screen(QPointF(37, -41))};
    std::size_t next = 0;
    for (auto _ : state) {
        const MapTap tap = gestures._on_map_tapped(points[next]);
        // Goes round the four points, so the reported time is a mean over the kinds of tap, not
        // the cost of one.
        next = (next + 1) % points.size();
        benchmark::DoNotOptimize(tap.kind);
    }
    state.counters["sites"] = double(map.world->visible_villages.size());
    state.counters["markers"] = double(map.markers.size());
}
BENCHMARK(BM_WorldMapTap)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    // Must be set before the QGuiApplication is constructed, which is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Also builds the whole scene here, outside any timing.
    if (scene().terrain.map_image().isNull()) {
        std::fprintf(stderr, "the packaged world layout is missing\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the options it knows; any argument still left is reported and ends the
    // run before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
