/*
 * Checks how units, troop lists, the player's home army and rebel villages become power figures,
 * and how weapon levels change a unit's combat values. Most tests start a new game on a
 * GameFixture, write directly into the state and then ask the game manager for a figure. Slots
 * with rows take them from the function of the same name ending in _data. The largest test applies
 * one change per row, then compares the manager's answers with a PowerRatings object built on the
 * changed state and with a freshly summed food upkeep.
 */
#include "fixture_game.h"
#include "state/armies/ArmyTarget.h"

#include <QtTest>

#include <functional>
#include <utility>

// QtTest carries a data column's value in a QVariant, and this registration lets the function type
// be stored in one. The column and the QFETCH that reads it must name the same type, or the fetch
// fails.
Q_DECLARE_METATYPE(std::function<void(GameFixture &)>)

// Army power and weapon-raised unit figures. Reference figures: takabara
// (attack 10, the weakest unit) rates 9.58196 on the 100 scale and the new
// game's home troops (15 takabara, 10 spearmen, 8 short bows) 413.69.
class TestPowerRatings : public QObject {
    Q_OBJECT

    // The food upkeep summed afresh over every fed group, kind by kind.
    static double fresh_food_upkeep(GameFixture &f) {
        double upkeep = 0.0;
        f.gm->for_each_fed_troop_group([&](const TroopCounts &troops) {
            for (const auto &[unit_id, count] : troops) {
                // Kinds missing from the unit table and counts of zero or less add nothing. The
                // adding order need not match the manager's to the last bit, because QCOMPARE
                // allows two doubles a small relative difference.
                if (const UnitDefinition *unit = f.data.find_unit(unit_id); unit && count > 0)
                    upkeep += double(count) * unit->food_consume;
            }
        });
        return upkeep;
    }

