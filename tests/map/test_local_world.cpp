/*
 * Checks the offline world from its formulas up to its use by the game. The first tests call
 * RebelGenerator directly for levels, distances, power ranges and garrisons; the next ones
 * generate whole worlds through WorldFixture and inspect the village list, whose first entry is
 * the own village with the rebels after it. The later tests replace consumed rebels and pass the
 * result to GameManager. Worlds come from a fixed seed, so a failure repeats, and a terrain layout
 * has to be set before generate_world() runs.
 */
#include "fixture_world.h"

#include "state/GameManager.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A layout painted wholly in this colour leaves generate_world() no cell for a rebel.
constexpr QRgb WATER = qRgb(0, 162, 232);

// Adds up in double and leaves rounding to the caller, which rounds the total once. Rounding per
// unit type could miss a village's stored power by a few points.
double rebel_garrison_power(const GameData &data, const TroopCounts &troops) {
    double power = 0.0;
    for (const auto &[unit, count] : troops)
        power += double(count) * data.unit_power_out_of_100(unit);
    return power;
}

} // namespace

class TestLocalWorld : public QObject {
    Q_OBJECT

  private slots:
    // Limits apply after the jitter. At (0, 10) the level without jitter is 19, so +2 would make
    // 21 and is held at 20; at the corner -2 is held at 1.
    void rebel_levels_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<int>("jitter");
        QTest::addColumn<int>("level");
        // Near the centre the floor of 17 holds; d = 0.0707 gives 18 from the curve.
        QTest::newRow("(0, 10), -2") << QPoint(0, 10) << -2 << 17;
        QTest::newRow("(0, 10), 0") << QPoint(0, 10) << 0 << 19;
        QTest::newRow("(0, 10), +2 is held at 20") << QPoint(0, 10) << 2 << 20;
        QTest::newRow("the centre, -2") << QPoint(0, 0) << -2 << 18;
        // The core ends between these two rows. The distance to a corner is 141.42, so 16 / 141.42
        // = 0.113 lies below 0.12 and keeps the floor of 17, while 17 / 141.42 = 0.1202 lies just
        // above it and may drop to 16.
        QTest::newRow("(0, -16): inside the core") << QPoint(0, -16) << -2 << 17;
        QTest::newRow("(0, -17): just outside it") << QPoint(0, -17) << -2 << 16;
        QTest::newRow("(50, 0)") << QPoint(50, 0) << 0 << 14;
        // The distance is Euclidean: 30 and 40 give 50, as in the row before. In the same way -60
        // and -80 give 100 and match (-100, 0), where one step less of jitter gives one level
        // less.
        QTest::newRow("(30, -40), same distance") << QPoint(30, -40) << 0 << 14;
        QTest::newRow("(-100, 0), +2") << QPoint(-100, 0) << 2 << 10;
        QTest::newRow("(-60, -80), +1") << QPoint(-60, -80) << 1 << 9;
        // Beyond d = 0.88 the rim caps the level at 3.
        QTest::newRow("(90, 90), -1") << QPoint(90, 90) << -1 << 3;
        // The rim is a cap and not a fixed level, so a negative jitter still shows beneath it.
        QTest::newRow("(90, 90), -2") << QPoint(90, 90) << -2 << 2;
        // The distance is 125.16, a ratio of 0.885 and so only just past 0.88, yet the cap already
        // outweighs a jitter of +2.
        QTest::newRow("(88, 89), +2") << QPoint(88, 89) << 2 << 3;
        QTest::newRow("the corner, -2 is held at 1") << QPoint(100, 100) << -2 << 1;
        QTest::newRow("the corner, +2") << QPoint(100, 100) << 2 << 3;
    }

    void rebel_levels() {
        QFETCH(QPoint, cell);
        QFETCH(int, jitter);
        QFETCH(int, level);
        QCOMPARE(RebelGenerator::rebel_level_for(cell, jitter), level);
    }

    void distance_ratio_runs_from_centre_to_corner() {
        QCOMPARE(RebelGenerator::distance_ratio(QPoint(0, 0)), 0.0);
        QCOMPARE(RebelGenerator::distance_ratio(QPoint(100, 100)), 1.0);
        QCOMPARE(RebelGenerator::distance_ratio(QPoint(-100, -100)), 1.0);
        // 10 / 141.42 is 0.0707107, written here to seven places, hence the tolerance in place of
        // an exact comparison.
        QVERIFY(std::abs(RebelGenerator::distance_ratio(QPoint(0, 10)) - 0.0707107) < 1e-6);
    }

    void power_ranges_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        // The minimum is 25 × 1.45^(level - 1) and the maximum 1.32 times that. Level 10 gives 25
        // × 28.334 = 708.36 and 708.36 × 1.32 = 935.03.
        QTest::newRow("level 1") << 1 << 25.0 << 33.0;
        QTest::newRow("level 10") << 10 << 708.3567371029783 << 935.0308929759314;
        QTest::newRow("level 20") << 20 << 29102.617485952323 << 38415.45508145707;
    }

    void power_ranges() {
        QFETCH(int, level);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QCOMPARE(RebelGenerator::rebel_power_minimum(level), minimum);
        QCOMPARE(RebelGenerator::rebel_power_maximum(level), maximum);
    }

    void garrisons_are_made_of_soldiers_worth_the_target() {
        WorldFixture f;
        QRandomGenerator random(3);
        RebelGenerator rebels(f.data, f.terrain, random);
        // A target of 0 counts as 1, so even the weakest rebel has a soldier. A target of 25 must
        // end above 24 and at no more than 27, which is 25 × 1.08.
        for (double target : {0.0, 25.0, 708.36, 38000.0}) {
            const TroopCounts garrison = rebels._compose_rebel_troops(target);
            QVERIFY(!garrison.empty());
            double weakest_scale = 0.0;
            for (const auto &[unit, count] : garrison) {
                QVERIFY2(!f.data.find_unit(unit)->is_spy, qPrintable(unit));
                QVERIFY(count >= 1);
                // Units weigh at least 1 here, so a unit without power still uses up part of the
                // target. This is unit_power, not the out-of-100 scale that a village's stored
                // power is summed in.
                weakest_scale += double(count) * std::max(f.data.unit_power(unit), 1.0);
            }
            // The last batch may overshoot by what the 8 % slack allows.
            QVERIFY(weakest_scale <= std::max(target, 1.0) * 1.08 + 1e-9);
            // Small targets are met within the pass limit; the largest may
            // run out of passes first.
            if (target < 1000.0)
                QVERIFY(weakest_scale > std::max(target, 1.0) - 1.0);
        }
    }

    void a_generated_world() {
        WorldFixture f;
        QVERIFY(!f.terrain.map_image().isNull()); // the packaged layout, with its seas
        f.world->generate_world();
        const WorldVillageList &sites = f.world->villages;
        const int rebels = int(sites.size()) - 1;
        QVERIFY2(rebels >= 300 && rebels <= 400, qPrintable(QString::number(rebels)));
        // Ids start at 1, so after n rebels the next free number is n + 1. A replacement takes its
        // id from this counter.
        QCOMPARE(f.world->next_rebel_id, qint64(rebels + 1));

        const WorldVillage &own = *sites.front();
        QCOMPARE(own.id, QStringLiteral("player"));
        QCOMPARE(own.name, QStringLiteral("دهکده من"));
        QCOMPARE(own.pos, QPoint(0, 0));
        QVERIFY(own.is_player);
        QVERIFY(!own.is_rebel);
        QCOMPARE(own.power, qint64(0));
        QCOMPARE(own.town_hall_level, 1);
        QVERIFY(!own.alliance_name);

        // Starting with the own cell makes one check cover both rules: no rebel on the own village
        // and no two rebels on one cell.
        QSet<QPoint> cells{own.pos};
        for (int n = 1; n <= rebels; ++n) {
            const WorldVillage &rebel = *sites.at(std::size_t(n));
            // The position in the list and the number in the id agree right after generation.
            // Replacements break this, since they go to the end of the list with a later number.
            QCOMPARE(rebel.id, QStringLiteral("rebel_%1").arg(n));
            QVERIFY(rebel.rebel());
            QVERIFY(!rebel.is_player);
            QVERIFY(!cells.contains(rebel.pos));
            cells.insert(rebel.pos);
            QVERIFY(std::abs(rebel.pos.x()) <= 100 && std::abs(rebel.pos.y()) <= 100);
            QVERIFY(f.terrain.get_tile_type_cached(rebel.pos.x(), rebel.pos.y()) != TerrainType::water);

            const int level = *rebel.rebel_level;
            QVERIFY(level >= 1 && level <= 20);
            // Level bands depend on this ratio: the rim allows at most 3 and the core at least 17,
            // whatever jitter was drawn. Between them the level may differ by 2 from the one
            // without jitter.
            const double d = RebelGenerator::distance_ratio(rebel.pos);
            if (d > 0.88)
                QVERIFY(level <= 3);
            if (d < 0.12)
                QVERIFY(level >= 17);
            // Within the jitter of the curve.
            QVERIFY(std::abs(level - RebelGenerator::rebel_level_for(rebel.pos, 0)) <= 2);
            QCOMPARE(rebel.name, QStringLiteral("شورشی سطح %1").arg(level));
            QCOMPARE(rebel.town_hall_level, level);
            QCOMPARE(rebel.alliance_name, std::optional<QString>(QStringLiteral("شورشیان")));
            QVERIFY(rebel.rebel_troops && !rebel.rebel_troops->empty());
            QCOMPARE(rebel.power, std::llround(rebel_garrison_power(f.data, *rebel.rebel_troops)));
            QCOMPARE(rebel.xp_total, qint64(0));
        }
    }

    void a_seeded_world_is_the_same_every_time() {
        // Turns a world into text, one row per village with its cell, level, power and garrison,
        // so that one comparison covers them all. Garrison units are written in the order they are
        // iterated, so that order has to repeat too.
        auto layout_of = [](quint32 seed) {
            WorldFixture f(seed);
            f.world->generate_world();
            QStringList rows;
            for (const auto &site : f.world->villages) {
                QString garrison;
                if (site->rebel_troops) {
                    for (const auto &[unit, count] : *site->rebel_troops)
                        garrison += QStringLiteral("%1:%2,").arg(unit).arg(count);
                }
                rows.append(QStringLiteral("%1 %2,%3 L%4 P%5 %6")
                                .arg(site->id)
                                .arg(site->pos.x())
                                .arg(site->pos.y())
                                .arg(site->rebel_level.value_or(0))
                                .arg(site->power)
                                .arg(garrison));
            }
            return rows;
        };
        const QStringList first = layout_of(21);
        QCOMPARE(layout_of(21), first);
        // Without this check, a generator that ignored its seed would pass.
        QVERIFY(layout_of(22) != first);
    }

    // The cells come from the seed alone, whichever compiler built the game:
    // a seeded offline game must play the same everywhere.
    void a_seed_places_its_first_rebels_on_fixed_cells() {
        // Drawing more or fewer random numbers before the fourth rebel, or drawing them in another
        // order, can move these cells. The standard library's distributions may give other values
        // on another implementation, so they would not keep this promise.
        WorldFixture f(21);
        f.world->generate_world();
        QStringList cells;
        for (const auto &site : f.world->villages) {
            if (site->rebel() && cells.size() < 4)
                cells.append(QStringLiteral("%1 %2,%3").arg(site->id).arg(site->pos.x()).arg(site->pos.y()));
        }
        QCOMPARE(cells, (QStringList{QStringLiteral("rebel_1 97,26"), QStringLiteral("rebel_2 9,-24"),
                                     QStringLiteral("rebel_3 -16,54"), QStringLiteral("rebel_4 97,-93")}));
    }

    void a_world_without_land_has_the_own_village_alone() {
        WorldFixture f;
        f.paint_all(WATER);
        f.world->generate_world();
        QCOMPARE(f.world->villages.size(), std::size_t(1));
        // No number is used up when no rebel could be placed.
        QCOMPARE(f.world->next_rebel_id, qint64(1));
        // The replacement is skipped, the consumed one still removed.
        f.world->villages.push_back(std::make_shared<WorldVillage>());
        // The site is put in by hand, which makes two villages. The call finds it by its id,
        // removes it and has no land for another, so it returns null and one village is left.
        f.world->villages.back()->id = QStringLiteral("rebel_3");
        QVERIFY(!f.world->replace_consumed_rebel(QStringLiteral("rebel_3")));
        QCOMPARE(f.world->villages.size(), std::size_t(1));
    }

    void without_a_layout_rebels_stand_anywhere() {
        WorldFixture f(4, false);
        f.world->generate_world();
        // At least 300 rebels and the own village.
        QVERIFY(f.world->villages.size() >= 301);
    }

    void a_replacement_takes_the_next_number() {
        WorldFixture f;
        f.world->generate_world();
        // Set by hand to show that the new id comes from this counter and not from the consumed id
        // or the length of the list.
        f.world->next_rebel_id = 350;
        const std::size_t size = f.world->villages.size();
        const std::shared_ptr<WorldVillage> added =
            f.world->replace_consumed_rebel(QStringLiteral("rebel_5"));
        QVERIFY(added);
        QCOMPARE(added->id, QStringLiteral("rebel_350"));
        QCOMPARE(f.world->next_rebel_id, qint64(351));
        // One village leaves and one joins, so the length stays the same.
        QCOMPARE(f.world->villages.size(), size);
        QCOMPARE(f.world->villages.back().get(), added.get());
        for (const auto &site : f.world->villages) {
            QVERIFY(site->id != u"rebel_5");
            if (site != added)
                QVERIFY(site->pos != added->pos);
        }
        // The level is the new cell's, not the consumed rebel's.
        QVERIFY(std::abs(*added->rebel_level - RebelGenerator::rebel_level_for(added->pos, 0)) <= 2);

        // A new rebel comes even when no site had the id.
        const std::shared_ptr<WorldVillage> more =
            f.world->replace_consumed_rebel(QStringLiteral("rebel_9999"));
        // Nothing was removed this time, so the list grows by one, and the counter moves on from
        // 351.
        QCOMPARE(more->id, QStringLiteral("rebel_351"));
        QCOMPARE(f.world->villages.size(), size + 1);
        // The index follows the list.
        const WorldVillageList &chunk = f.world->village_grid().chunk(VillageIndex::chunk_key(more->pos));
        // A list changed without its index would leave the new rebel missing from lookups by
        // chunk.
        QVERIFY(std::find(chunk.begin(), chunk.end(), more) != chunk.end());
    }

    void the_game_learns_the_world_and_its_replacements() {
        WorldFixture f;
        f.world->generate_world();
        QTemporaryDir dir;
        GameEnvironment env;
        // A fixed clock and seed keep the game repeatable, and the preferences go to a temporary
        // directory. That directory is declared before the manager and so outlives it.
        env.monotonic_msec = [] { return qint64(5000); };
        env.random_seed = 1;
        env.preferences_file_path = dir.filePath(QStringLiteral("prefs.cfg"));
        GameManager gm(f.data, env);
        gm.init_game();
        gm.sync_world_players(f.world->villages);

        // A reference into the manager's state, so the checks further down see the later erasures
        // and additions.
        const GameState &state = *gm.state;
        const std::size_t rebels = f.world->villages.size() - 1;
        // The ranking takes the own village alone, while the directory holds the rebels as well.
        QCOMPARE(state.ranking_players.size(), std::size_t(1));
        QCOMPARE(state.ai_villages.size(), rebels);
        QCOMPARE(state.player_directory.size(), rebels + 1);
        const WorldVillage &third = *f.world->villages.at(3);
        QCOMPARE(state.player_directory.at(third.id)->power, third.power);

        // The map's answer to a consumed rebel: the battle has erased it.
        gm.state->ai_villages.erase(QStringLiteral("rebel_2"));
        gm.state->player_directory.erase(QStringLiteral("rebel_2"));
        const std::shared_ptr<WorldVillage> added =
            f.world->replace_consumed_rebel(QStringLiteral("rebel_2"));
        QVERIFY(added);
        // Has to follow the replacement, since it needs the new record. It fills both maps that
        // were erased from, which brings the count of rebel villages back to where it began.
        gm.register_world_rebel(*added);
        QVERIFY(state.ai_villages.contains(added->id));
        QCOMPARE(state.player_directory.at(added->id)->power, added->power);
        QCOMPARE(state.ai_villages.size(), rebels);
    }

    void the_alliance_of_a_player() {
        GameData data;
        GameState state;
        auto record = std::make_shared<AllianceRecord>();
        record->id = QStringLiteral("alliance_7");
        record->members.push_back({QStringLiteral("p_1"), {}, QStringLiteral("member"), 0, 0, 0, 0, 0});
        state.alliances.insert_or_assign(record->id, record);
        QCOMPARE(LocalWorld::_alliance_id_for_player(&state, QStringLiteral("p_1")),
                 QStringLiteral("alliance_7"));
        // A player in no alliance and a missing state both give an empty id, so a caller has one
        // case to test for.
        QCOMPARE(LocalWorld::_alliance_id_for_player(&state, QStringLiteral("p_2")), QString());
        QCOMPARE(LocalWorld::_alliance_id_for_player(nullptr, QStringLiteral("p_1")), QString());
    }
};

// No GUI application is needed: QImage, which the fixture paints with, works without one.
QTEST_GUILESS_MAIN(TestLocalWorld)
#include "test_local_world.moc"
