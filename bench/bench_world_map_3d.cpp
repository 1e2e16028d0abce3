// The 3D world map's headless work: the entity rebuild after a change of the
// server's rows (400 rebels, 100 villages, 20 camps), and one frame's sync of
// the marching figures with 30 movements on their way.

#include "map/3d/MarchingMarkers3D.h"
#include "map/3d/WorldMapScene3D.h"
#include "state/records/GameState.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using Json = nlohmann::ordered_json;

// Lays the rows out on fixed grids, so that every run measures the same map: villages stand 7
// apart from -35 to 28 on both axes, rebels 5 apart from -48 to 47 in x and from -49 to 46 in y,
// camps in one row at y 60. For i = 23 a village gets x = 3 * 7 - 35 = -14 and y = 2 * 7 - 35 =
// -21.
void fill_rows(WorldMapScene3D &scene) {
    Json villages = Json::array();
    for (int i = 0; i < 100; ++i)
        villages.push_back(Json{{"id", i + 1},
                                {"x", i % 10 * 7 - 35},
                                {"y", i / 10 * 7 - 35},
                                {"name", "دهکده " + std::to_string(i)},
                                {"player_name", "بازیکن " + std::to_string(i)},
                                {"alliance_id", i % 4}});
    Json rebels = Json::array();
    for (int i = 0; i < 400; ++i)
        rebels.push_back(Json{{"x", i % 20 * 5 - 50 + 2}, {"y", i / 20 * 5 - 50 + 1}, {"level", i % 20 + 1}});
    WorldCampList camps;
    for (int i = 0; i < 20; ++i) {
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_%1").arg(i);
        camp->pos = QPointF(i * 3 - 30, 60);
        camp->founder_name = QStringLiteral("سردار %1").arg(i);
        camps.push_back(camp);
    }
    scene.apply_online_villages(villages, QStringLiteral("1"));
    scene.apply_online_rebels(rebels);
    scene.apply_world_camps(camps);
}

// Filling the scene and finishing one frame before the loop keeps the first build out of the
// timing. The counter in the new name has to keep growing: a name used twice in a row would leave
// the rows as they were, and the pass would measure what BM_EntitySameRows does.
void BM_EntityRebuild(benchmark::State &state) {
    WorldMapScene3D scene(WorldMapScene3D::Sources{});
    fill_rows(scene);
    scene.finish_frame();
    int rename = 0;
    for (auto _ : state) {
        // A rename of one village: the signature differs, every node is rebuilt.
        scene.villages[0]["name"] = "نام " + std::to_string(++rename);
        scene.rebuild_pending = true;
        scene.finish_frame();
        benchmark::DoNotOptimize(scene.entity_nodes.size());
    }
    state.counters["entities"] = double(scene.entity_nodes.size());
}
BENCHMARK(BM_EntityRebuild)->Unit(benchmark::kMillisecond);

// The counterpart of BM_EntityRebuild: the rows stay untouched after the first finished frame, so
// the gap between the two results is the price of remaking the nodes.
void BM_EntitySameRows(benchmark::State &state) {
    WorldMapScene3D scene(WorldMapScene3D::Sources{});
    fill_rows(scene);
    scene.finish_frame();
    for (auto _ : state) {
        // The refresh brings the same rows again: only the signature is made.
        scene.rebuild_pending = true;
        scene.finish_frame();
    }
}
BENCHMARK(BM_EntitySameRows)->Unit(benchmark::kMicrosecond);

void BM_MarkerSync(benchmark::State &state) {
    // Declared before the markers, which keep its bare address: locals die in reverse order, so
    // the container outlives them.
    SceneNode container(QStringLiteral("MarchingTrailsContainer"));
    MarchingMarkers3D markers;
    markers.container = &container;
    GameState game;
    for (int i = 0; i < 12; ++i) {
        auto army = std::make_shared<ArmyMovement>();
        army->id = QStringLiteral("a%1").arg(i);
        army->target_pos = QPointF(i * 5 - 30, 20);
        // i % 3 is 0 for 0, 3, 6 and 9, which gives 4 returning armies and 8 marching ones.
        army->state = QString::fromLatin1(i % 3 ? "marching" : "returning");
        army->mission = QStringLiteral("attack");
        army->departure_time = 1'000;
        army->arrival_time = 600'000;
        game.village.armies.push_back(army);
    }
    for (int i = 0; i < 10; ++i) {
        IncomingMovement movement;
        movement.id = QStringLiteral("m%1").arg(i);
        movement.attacker_pos = QPointF(-40 + i * 8, -30);
        movement.departure_time = 0;
        movement.arrival_time = 600'000;
        (i < 6 ? game.incoming_attacks : game.incoming_supports).push_back(movement);
    }
    for (int i = 0; i < 8; ++i) {
        MerchantShipment trip;
        trip.id = QStringLiteral("merchant_%1").arg(i);
        trip.phase = QStringLiteral("outgoing");
        trip.target_pos = QPointF(i * 6, -12);
        trip.source_pos = QPointF(0, 0);
        trip.departure_time = 0;
        trip.arrival_time = 600'000;
        game.village.merchant_shipments.push_back(trip);
    }
    qint64 now = 10'000;
    // One sync ahead of the loop, so that whatever the first call has to set up for the 30
    // movements is not timed.
    markers.sync(&game, now, QPoint(0, 0), 1.0 / 60.0, 0);
    for (auto _ : state) {
        // The clock moves on in every pass, so no two syncs are given the same time.
        now += 16;
        markers.sync(&game, now, QPoint(0, 0), 1.0 / 60.0, now);
    }
    state.counters["markers"] = double(markers.active_marching_armies().size());
}
BENCHMARK(BM_MarkerSync)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    // Must come before the QGuiApplication, whose constructor picks the platform plugin; offscreen
    // lets the run do without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
