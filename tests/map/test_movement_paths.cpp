/*
 * Builds a game state by hand, asks movement_paths for everything to be drawn at one fixed moment,
 * and checks each path's ends, its place along the way from 0 to 1, its colour and its marker. The
 * Movements fixture stamps armies and shipments relative to a single clock reading, and the tests
 * pass that same reading on, so the fractions come out exact. The remaining tests need no
 * movements: they check how a village's border colour follows from alliances, and how many cells a
 * watchtower range covers.
 */
#include "map/MapRelations.h"
#include "map/MovementPaths.h"
#include "tests/state/fixture_game.h"

#include <QtTest>

#include <memory>

namespace {

using namespace MovementPaths;

struct Movements : GameFixture {
    // Read once from the game clock. A second reading could have moved on, and the expected
    // fractions would no longer hold.
    qint64 now = 0;

    Movements() {
        gm->init_game();
        now = gm->game_now_msec();
    }

    // The returned reference points at the object the shared pointer owns, so it stays valid while
    // further armies are added. The tests use it to change an army after it is in the village.
    ArmyMovement &add_army(const char *mission, QPointF target, const char *state = "marching") {
        auto army = std::make_shared<ArmyMovement>();
        army->id = QStringLiteral("army_%1").arg(village().armies.size());
        army->mission = QString::fromLatin1(mission);
        army->target_pos = target;
        army->state = QString::fromLatin1(state);
        army->target_name = QStringLiteral("هدف");
        // Half-way by the clock.
        army->departure_time = now - 1000;
        army->arrival_time = now + 1000;
        village().armies.push_back(army);
        return *village().armies.back();
    }

    // The target comes before the source and both have the same type, so swapped arguments would
    // compile and silently reverse the route.
    MerchantShipment &add_shipment(const char *phase, std::optional<QPointF> target,
                                   std::optional<QPointF> source, bool foreign = false) {
        MerchantShipment shipment;
        shipment.id = QStringLiteral("merchant_%1").arg(village().merchant_shipments.size() + 1);
        shipment.phase = QString::fromLatin1(phase);
        shipment.target_pos = target;
        shipment.source_pos = source;
        // A source id is what tells another village's merchant from the player's own here; the
        // phase alone does not.
        if (foreign)
            shipment.source_id = QStringLiteral("v7");
        // 3000 of 4000 ms have passed, so an outbound merchant stands at 0.75 and a returning one
        // at 1 - 0.75 = 0.25. The uneven split shows the direction, which a half-way stamp could
        // not.
        shipment.departure_time = now - 3000;
        shipment.arrival_time = now + 1000;
        // The list stores a copy, so the reference returned is to the element in the list and a
        // change to the local would be lost.
        village().merchant_shipments.push_back(shipment);
        return village().merchant_shipments.back();
    }
};

} // namespace

// The movements the 2D map draws: where each dot stands, its colour, and
// the markers only the player's own movements leave.
class TestMovementPaths : public QObject {
    Q_OBJECT