  private slots:
    void weapon_levels_raise_six_figures_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("attack");
        QTest::addColumn<double>("def_inf");
        QTest::addColumn<double>("def_arch");
        QTest::addColumn<double>("def_cav");
        QTest::addColumn<double>("shock");
        QTest::addColumn<double>("loot");
        // Below 20 a level adds 1; from 20 on it adds 5 % of the base.
        QTest::newRow("takabara, none") << "takabara" << 0 << 10.0 << 10.0 << 38.0 << 5.0 << 0.0 << 30.0;
        // Both rules meet in this row: attack 10 + 3 = 13 and cavalry defence 5 + 3 = 8 grow by
        // whole points, while archer defence 38 x 1.15 = 43.7 and loot 30 x 1.15 = 34.5 grow by
        // percent. A figure of 0, such as shock, still gains 3.
        QTest::newRow("takabara, level 3") << "takabara" << 3 << 13.0 << 13.0 << 43.7 << 8.0 << 3.0 << 34.5;
        // Working back through the same rules, the bases are 40, 15, 30, 48, 0 and 50: attack
        // becomes 40 x 1.15 = 46 and infantry defence 15 + 3 = 18.
        QTest::newRow("composite bow, level 3")
            << "composite_bow" << 3 << 46.0 << 18.0 << 34.5 << 55.2 << 3.0 << 57.5;
        QTest::newRow("a negative level counts as none")
            << "takabara" << -2 << 10.0 << 10.0 << 38.0 << 5.0 << 0.0 << 30.0;
        // Without a table row the six bases count as 0, so level 2 leaves the flat bonus of 2 in
        // each figure.
        QTest::newRow("unknown unit, level 2")
            << "no_such_unit" << 2 << 2.0 << 2.0 << 2.0 << 2.0 << 2.0 << 2.0;
    }

    void weapon_levels_raise_six_figures() {
        QFETCH(QString, unit);
        QFETCH(int, level);
        QFETCH(double, attack);
        QFETCH(double, def_inf);
        QFETCH(double, def_arch);
        QFETCH(double, def_cav);
        QFETCH(double, shock);
        QFETCH(double, loot);
        GameFixture f;
        f.gm->init_game();
        // The level goes straight into the record, so no upgrade cost, queue or building rule
        // takes part. That is also how a negative level or an unknown unit can get in.
        f.village().unit_weapon_levels[unit] = level;
        const UnitEffectiveData data = f.gm->unit_effective_data(unit);
        QCOMPARE(data.attack, attack);
        QCOMPARE(data.def_inf, def_inf);
        QCOMPARE(data.def_arch, def_arch);
        QCOMPARE(data.def_cav, def_cav);
        QCOMPARE(data.shock, shock);
        QCOMPARE(data.loot, loot);
        // Speed, costs and fear are the table's.
        if (const UnitDefinition *row = f.data.find_unit(unit)) {
            QCOMPARE(data.base.speed, row->speed);
            QCOMPARE(data.base.fear, row->fear);
            QCOMPARE(data.base.cost, row->cost);
        }
    }

    void unit_weapon_level_is_zero_when_absent() {
        GameFixture f;
        // Asked before init_game(), when there is no state to look in: the answer has to be 0 and
        // not a failed access.
        QCOMPARE(f.gm->unit_weapon_level(QStringLiteral("takabara")), 0);
        f.gm->init_game();
        QCOMPARE(f.gm->unit_weapon_level(QStringLiteral("takabara")), 0);
        f.village().unit_weapon_levels[QStringLiteral("takabara")] = 4;
        QCOMPARE(f.gm->unit_weapon_level(QStringLiteral("takabara")), 4);
    }

    void player_unit_power_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("multiple_of_weakest");
        QTest::addColumn<double>("out_of_100");
        // The two figures differ by a fixed factor: the strongest unit is 10.436 times the
        // weakest, so the weakest stands at 100 / 10.436 = 9.582 on the 100 scale.
        QTest::newRow("weakest, no weapons") << "takabara" << 0 << 1.0 << 9.581960416396779;
        // Three levels lift the weakest unit by about 25 %, against 15 % for the strongest,
        // because its small figures gain whole points: 9.582 x 1.25316 = 12.008.
        QTest::newRow("weakest, level 3") << "takabara" << 3 << 1.2531598513011153 << 12.00772809058496;
        QTest::newRow("strongest, no weapons") << "cataphract" << 0 << 10.436277719210638 << 100.0;
        // Every figure of the strongest unit grows by 5 % a level.
        QTest::newRow("strongest, level 2 passes 100") << "cataphract" << 2 << 11.479905491131705 << 110.0;
        QTest::newRow("strongest, level 3") << "cataphract" << 3 << 12.001719377092236 << 115.0;
        QTest::newRow("a spy has no combat power") << "royal_eye" << 0 << 0.0 << 0.0;
        QTest::newRow("unknown unit") << "no_such_unit" << 0 << 0.0 << 0.0;
    }

    void player_unit_power() {
        QFETCH(QString, unit);
        QFETCH(int, level);
        QFETCH(double, multiple_of_weakest);
        QFETCH(double, out_of_100);
        GameFixture f;
        f.gm->init_game();
        f.village().unit_weapon_levels[unit] = level;
        QCOMPARE(f.gm->player_unit_power(unit), multiple_of_weakest);
        QCOMPARE(f.gm->player_unit_power_out_of_100(unit), out_of_100);
    }

    void without_weapons_the_rating_is_the_tables() {
        GameFixture f;
        f.gm->init_game();
        // A new game has no weapon levels, so the manager's path with weapons and the table's path
        // without them have to meet for each unit. A difference here means that level 0 changes a
        // figure.
        for (const auto &[unit, row] : f.data.UNITS())
            QCOMPARE(f.gm->player_unit_power_out_of_100(unit), f.data.unit_power_out_of_100(unit));
    }

    void troop_dictionary_power_data() {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::addColumn<bool>("upgrades");
        QTest::addColumn<qint64>("power");
        QTest::newRow("empty") << QStringList{} << QList<qint64>{} << false << qint64(0);
        // The five missing takabara must not be subtracted: 0 + 1 x 100 = 100, where a signed sum
        // would give about 52.
        QTest::newRow("a negative count counts as none")
            << QStringList{"takabara", "cataphract"} << QList<qint64>{-5, 1} << false << qint64(100);
        QTest::newRow("an unknown unit weighs nothing")
            << QStringList{"no_such_unit", "cataphract"} << QList<qint64>{40, 2} << false << qint64(200);
        // The exact sum is 28.75, which rounds to 29. Rounding each unit to 10 before multiplying
        // would give 30.
        QTest::newRow("rounded once, at the end: 3 x 9.58")
            << QStringList{"takabara"} << QList<qint64>{3} << false << qint64(29);
        // The 15 takabara give 143.73 and the spearmen and bows 269.96, together 413.69, rounded
        // to 414.
        QTest::newRow("the new game's troops") << QStringList{"takabara", "spearman", "short_bow"}
                                               << QList<qint64>{15, 10, 8} << false << qint64(414);
        // Takabara at weapon level 3 in the fixture below: 15 x 12.008 + ...
        QTest::newRow("the new game's troops with weapons")
            << QStringList{"takabara", "spearman", "short_bow"} << QList<qint64>{15, 10, 8} << true
            << qint64(450);
        QTest::newRow("weapons asked for but the table's figures without")
            << QStringList{"takabara", "spearman", "short_bow"} << QList<qint64>{15, 10, 8} << false
            << qint64(414);
    }

    void troop_dictionary_power() {
        QFETCH(QStringList, units);
        QFETCH(QList<qint64>, counts);
        QFETCH(bool, upgrades);
        QFETCH(qint64, power);
        GameFixture f;
        f.gm->init_game();
        // The level is set for all rows, including those with upgrades off. That shows that the
        // flag, and not the absence of levels, selects the plain table figures.
        f.village().unit_weapon_levels[QStringLiteral("takabara")] = 3;
        TroopCounts troops;
        // The two lists are read in step, so a row needs at least as many counts as units, and a
        // unit named twice would keep its last count.
        for (qsizetype i = 0; i < units.size(); ++i)
            troops[units.at(i)] = counts.at(i);
        QCOMPARE(f.gm->troop_dictionary_power(troops, upgrades), power);
    }

    void player_power_counts_home_troops_with_weapons() {
        GameFixture f;
        QCOMPARE(f.gm->calc_player_power(), qint64(0)); // no game yet
        f.gm->init_game();
        // The same 414 and 450 as for the hand-made troop list: the player's power is the home
        // troops rated with upgrades on.
        QCOMPARE(f.gm->calc_player_power(), qint64(414));
        f.village().unit_weapon_levels[QStringLiteral("takabara")] = 3;
        QCOMPARE(f.gm->calc_player_power(), qint64(450));
        // Allied, wounded and captive troops are not the player's army.
        f.village().allied_troops[QStringLiteral("cataphract")] = 10;
        f.village().wounded_units[QStringLiteral("cataphract")] = 10;
        f.village().captive_units[QStringLiteral("cataphract")] = 10;
        QCOMPARE(f.gm->calc_player_power(), qint64(450));
        // The other three maps are still filled here, so the 0 shows again that they are left out.
        f.village().troops.clear();
        QCOMPARE(f.gm->calc_player_power(), qint64(0));
    }

    // The game manager rates through its per-kind table; after each kind of
    // change its figure must be that of ratings built afresh over the same
    // state. The power is read before the change, so a table left at the old
    // weapon levels would show.
    void cached_power_matches_a_fresh_rating_data() {
        using Change = std::function<void(GameFixture &)>;
        QTest::addColumn<Change>("change");
        // The order fits within the new game's 15 takabara and 10 spearmen. The result is handed
        // back so that a row can verify the dispatch before it goes on.
        const auto send = [](GameFixture &f) {
            return f.gm->send_army(
                {QStringLiteral("rebel_1"), QStringLiteral("شورشی"), QPointF(4, 3)},
                TroopCounts{{QStringLiteral("takabara"), 10}, {QStringLiteral("spearman"), 5}},
                QStringLiteral("attack"));
        };
        // Ordering and waiting are not enough: the finished units are handed over when the
        // training queues are processed, so that call comes last.
        QTest::newRow("train") << Change([](GameFixture &f) {
            f.gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 4);
            f.gm->advance_game_time(100'000);
            f.gm->process_training_queues();
        });
        QTest::newRow("dispatch") << Change([send](GameFixture &f) { QVERIFY(send(f)); });
        QTest::newRow("battle, losses and return") << Change([send](GameFixture &f) {
            QVERIFY(send(f));
            // The clock and the armies get the same step, fifty times. Repeated updates give the
            // march, the battle and the way home their own turns, where one large step would allow
            // only a single update.
            for (int i = 0; i < 50; ++i) {
                f.gm->advance_game_time(1'000);
                f.gm->update_armies(1'000);
            }
        });
        QTest::newRow("weapon upgrade") << Change([](GameFixture &f) {
            // The upgrade is paid and queued first, the clock then runs past its end, and
            // processing the queue raises the level. In any other order the level would still be 2
            // when it is checked.
            QVERIFY(f.gm->upgrade_unit_weapon(QStringLiteral("takabara")).ok);
            f.gm->advance_game_time(1e7);
            QVERIFY(f.gm->process_weapon_upgrade_queue());
            QCOMPARE(f.gm->unit_weapon_level(QStringLiteral("takabara")), 3); // from the fixture's 2;
        });
        // No manager method runs in this row, so nothing announces the change: the next rating has
        // to find the new level in the state itself.
        QTest::newRow("weapon level set by hand")
            << Change([](GameFixture &f) { f.village().unit_weapon_levels[QStringLiteral("spearman")] = 4; });
        // An absent entry counts as level 0, so the takabara fall back from the fixture's level 2
        // to the table's figures.
        QTest::newRow("weapon level taken away") << Change(
            [](GameFixture &f) { f.village().unit_weapon_levels.erase(QStringLiteral("takabara")); });
        QTest::newRow("research") << Change(
            [](GameFixture &f) { f.village().completed_researches.append(QStringLiteral("M10")); });
        // Troop counts and weapon levels arrive in one call. A manager that refreshed one of them
        // and not the other would give a mixed figure.
        QTest::newRow("server village") << Change([](GameFixture &f) {
            nlohmann::ordered_json village;
            village["troops"] = {{"takabara", 40}, {"cataphract", 3}};
            village["progression"]["unit_weapon_levels"] = {{"cataphract", 2}, {"takabara", 1}};
            f.gm->apply_online_village(nlohmann::ordered_json::object(), village);
        });
        QTest::newRow("new game") << Change([](GameFixture &f) { f.gm->init_game(); });
        // Troops on the march and in a camp matter to the upkeep comparison more than to the
        // power, which counts home troops. The second army is already done, so it also tests that
        // both sums treat finished armies alike.
        QTest::newRow("server village with armies and camps") << Change([](GameFixture &f) {
            nlohmann::ordered_json village;
            village["armies"] = {{{"state", "marching"}, {"troops", {{"spearman", 30}}}, {"duration", 100}},
                                 {{"state", "done"}, {"troops", {{"cataphract", 9}}}}};
            village["world_camps"] = {
                {{"id", "camp_7"}, {"founder_id", "player"}, {"troops", {{"spearman", 8}}}}};
            f.gm->apply_online_village(nlohmann::ordered_json::object(), village);
        });
        // This goes through the live update and not the full village load, so that path has to
        // leave the ratings current too.
        QTest::newRow("live merge") << Change([](GameFixture &f) {
            nlohmann::ordered_json live;
            live["troops"] = {{"takabara", 2}, {"short_bow", 70}};
            f.gm->apply_online_live(live);
        });
        // A camp order has no target id, only a position. The fifty steps carry the five spearmen
        // there, so their upkeep moves from an army to a camp.
        QTest::newRow("camp founded") << Change([](GameFixture &f) {
            QVERIFY(f.gm->send_army({QString(), QStringLiteral("کمپ"), QPointF(4, 3)},
                                    TroopCounts{{QStringLiteral("spearman"), 5}}, QStringLiteral("camp")));
            for (int i = 0; i < 50; ++i) {
                f.gm->advance_game_time(1'000);
                f.gm->update_armies(1'000);
            }
        });
        // Writes straight into the records, past every game rule.
        QTest::newRow("home troops by hand")
            << Change([](GameFixture &f) { f.village().troops[QStringLiteral("cataphract")] = 7; });
        // Past 2^53 a double no longer holds every whole upkeep.
        QTest::newRow("counts too large for exact sums") << Change([send](GameFixture &f) {
            QVERIFY(send(f));
            // Near 2^60 neighbouring doubles lie 256 apart, so the + 1 vanishes on conversion;
            // near 2^55 they lie 8 apart and the + 3 is lost too. The shift must start from a
            // qint64, as an int cannot be shifted that far.
            f.village().troops[QStringLiteral("takabara")] = (qint64(1) << 60) + 1;
            std::as_const(f.village().armies).front()->troops[QStringLiteral("spearman")] =
                (qint64(1) << 55) + 3;
        });
        QTest::newRow("an army's troops by hand") << Change([send](GameFixture &f) {
            QVERIFY(send(f));
            // Reading the power once more lets the manager settle on the state with the army under
            // way, so the next write meets figures that are up to date and must go stale.
            f.gm->calc_player_power();
            // The const view selects the list's const front(), and the army is then changed
            // through its pointer. The list sees no write access, so a manager that watches only
            // the list would miss this.
            std::as_const(f.village().armies).front()->troops[QStringLiteral("takabara")] = 99;
        });
        QTest::newRow("an army ended by hand") << Change([send](GameFixture &f) {
            QVERIFY(send(f));
            f.gm->calc_player_power();
            std::as_const(f.village().armies).front()->state = QStringLiteral("done");
        });
        QTest::newRow("an army taken away by hand") << Change([send](GameFixture &f) {
            QVERIFY(send(f));
            // The extra pointer keeps the army alive while the list lets go of it, so the change
            // shows as a missing entry and not as a destroyed army.
            const std::shared_ptr<ArmyMovement> kept = std::as_const(f.village().armies).front();
            f.gm->calc_player_power();
            f.village().armies.clear();
        });
        // Three writes one inside the other: a camp added to the list, a contingent added to that
        // camp, then the camp's own spearmen cut from 12 to 1. The power is read between them so
        // that each starts from settled figures.
        QTest::newRow("a camp and a contingent by hand") << Change([](GameFixture &f) {
            auto camp = std::make_shared<WorldCamp>();
            camp->founder_id = QStringLiteral("player");
            camp->troops = {{QStringLiteral("spearman"), 12}};
            f.gm->state->world_camps.push_back(camp);
            f.gm->calc_player_power();
            camp->allied_contingents.push_back({QStringLiteral("player"),
                                                QStringLiteral("من"),
                                                {{QStringLiteral("takabara"), 6}},
                                                true,
                                                false});
            f.gm->calc_player_power();
            camp->troops[QStringLiteral("spearman")] = 1;
        });
        // The copy keeps the takabara at weapon level 2 while its home troops shrink to three.
        // Anything the manager remembers about the old state must not outlive the assignment.
        QTest::newRow("state replaced") << Change([](GameFixture &f) {
            GameState other = *f.gm->state;
            other.village.troops = {{QStringLiteral("takabara"), 3}};
            f.gm->state = other;
        });
    }

    void cached_power_matches_a_fresh_rating() {
        QFETCH(std::function<void(GameFixture &)>, change);
        GameFixture f;
        f.gm->init_game();
        // Full stores, buildings at level 10 and prerequisites switched off clear the way for the
        // rows that train, upgrade or send troops, so that those orders are accepted.
        f.village().resources = {1e9, 1e9, 1e9, 1e9};
        for (auto it = f.village().buildings.begin(); it != f.village().buildings.end(); ++it)
            it.value().level = 10;
        f.village().unit_weapon_levels[QStringLiteral("takabara")] = 2;
        f.gm->set_test_ignore_building_prerequisites(true);
        const qint64 before = f.gm->calc_player_power();
        QCOMPARE(before, PowerRatings(f.data, &*f.gm->state).calc_player_power());
        QCOMPARE(f.gm->food_consumption_per_hour(), fresh_food_upkeep(f));
        change(f);
        // A failed QVERIFY inside a row's lambda leaves only that lambda. Without this stop the
        // comparisons below would run on a half-made change.
        if (QTest::currentTestFailed())
            return;
        // Built after the change, because a row may have replaced the state that the earlier
        // ratings looked at.
        const PowerRatings fresh(f.data, &*f.gm->state);
        QCOMPARE(f.gm->calc_player_power(), fresh.calc_player_power());
        QCOMPARE(f.gm->food_consumption_per_hour(), fresh_food_upkeep(f));
        // Checking each kind finds a stale table entry even for units the village does not own. A
        // thousand of each keeps rounding from hiding it: one takabara rounds to 10, a thousand
        // give 9582.
        for (const auto &[unit_id, unit] : f.data.UNITS())
            QCOMPARE(f.gm->troop_dictionary_power({{unit_id, 1000}}, true),
                     fresh.troop_dictionary_power({{unit_id, 1000}}, true));
    }

    void ai_power_counts_its_garrison_without_weapons() {
        GameFixture f;
        QCOMPARE(f.gm->calc_ai_power(QStringLiteral("rebel_1")), qint64(0)); // no game yet
        f.gm->init_game();
        QCOMPARE(f.gm->calc_ai_power(QStringLiteral("rebel_1")), qint64(0)); // no battle state
        // The player's weapons never strengthen a rebel.
        f.village().unit_weapon_levels[QStringLiteral("cataphract")] = 3;
        WorldVillage rebel;
        rebel.id = QStringLiteral("rebel_1");
        rebel.is_rebel = true;
        rebel.rebel_troops = TroopCounts{{QStringLiteral("cataphract"), 3}};
        // Registering the rebel creates the battle state that was missing above, filled with the
        // village's rebel troops.
        f.gm->register_world_rebel(rebel);
        QCOMPARE(f.gm->calc_ai_power(QStringLiteral("rebel_1")), qint64(300));
    }

    void ai_profile_power_follows_its_troops() {
        GameFixture f;
        f.gm->init_game();
        for (const char *id : {"rebel_1", "rebel_2"}) {
            WorldVillage rebel;
            rebel.id = QString::fromLatin1(id);
            rebel.is_rebel = true;
            rebel.rebel_troops = TroopCounts{{QStringLiteral("cataphract"), 1}};
            f.gm->register_world_rebel(rebel);
        }
        GameState &state = *f.gm->state;
        // Both directory entries still say 100, one cataphract each. Raising the troops directly
        // leaves them behind until a sync copies the new power over.
        state.ai_villages.at(QStringLiteral("rebel_1")).troops[QStringLiteral("cataphract")] = 4;
        state.ai_villages.at(QStringLiteral("rebel_2")).troops[QStringLiteral("cataphract")] = 6;
        f.gm->_sync_ai_profile_power(QStringLiteral("rebel_1"));
        QCOMPARE(state.player_directory.at(QStringLiteral("rebel_1"))->power, qint64(400));
        // The sync is for one village: the second keeps its old 100 although six cataphracts now
        // stand there, until the full refresh makes it 600.
        QCOMPARE(state.player_directory.at(QStringLiteral("rebel_2"))->power, qint64(100));

        f.gm->_refresh_all_ai_power_values();
        QCOMPARE(state.player_directory.at(QStringLiteral("rebel_2"))->power, qint64(600));

        // A directory entry without a battle state keeps its power.
        const qint64 before = state.player_directory.at(QStringLiteral("ai_0"))->power;
        f.gm->_sync_ai_profile_power(QStringLiteral("ai_0"));
        QCOMPARE(state.player_directory.at(QStringLiteral("ai_0"))->power, before);
        // A battle state without a directory entry is left alone.
        state.player_directory.erase(QStringLiteral("rebel_1"));
        f.gm->_sync_ai_profile_power(QStringLiteral("rebel_1"));
        QVERIFY(!state.player_directory.contains(QStringLiteral("rebel_1")));
    }
};

QTEST_GUILESS_MAIN(TestPowerRatings)
#include "test_power_ratings.moc"
