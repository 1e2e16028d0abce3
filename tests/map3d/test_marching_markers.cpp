// The marching figures of the 3D map: one per movement on its way, keyed so
// that no two share a figure, on a dashed line in the movement's colour,
// walking by the game clock and removed once the movement is over.
#include "map/3d/MarchingMarkers3D.h"
#include "state/records/GameState.h"

#include <QTest>

#include <cmath>

namespace {

// Holds the container, the markers and the game state for one test. The container is declared
// before the markers and so outlives them when a test ends. The figure factory captures `this`, so
// a copied or moved fixture would still count in the old one.
struct Markers {
    SceneNode container{QStringLiteral("MarchingTrailsContainer")};
    MarchingMarkers3D markers;
    GameState state;
    int merchants_built = 0;

    Markers() {
        // Both must be set before the first sync: the container takes the figures' nodes, and the
        // factory builds a bare node in place of a real model.
        markers.container = &container;
        markers.figures = [this](bool merchant, const QColor &) {
            // Only the merchant flag is counted; the colour the factory is offered is ignored,
            // since the colour tests read the line instead.
            merchants_built += merchant ? 1 : 0;
            return std::make_unique<SceneNode>(QStringLiteral("Figure"));
        };
    }

    // Home is the cell (0, 0). The default clock of 1000 is the moment the armies from `army()`
    // depart and the half-way point of the movements from `incoming()`. The last argument is a
    // second clock, which drives the bob.
    void sync(qint64 now = 1'000, double dt = 1.0 / 60.0, qint64 monotonic = 0) {
        markers.sync(&state, now, QPoint(0, 0), dt, monotonic);
    }

    // Keeps the order of the entries, so comparing the whole list checks the order of the figures
    // as well as their keys.
    QStringList keys() const {
        QStringList out;
        for (const MarchingEntry &entry : markers.active_marching_armies())
            out.append(entry.key);
        return out;
    }
};

// An army that leaves at 1000 and arrives at 3000, so a clock of 1500 puts it a quarter of the
// way. The record is shared: a test that keeps the pointer, or reaches it through the state, can
// change it between two syncs.
std::shared_ptr<ArmyMovement> army(std::optional<QString> id, QPointF target, const char *state = "marching",
                                   const char *mission = "attack") {
    auto record = std::make_shared<ArmyMovement>();
    record->id = std::move(id);
    record->target_pos = target;
    record->state = QString::fromLatin1(state);
    record->mission = QString::fromLatin1(mission);
    record->departure_time = 1'000;
    record->arrival_time = 3'000;
    return record;
}

// An incoming movement under way from 0 to 2000. A departure of 0 counts as a real time here: at
// 1000 it is half way.
IncomingMovement incoming(std::optional<QString> id, std::optional<QString> attacker, QPointF from) {
    IncomingMovement movement;
    movement.id = std::move(id);
    movement.attacker_name = std::move(attacker);
    movement.attacker_pos = from;
    movement.departure_time = 0;
    movement.arrival_time = 2'000;
    return movement;
}

// Reads the colour back from the line's material. Alpha is left out, so tests compare `rgb()` and
// check the opacity separately.
QColor line_colour(const MarchingEntry &entry) {
    const QVector4D albedo = entry.trail_inst->material_override->albedo;
    return QColor::fromRgbF(albedo.x(), albedo.y(), albedo.z());
}

// Compares within a thousandth of a unit, because positions come out of float arithmetic and
// seldom match exactly.
bool near(QVector3D a, QVector3D b) {
    return (a - b).length() < 1e-3f;
}

} // namespace

class TestMarchingMarkers : public QObject {
    Q_OBJECT