  private slots:
    void armies_by_clock_or_by_progress_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("state");
        // Milliseconds since departure on a trip of 2000, so 500 gives 0.25. A negative value
        // means no clock times at all.
        QTest::addColumn<qint64>("departure_ago");
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("attack half-way by the clock")
            << "attack"
            << "marching" << qint64(1000) << 0.5 << MOVEMENT_COLOR_OUTGOING;
        QTest::newRow("returning attack, half-way home")
            << "attack"
            << "returning" << qint64(1000) << 0.5 << MOVEMENT_COLOR_RETURNING;
        QTest::newRow("spy marching out") << "spy"
                                          << "marching" << qint64(500) << 0.25 << MOVEMENT_COLOR_OUTGOING;
        // The colour does not simply follow the direction: support missions take the returning
        // colour even on the way out, while attacks and spies take the outgoing one.
        QTest::newRow("camp support marching out")
            << "camp_support"
            << "marching" << qint64(1000) << 0.5 << MOVEMENT_COLOR_RETURNING;
        QTest::newRow("support") << "support"
                                 << "marching" << qint64(1000) << 0.5 << MOVEMENT_COLOR_RETURNING;
        // Empty mission and state are both filled in, and the marker must carry the filled-in
        // words "attack" and "marching".
        QTest::newRow("no mission counts as an attack")
            << ""
            << "" << qint64(1000) << 0.5 << MOVEMENT_COLOR_OUTGOING;
        // Without a departure time, progress 15 of duration 60.
        QTest::newRow("no times: by progress") << "attack"
                                               << "marching" << qint64(-1) << 0.25 << MOVEMENT_COLOR_OUTGOING;
        // 15 of 60 is 0.25, and the way home is counted from the far end, so the dot stands at
        // 0.75.
        QTest::newRow("no times, returning") << "attack"
                                             << "returning" << qint64(-1) << 0.75 << MOVEMENT_COLOR_RETURNING;
    }
    void armies_by_clock_or_by_progress() {
        QFETCH(QString, mission);
        QFETCH(QString, state);
        QFETCH(qint64, departure_ago);
        QFETCH(double, t);
        QFETCH(QColor, colour);
        Movements f;
        ArmyMovement &army = f.add_army("attack", QPointF(10, -4));
        army.mission = mission;
        army.state = state;
        if (departure_ago < 0) {
            // The arrival time keeps the value add_army gave it, so a departure of 0 is by itself
            // enough to switch from the clock to progress over duration.
            army.departure_time = 0;
            army.progress = 15;
            army.duration = 60;
        } else {
            army.departure_time = f.now - departure_ago;
            army.arrival_time = army.departure_time + 2000;
        }
        const std::vector<MovementPath> paths = movement_paths(*f.gm->state, f.now);
        QCOMPARE(paths.size(), std::size_t(1));
        const MovementPath &path = paths.front();
        // Home to the target either way; a returning dot runs back along it.
        QCOMPARE(path.from_cell, QPointF(0, 0));
        QCOMPARE(path.to_cell, QPointF(10, -4));
        QCOMPARE(path.t, t);
        QCOMPARE(path.colour, colour);
        // Has to come before the marker is read. QVERIFY leaves the test on failure, so the lines
        // below never look into a missing marker.
        QVERIFY(path.marker);
        QCOMPARE(path.marker->kind, KIND_ARMY);
        QCOMPARE(path.marker->mission, mission.isEmpty() ? QStringLiteral("attack") : mission);
        QCOMPARE(path.marker->state, state.isEmpty() ? QStringLiteral("marching") : state);
    }

    void every_kind_in_drawing_order() {
        Movements f;
        // The stored map position runs 500 above the cell: 503 - 500 = 3 and 498 - 500 = -2. A
        // home away from (0, 0) shows which paths really start or end there.
        f.village().mapX = 503; // home is (3, -2)
        f.village().mapY = 498;
        f.add_army("attack", QPointF(10, 0));
        // A finished army leaves no path.
        f.add_army("attack", QPointF(11, 0), "done");
        ArmyMovement &from_camp = f.add_army("camp_attack", QPointF(20, 5));
        from_camp.origin_camp_id = QStringLiteral("camp_9");
        ArmyMovement &from_gone_camp = f.add_army("attack", QPointF(21, 5));
        from_gone_camp.origin_camp_id = QStringLiteral("camp_gone");
        // The camp exists but has no cell, so the army is not drawn. That differs from a camp that
        // is gone, whose army is drawn from home.
        ArmyMovement &from_cellless_camp = f.add_army("attack", QPointF(22, 5));
        from_cellless_camp.origin_camp_id = QStringLiteral("camp_nowhere");
        for (const auto &[id, pos] : {std::pair{"camp_9", std::optional<QPointF>(QPointF(15, 5))},
                                      std::pair{"camp_nowhere", std::optional<QPointF>()}}) {
            // The camps may follow the armies because an origin id is looked up only when
            // movement_paths runs. "camp_gone" never gets a record.
            auto camp = std::make_shared<WorldCamp>();
            camp->id = QString::fromLatin1(id);
            camp->pos = pos;
            f.gm->state->world_camps.push_back(camp);
        }

        IncomingMovement attack;
        attack.movement_id = QStringLiteral("in_1");
        attack.attacker_name = QStringLiteral("آرش");
        attack.attacker_pos = QPointF(-20, 8);
        attack.departure_time = f.now - 5000;
        // 5000 ms of a 4000 ms trip have passed. The fraction would be 1.25 and is held at 1.0, so
        // the dot does not run on past the village.
        attack.arrival_time = f.now - 1000; // arrived: it waits on the home cell
        f.gm->state->incoming_attacks.push_back(attack);
        IncomingMovement support;
        support.movement_id = QStringLiteral("in_2");
        support.attacker_name = QStringLiteral("یار");
        support.departure_time = f.now;
        support.arrival_time = f.now + 1000;
        f.gm->state->incoming_supports.push_back(support); // no source cell: from (0, 0)

        f.add_shipment("outgoing", QPointF(6, 6), QPointF(3, -2));
        f.add_shipment("returning", QPointF(6, 6), QPointF(3, -2));
        f.add_shipment("incoming", QPointF(3, -2), QPointF(9, 9), true);
        f.add_shipment("outgoing", QPointF(3, -2), QPointF(9, 9), true);
        // No cells means no line to draw, so this trip yields nothing. The two foreign trips above
        // share their cells and yield a single path.
        f.add_shipment("outgoing", std::nullopt, std::nullopt); // the signed-out game's trips

        const std::vector<MovementPath> paths = movement_paths(*f.gm->state, f.now);
        QStringList kinds;
        for (const MovementPath &path : paths)
            kinds.append(path.marker ? path.marker->kind : QStringLiteral("-"));
        // Armies first, then attacks, supports and merchants, with "-" for a path that has no
        // marker. This also settles that there are eight paths and which of them have markers, so
        // the indexes and marker reads below hold.
        QCOMPARE(kinds, (QStringList{"army", "army", "army", "incoming", "incoming_support", "merchant",
                                     "merchant", "-"}));
        QCOMPARE(paths[0].from_cell, QPointF(3, -2));
        QCOMPARE(paths[1].from_cell, QPointF(15, 5)); // from its camp
        QCOMPARE(paths[2].from_cell, QPointF(3, -2)); // its camp is gone: from home
        QCOMPARE(paths[3].to_cell, QPointF(3, -2));
        QCOMPARE(paths[3].t, 1.0);
        QCOMPARE(paths[3].colour, MOVEMENT_COLOR_HOSTILE);
        QCOMPARE(paths[3].marker->attacker_name, QStringLiteral("آرش"));
        QCOMPARE(paths[4].from_cell, QPointF(0, 0));
        QCOMPARE(paths[4].colour, MOVEMENT_COLOR_RETURNING);
        QCOMPARE(paths[4].marker->source_name, QStringLiteral("یار")); // no source name: the attacker's
        QCOMPARE(paths[5].to_cell, QPointF(6, 6));
        QCOMPARE(paths[5].t, 0.75);
        QCOMPARE(paths[6].t, 0.25); // returning runs back
        QCOMPARE(paths[6].marker->phase, QStringLiteral("returning"));
        // Another village's merchant comes here, shown but not offered.
        QCOMPARE(paths[7].from_cell, QPointF(9, 9));
        QCOMPARE(paths[7].to_cell, QPointF(3, -2));
        QCOMPARE(paths[7].colour, MOVEMENT_COLOR_MERCHANT);
    }

    void the_relation_of_each_site() {
        GameFixture f;
        f.gm->init_game();
        const GameState *state = &*f.gm->state;
        WorldVillage own;
        own.is_player = true;
        WorldVillage rebel;
        rebel.is_rebel = true;
        rebel.alliance_name = QStringLiteral("شورشیان");
        WorldVillage friendly;
        friendly.id = QStringLiteral("v2");
        friendly.alliance_id = QStringLiteral("al_1");
        friendly.alliance_name = QStringLiteral("یاران");
        // A copy, so only the alliance id differs from the friendly village and any difference in
        // colour comes from that id.
        WorldVillage stranger = friendly;
        stranger.alliance_id = QStringLiteral("al_2");
        QCOMPARE(MapRelations::_get_village_border_color(state, own), MapRelations::OWN_COLOUR);
        // The rebel flag decides, although this village also has an alliance name.
        QCOMPARE(MapRelations::_get_village_border_color(state, rebel), MapRelations::REBEL_COLOUR);
        // Without an alliance of its own the player has no allies.
        QCOMPARE(MapRelations::_get_village_border_color(state, friendly), MapRelations::OTHER_COLOUR);
        f.village().alliance_id = QStringLiteral("al_1");
        QCOMPARE(MapRelations::_get_village_border_color(state, friendly), MapRelations::ALLIED_COLOUR);
        QCOMPARE(MapRelations::_get_village_border_color(state, stranger), MapRelations::OTHER_COLOUR);
        // Without a state there is no player's alliance to compare with, so the village falls back
        // to the neutral colour.
        QCOMPARE(MapRelations::_get_village_border_color(nullptr, friendly), MapRelations::OTHER_COLOUR);
        // By name, when neither side has an id.
        f.village().alliance_id.clear();
        f.village().alliance_name = QStringLiteral("یاران");
        WorldVillage named;
        named.alliance_name = QStringLiteral("یاران");
        QVERIFY(MapRelations::_is_allied_village(state, named));
        // The text means "no alliance". Two villages that both carry it have equal names, yet they
        // must not count as allies.
        f.village().alliance_name = QStringLiteral("بدون اتحاد");
        named.alliance_name = QStringLiteral("بدون اتحاد");
        QVERIFY(!MapRelations::_is_allied_village(state, named));
    }

    void the_watchtower_tints_every_cell_in_range_but_home_data() {
        QTest::addColumn<double>("range");
        QTest::addColumn<int>("cells");
        // Counts the whole cells within a straight-line distance, edge included, less home itself.
        // Range 5 holds 81 cells, so 80. Range 5.5 adds the 16 at squared distances 26 and 29,
        // such as (5, 1) and (5, 2), which makes 96.
        QTest::newRow("level 1") << 5.0 << 80;
        QTest::newRow("level 2") << 5.5 << 96;
        QTest::newRow("level 1 with I2") << 7.0 << 148;
        // Range 0 reaches home alone, and home is left out, so the list is empty.
        QTest::newRow("no watchtower") << 0.0 << 0;
    }
    void the_watchtower_tints_every_cell_in_range_but_home() {
        QFETCH(double, range);
        const std::vector<QPoint> offsets = MapRelations::watchtower_offsets(range);
        // QTEST reads the expected value from the "cells" column itself, so no QFETCH is needed.
        // The types must match exactly, hence the cast to int.
        QTEST(int(offsets.size()), "cells");
        QVERIFY(std::find(offsets.begin(), offsets.end(), QPoint(0, 0)) == offsets.end());
    }
};

// Runs on a QCoreApplication, so no display is needed; the QColor values compared here work
// without a GUI application.
QTEST_GUILESS_MAIN(TestMovementPaths)
#include "test_movement_paths.moc"