  private slots:
    // Movements without an id of their own take their place in their list,
    // so each keeps a figure of its own from frame to frame.
    void every_movement_gets_a_key_of_its_own() {
        Markers m;
        // The key is "own_", then the id or, without one, an empty name, "_" and the index in the
        // list. The index counts from zero and includes rows that have an id, so the second army
        // becomes "own__1" and not "own__0".
        m.state.village.armies.push_back(army(QStringLiteral("a7"), {5, 5}));
        m.state.village.armies.push_back(army(std::nullopt, {6, 6}));
        m.state.village.armies.push_back(army(std::nullopt, {7, 7}));
        // Two of these share an attacker and have no id, so the name alone would give both the
        // same key; their indices 1 and 2 keep them apart. The last has neither id nor name and is
        // left with its index 3.
        m.state.incoming_attacks = {incoming(QStringLiteral("m1"), QStringLiteral("دارا"), {9, 9}),
                                    incoming(std::nullopt, QStringLiteral("دارا"), {8, 8}),
                                    incoming(std::nullopt, QStringLiteral("دارا"), {7, 8}),
                                    incoming(std::nullopt, std::nullopt, {6, 8})};
        m.state.incoming_supports = {incoming(QStringLiteral("s1"), std::nullopt, {3, 3}),
                                     incoming(std::nullopt, QStringLiteral("یار"), {2, 3})};
        // The trip gets its id, its phase and both positions but no times, and still has to get a
        // figure.
        MerchantShipment trip;
        trip.id = QStringLiteral("merchant_4");
        trip.phase = QStringLiteral("outgoing");
        trip.target_pos = QPointF(4, -4);
        trip.source_pos = QPointF(0, 0);
        m.state.village.merchant_shipments.push_back(trip);
        m.sync();
        // Own armies come first, then attacks, supports and merchants, each group in the order of
        // its list.
        QCOMPARE(m.keys(), QStringList({"own_a7", "own__1", "own__2", "incoming_m1", "incoming_دارا_1",
                                        "incoming_دارا_2", "incoming__3", "support_s1", "support_یار_1",
                                        "merchant_merchant_4"}));
        QCOMPARE(m.merchants_built, 1);
        // Three armies, four attacks, two supports and one merchant trip, each with one holder
        // directly under the container.
        QCOMPARE(m.container.children().size(), size_t(10));
        QCOMPARE(m.container.children().front()->name, QStringLiteral("March_own_a7"));
        // The factory calls its node "Figure", so the name "Model" has to come from the markers.
        QVERIFY(m.container.children().front()->find(QStringLiteral("Model")));
        // The next frame keeps the very same holders.
        const SceneNode *first = m.markers.active_marching_armies().front().node;
        // The clock has moved on, so the figure moves, but a holder built anew on each sync would
        // fail the pointer comparison below.
        m.sync(1'100);
        QCOMPARE(m.markers.active_marching_armies().front().node, first);
    }

    void a_hostile_army_half_way_stands_half_way_with_its_bob() {
        Markers m;
        // The attacker stands at the cell (10, 0), which is 40 units out at 4 units a cell. Half
        // way to home at (0, 0) is 20 units.
        m.state.incoming_attacks = {incoming(QStringLiteral("m1"), QStringLiteral("دارا"), {10, 0})};
        const qint64 monotonic = 200;
        m.sync(1'000, 1.0 / 60.0, monotonic);
        const MarchingEntry &entry = m.markers.active_marching_armies().front();
        QVERIFY(near(entry.smoothed_pos, {20, 0, 0}));
        QVERIFY(near(entry.world_pos, {20, 0, 0}));
        // At 200 the sine is taken of 1.2, about 0.93, which lifts the figure about 0.075 units.
        // Only the model's position carries the bob; `smoothed_pos` and `world_pos` stay on the
        // ground.
        const float bob = float(std::abs(std::sin(monotonic * 0.006)) * 0.08);
        QVERIFY(near(entry.model->position, {20, bob, 0}));
        QCOMPARE(line_colour(entry).rgb(), MarchingMarkers3D::HOSTILE.rgb());
        QCOMPARE(entry.trail_inst->material_override->albedo.w(), 0.7f);
        QVERIFY(entry.trail_inst->material_override->unshaded &&
                entry.trail_inst->material_override->alpha_blend);
        QCOMPARE(entry.meta_data.kind, QStringLiteral("incoming"));
        QCOMPARE(entry.meta_data.attacker_name, QStringLiteral("دارا"));
    }

    // 28 dashes from the origin to the target, half of every step drawn.
    void the_line_is_28_dashes_from_origin_to_target() {
        Markers m;
        // Seven cells make 28 units, so each of the 28 steps is exactly one unit long and the
        // expected ends are easy to read.
        m.state.village.armies.push_back(army(QStringLiteral("a"), {7, 0}));
        m.sync();
        const MarchingEntry &entry = m.markers.active_marching_armies().front();
        QCOMPARE(entry.trail_inst->name, QStringLiteral("TrailMesh"));
        const auto &v = entry.trail->vertices;
        // Two vertices for each dash. A dash fills the first half of its step, so the last runs
        // from 27 to 27.5 and the line ends half a unit short of the target.
        QCOMPARE(int(v.size()), 56);
        QVERIFY(near(v[0].position, {0, 0.08f, 0}));
        QVERIFY(near(v[1].position, {0.5f, 0.08f, 0}));
        QVERIFY(near(v[54].position, {27, 0.08f, 0}));
        QVERIFY(near(v[55].position, {27.5f, 0.08f, 0}));
        // Unchanged ends keep the line; new ends redraw it.
        const Mesh *drawn = entry.trail.get();
        // The army has moved along but the line's two ends have not, so the mesh must be the same
        // object and not an equal copy.
        m.sync(1'200);
        QCOMPARE(m.markers.active_marching_armies().front().trail.get(), drawn);
        // Changes the record in place under the same id, so the existing entry has to notice its
        // new end.
        m.state.village.armies[0]->target_pos = QPointF(0, 7);
        m.sync(1'300);
        QVERIFY(m.markers.active_marching_armies().front().trail.get() != drawn);
    }

    void colours_and_walking_direction_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<float>("x"); // at a quarter of the leg, home at 0 and the target at 40
        QTest::newRow("out to attack") << "marching"
                                       << "attack" << MarchingMarkers3D::OUTGOING.rgb() << 10.0f;
        // Support walks out to the target, as an attack does, but already wears the colour of a
        // returning army.
        QTest::newRow("out to support") << "marching"
                                        << "support" << MarchingMarkers3D::RETURNING.rgb() << 10.0f;
        QTest::newRow("out to a camp") << "marching"
                                       << "camp_support" << MarchingMarkers3D::RETURNING.rgb() << 10.0f;
        // The state outranks the mission: an attack on its way home takes the returning colour and
        // walks from 40 down to 0, which puts it at 30 after a quarter.
        QTest::newRow("coming home") << "returning"
                                     << "attack" << MarchingMarkers3D::RETURNING.rgb() << 30.0f;
    }
    void colours_and_walking_direction() {
        QFETCH(QString, state);
        QFETCH(QString, mission);
        QFETCH(QRgb, colour);
        QFETCH(float, x);
        Markers m;
        // The buffers behind `qPrintable` live only to the end of this statement, which is enough
        // because `army()` copies both texts into the record.
        m.state.village.armies.push_back(
            army(QStringLiteral("a"), {10, 0}, qPrintable(state), qPrintable(mission)));
        // 500 of the 2000 between departure and arrival have passed, a quarter of the leg.
        m.sync(1'500);
        const MarchingEntry &entry = m.markers.active_marching_armies().front();
        QCOMPARE(line_colour(entry).rgb(), colour);
        QVERIFY2(near(entry.smoothed_pos, {x, 0, 0}), qPrintable(QString::number(entry.smoothed_pos.x())));
        // The line always runs from home to the target.
        QVERIFY(near(entry.trail->vertices.front().position, {0, 0.08f, 0}));
    }

    void an_army_that_turns_back_shows_amber_from_then_on() {
        Markers m;
        m.state.village.armies.push_back(army(QStringLiteral("a"), {10, 0}));
        m.sync(1'500);
        QCOMPARE(line_colour(m.markers.active_marching_armies().front()).rgb(),
                 MarchingMarkers3D::OUTGOING.rgb());
        // The id and so the key stay the same. The colour therefore has to be brought up to date
        // on an entry that already exists, not only set when one is made.
        m.state.village.armies[0]->state = QStringLiteral("returning");
        m.sync(1'510);
        QCOMPARE(line_colour(m.markers.active_marching_armies().front()).rgb(),
                 MarchingMarkers3D::RETURNING.rgb());
    }

    void a_far_goal_snaps_and_a_near_one_glides() {
        Markers m;
        auto record = army(QStringLiteral("a"), {20, 0});
        // With both times at zero the army's place comes from progress over duration, which lets
        // the test set the goal directly. The target is 80 units away, so 10 of 100 gives 8.
        record->departure_time = 0;
        record->arrival_time = 0;
        record->duration = 100.0;
        record->progress = 10.0; // by progress / duration: 8 units out
        m.state.village.armies.push_back(record);
        // The first sync puts the figure on its goal at once; it does not glide there from home.
        m.sync();
        QVERIFY(near(m.markers.active_marching_armies().front().smoothed_pos, {8, 0, 0}));
        // 2 units on: glides by the frame's share, at least 0.15.
        record->progress = 12.5;
        // The goal is now 12.5% of 80, or 10. The frame is so short that the least share applies:
        // 0.15 of the 2 units left is 0.3, giving 8.3.
        m.sync(1'000, 0.001);
        QVERIFY(near(m.markers.active_marching_armies().front().smoothed_pos, {8.3f, 0, 0}));
        // Farther than 10 units: jumps.
        record->progress = 40.0;
        // The goal is now 32, and 23.7 units from the figure is past the limit of 10, so even this
        // tiny frame takes it all the way.
        m.sync(1'000, 0.001);
        QVERIFY(near(m.markers.active_marching_armies().front().smoothed_pos, {32, 0, 0}));
    }

    void an_army_from_a_camp_starts_there_or_at_home_without_it() {
        Markers m;
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_3");
        // The camp's position is rounded to a cell: (-5.4, 2.6) becomes (-5, 3), which is (-20, 0,
        // 12) in the world.
        camp->pos = QPointF(-5.4, 2.6);
        m.state.world_camps.push_back(camp);
        auto from_camp = army(QStringLiteral("a"), {0, 0});
        from_camp->origin_camp_id = QStringLiteral("camp_3");
        // The arrival stays at 3000, so a departure of 0 has to count as missing for an army.
        // Taken as a real time, it would put the army a third of the way along at 1000.
        from_camp->departure_time = 0; // without times: progress / duration, here 0
        auto lost_camp = army(QStringLiteral("b"), {5, 0});
        // No camp in the state has this id, so the origin falls back to home and the army keeps
        // its figure.
        lost_camp->origin_camp_id = QStringLiteral("camp_gone");
        m.state.village.armies.push_back(from_camp);
        m.state.village.armies.push_back(lost_camp);
        m.sync(1'000);
        const MarchingEntry &out = *m.markers.find(QStringLiteral("own_a"));
        QCOMPARE(out.origin, QPoint(-5, 3));
        QVERIFY(near(out.smoothed_pos, {-20, 0, 12}));
        QCOMPARE(out.meta_data.origin_camp_id, QStringLiteral("camp_3"));
        QCOMPARE(m.markers.find(QStringLiteral("own_b"))->origin, QPoint(0, 0));
    }

    void merchant_trips_need_both_ends_and_may_come_here() {
        Markers m;
        MerchantShipment local;
        local.id = QStringLiteral("merchant_1"); // the signed-out kind: no positions
        MerchantShipment coming;
        coming.id = QStringLiteral("merchant_2");
        coming.phase = QStringLiteral("outgoing");
        coming.source_id = QStringLiteral("v9");
        // Coming here from 10 cells away on the map's y, the world's z. At 500 of 2000 it has
        // walked 10 of its 40 units and stands at 30.
        coming.source_pos = QPointF(0, 10);
        coming.target_pos = QPointF(0, 0);
        coming.departure_time = 0;
        coming.arrival_time = 2'000;
        coming.cargo.wood = 300;
        // The copy keeps the source position (0, 10), but without a source id the trip counts as
        // an own one and runs between home and its target. Were that position used, the figure
        // would stand at (30, 0, 10) and not at (30, 0, 0).
        MerchantShipment back = coming;
        back.id = QStringLiteral("merchant_3");
        back.source_id.reset();
        back.target_pos = QPointF(10, 0);
        back.phase = QStringLiteral("returning");
        // Has both ends and valid times like the trip it copies, so its phase alone must keep it
        // out.
        MerchantShipment done = back;
        done.id = QStringLiteral("merchant_4");
        done.phase = QStringLiteral("done");
        m.state.village.merchant_shipments = {local, coming, back, done};
        m.sync(500);
        QCOMPARE(m.keys(), QStringList({"merchant_merchant_2", "merchant_merchant_3"}));
        const MarchingEntry &in = *m.markers.find(QStringLiteral("merchant_merchant_2"));
        QVERIFY(near(in.smoothed_pos, {0, 0, 30}));
        QCOMPARE(in.meta_data.cargo.wood, 300.0);
        QCOMPARE(line_colour(in).rgb(), MarchingMarkers3D::MERCHANT.rgb());
        // An own trip on its way back walks from the far village home.
        QVERIFY(near(m.markers.find(QStringLiteral("merchant_merchant_3"))->smoothed_pos, {30, 0, 0}));
    }

    void finished_movements_and_a_missing_state_free_their_figures() {
        Markers m;
        m.state.village.armies.push_back(army(QStringLiteral("a"), {5, 5}));
        m.state.village.armies.push_back(army(QStringLiteral("b"), {6, 6}));
        m.sync();
        QCOMPARE(m.container.children().size(), size_t(2));
        // The finished record stays in the list; its state alone must end the figure.
        m.state.village.armies[0]->state = QStringLiteral("done");
        m.sync();
        QCOMPARE(m.keys(), QStringList({"own_b"}));
        QCOMPARE(m.container.children().size(), size_t(1));
        // A sync without a state counts as having no movements: entries and nodes go, and the
        // container itself stays for the next sync.
        m.markers.sync(nullptr, 0, {}, 0.016, 0);
        QVERIFY(m.markers.active_marching_armies().empty());
        QVERIFY(m.container.children().empty());
    }
};

// Runs the tests on a core application without a window system. The moc file is included below
// because the `Q_OBJECT` class is defined in this source file.
QTEST_GUILESS_MAIN(TestMarchingMarkers)
#include "test_marching_markers.moc"
