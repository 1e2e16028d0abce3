#include "map/LocalWorld.h"
#include "map/WorldTerrain.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/core/MissionShares.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double FRAME_SECONDS = 2.0;
constexpr double PLAYED_HOURS = 7.0;
// Orders stop two hours before the end, so every army is home by then.
constexpr double LAST_ORDER_HOURS = 5.0;

qint64 count_of(const TroopCounts &record, const QString &unit_id) {
    const auto it = record.find(unit_id);
    return it == record.end() ? 0 : it->second;
}

// One army the player sent, and what the books say became of it.
struct Sent {
    std::shared_ptr<ArmyMovement> army;
    TroopCounts troops;
    bool resolved = false;              // it reached a target that still stood
    std::optional<BattleReport> report; // the report its mission filed
};

} // namespace

// A whole signed-out game, played headless on the game clock: the world map
// makes the rebels, the game manager runs the village, and a scripted
// player builds, researches, trains, attacks, spies and camps. After every
// frame the books must balance.
class TestOfflineGame : public QObject {
    Q_OBJECT

    GameData m_data;
    WorldTerrain m_terrain;
    std::unique_ptr<LocalWorld> m_world;
    QTemporaryDir m_dir;
    std::unique_ptr<GameManager> m_gm;
    std::vector<Sent> m_sent;
    std::set<QString> m_consumed;
    std::size_t m_consumed_checked = 0;
    qint64 m_camps_founded = 0;
    bool m_recalled_camp = false;
    bool m_spied = false;
    bool m_traded = false;
    int m_attacks = 0;

    GameState &state() { return *m_gm->state; }
    VillageState &village() { return m_gm->state->village; }
    double hours() const { return m_played / 3600.0; }
    double m_played = 0.0;

    void start_game() {
        m_terrain.load_map_image();
        m_world = std::make_unique<LocalWorld>(m_data, m_terrain, 2024);
        m_world->generate_world();

        GameEnvironment env;
        env.monotonic_msec = [] { return qint64(5'000); };
        env.unix_msec = [] { return qint64(1'700'000'000'000); };
        env.local_date_time = [] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); };
        env.asset_exists = [](const QString &) { return true; };
        env.preferences_file_path = m_dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 77;
        m_gm = std::make_unique<GameManager>(m_data, env);
        m_gm->init_game();
        m_gm->sync_world_players(m_world->villages);
        // What the main screen wires: a consumed rebel is replaced on the map
        // and the new one is made known to the game.
        connect(m_gm.get(), &GameManager::rebel_consumed, this, [this](const QString &rebel_id) {
            m_consumed.insert(rebel_id);
            if (const auto fresh = m_world->replace_consumed_rebel(rebel_id))
                m_gm->register_world_rebel(*fresh);
        });
        // The test switch that lifts building prerequisites, so the script
        // reaches the military buildings within a few hours.
        m_gm->set_test_ignore_building_prerequisites(true);
        // A village some days into the game: fields at level 6, a warehouse,
        // and enough XP for a first research.
        for (auto it = village().buildings.begin(); it != village().buildings.end(); ++it) {
            const QString &id = it->first;
            if (id.startsWith(u"farm") || id.startsWith(u"lumber_mill") || id.startsWith(u"clay_pit") ||
                id.startsWith(u"iron_mine"))
                it.value().level = 6;
        }
        village().buildings[QStringLiteral("Warehouse")].level = 4;
        village().buildings[QStringLiteral("FoodWarehouse")].level = 4;
        village().xp_current = 5000;
        village().xp_total = 5000;
    }

    // One frame of the main screen's loop, signed out.
    void frame() {
        m_gm->advance_game_time(FRAME_SECONDS);
        const std::size_t before = state().battle_reports.size();
        std::vector<Sent *> marching;
        for (Sent &sent : m_sent) {
            if (sent.army->state == u"marching")
                marching.push_back(&sent);
        }
        m_gm->update_armies(FRAME_SECONDS);
        m_gm->update_resources();
        check_stock_within_caps();
        m_gm->process_research_queues();
        m_gm->process_training_queues();
        m_gm->process_build_queue();
        m_gm->process_weapon_upgrade_queue();
        m_gm->process_treatment_queue();
        m_gm->process_conversion_queue();
        m_gm->process_merchant_shipments();
        m_played += FRAME_SECONDS;

        // Reports are filed newest first, one per resolved mission, in the
        // order the armies were sent.
        std::vector<Sent *> resolved;
        for (Sent *sent : marching) {
            if (sent->army->state != u"marching" && sent->army->mission != u"camp")
                resolved.push_back(sent);
        }
        const std::size_t filed = state().battle_reports.size() - before;
        QVERIFY(filed <= resolved.size());
        if (filed == resolved.size()) {
            for (std::size_t i = 0; i < filed; ++i) {
                resolved[i]->resolved = true;
                resolved[i]->report = state().battle_reports[filed - 1 - i];
            }
        } else {
            // Only armies whose target had gone file nothing; the script
            // never sends two to one target in one frame.
            QCOMPARE(filed, std::size_t(0));
        }
        check_village_is_sound();
    }

    void check_stock_within_caps() {
        const ResourceAmounts &stock = village().resources;
        const auto within = [this](double amount, const char *resource) {
            return amount >= 0.0 &&
                   amount <= double(m_gm->resource_storage_cap_display(QString::fromLatin1(resource)));
        };
        QVERIFY(within(stock.wood, "wood"));
        QVERIFY(within(stock.clay, "clay"));
        QVERIFY(within(stock.iron, "iron"));
        QVERIFY(within(stock.food, "food"));
    }

    void check_village_is_sound() {
        for (const TroopCounts *record :
             {&village().troops, &village().wounded_units, &village().captive_units})
            for (const auto &[unit_id, count] : *record)
                QVERIFY2(count >= 0, qPrintable(unit_id));
        bool marching_commander = false;
        for (const auto &army : village().armies) {
            QVERIFY(army && army->state != u"done");
            QVERIFY(army->progress >= 0.0 && army->progress <= army->duration + FRAME_SECONDS);
            marching_commander = marching_commander || army->has_commander;
        }
        bool camped_commander = false;
        for (const auto &camp : state().world_camps)
            camped_commander = camped_commander || camp->has_commander;
        const QString &status = village().commander.status;
        QCOMPARE(status == u"deployed", marching_commander);
        QCOMPARE(status == u"camp", camped_commander);
        QVERIFY(m_gm->hospital_occupancy() <= std::max<qint64>(m_gm->hospital_capacity(), 0));
        if (m_consumed.size() != m_consumed_checked) {
            m_consumed_checked = m_consumed.size();
            check_world_is_known();
        }
    }

    void check_world_is_known() {
        // Every rebel of the map is known to the game, and no consumed one is.
        for (const auto &site : m_world->villages) {
            if (site->rebel())
                QVERIFY(state().ai_villages.contains(site->id) &&
                        state().player_directory.contains(site->id));
        }
        for (const QString &gone : m_consumed)
            QVERIFY(!state().ai_villages.contains(gone));
    }

    // The nearest rebels of the map, those no army of the script is on the way to.
    std::vector<std::shared_ptr<WorldVillage>> free_rebels() {
        std::vector<std::shared_ptr<WorldVillage>> rebels;
        for (const auto &site : m_world->villages) {
            if (!site->rebel())
                continue;
            const bool targeted = std::any_of(m_sent.begin(), m_sent.end(), [&](const Sent &sent) {
                return sent.army->target_id == site->id && sent.army->state == u"marching";
            });
            if (!targeted)
                rebels.push_back(site);
        }
        std::sort(rebels.begin(), rebels.end(), [](const auto &a, const auto &b) {
            return QPointF(a->pos).manhattanLength() < QPointF(b->pos).manhattanLength();
        });
        return rebels;
    }

    bool send(const ArmyTarget &target, const TroopCounts &troops, const QString &mission,
              bool with_commander = false) {
        if (!m_gm->send_army(target, troops, mission, with_commander))
            return false;
        m_sent.push_back({village().armies.back(), troops, false, std::nullopt});
        return true;
    }

    // Joins the first open alliance once there is an embassy, then sends a
    // merchant to an ally once there is a market.
    void trade() {
        if (village().alliance_id.isEmpty() && m_gm->embassy_level() >= 1) {
            for (auto it = state().alliances.begin(); it != state().alliances.end(); ++it) {
                if (it->second->join_policy == u"open" && m_gm->request_or_join_alliance(it->first).ok)
                    break;
            }
        }
        if (m_traded || village().alliance_id.isEmpty() ||
            m_gm->building_level(QStringLiteral("Marketplace")) < 1)
            return;
        const std::vector<MerchantTarget> targets = m_gm->get_allied_merchant_targets();
        if (targets.empty())
            return;
        const auto nearest =
            std::min_element(targets.begin(), targets.end(), [](const auto &a, const auto &b) {
                return a.pos.manhattanLength() < b.pos.manhattanLength();
            });
        const ActionResult sent = m_gm->send_merchant_resources(nearest->id, {100, 100, 100, 100});
        m_traded = sent.ok;
    }

    // The free rebel of the lowest level, the nearest of those.
    std::shared_ptr<WorldVillage> weakest(const std::vector<std::shared_ptr<WorldVillage>> &rebels) {
        const auto it = std::min_element(rebels.begin(), rebels.end(), [](const auto &a, const auto &b) {
            return a->rebel_level.value_or(1) < b->rebel_level.value_or(1);
        });
        return it == rebels.end() ? nullptr : *it;
    }

    // What the player does this frame.
    void play() {
        build_next();
        if (hours() > LAST_ORDER_HOURS)
            return;
        const auto at_home = [this](const char *unit) {
            return count_of(village().troops, QString::fromLatin1(unit));
        };
        if (!village().research_queue && village().completed_researches.isEmpty())
            m_gm->start_research(QStringLiteral("P3"));
        // Training every few minutes leaves the builders something to pay with.
        const bool training_turn = int(m_played / FRAME_SECONDS) % 120 == 0;
        if (training_turn && m_gm->building_level(QStringLiteral("barracks")) >= 1 &&
            at_home("takabara") < 40)
            m_gm->start_unit_training(QStringLiteral("barracks"), QStringLiteral("takabara"), 5);
        if (training_turn && m_gm->building_level(QStringLiteral("stable")) >= 1 && at_home("light_cav") < 40)
            m_gm->start_unit_training(QStringLiteral("stable"), QStringLiteral("light_cav"), 10);
        if (training_turn && m_gm->building_level(QStringLiteral("CourtOfShadows")) >= 1 &&
            at_home("shadow_walker") < 6)
            m_gm->start_unit_training(QStringLiteral("CourtOfShadows"), QStringLiteral("shadow_walker"), 2);
        if (!m_gm->can_dispatch_army())
            return;

        if (!m_spied && at_home("shadow_walker") >= 3) {
            const auto rebels = free_rebels();
            m_spied = !rebels.empty() && send(ArmyTarget::of_site(*rebels.front()),
                                              {{QStringLiteral("shadow_walker"), 3}}, QStringLiteral("spy"));
        }
        // First the nearest rebel with the foot soldiers and the commander;
        // then, once an hour, the weakest with the cavalry.
        if (m_attacks == 0 && at_home("takabara") >= 20) {
            const auto rebels = free_rebels();
            const TroopCounts army{{QStringLiteral("takabara"), 20},
                                   {QStringLiteral("spearman"), at_home("spearman")}};
            if (rebels.size() > 1 &&
                send(ArmyTarget::of_site(*rebels[1]), army, QStringLiteral("attack"), true))
                ++m_attacks;
        } else if (m_attacks > 0 && m_attacks < int(hours()) + 1 && at_home("light_cav") >= 30) {
            const auto target = weakest(free_rebels());
            if (target &&
                send(ArmyTarget::of_site(*target), {{QStringLiteral("light_cav"), at_home("light_cav")}},
                     QStringLiteral("attack")))
                ++m_attacks;
        }
        if (m_camps_founded == 0 && at_home("short_bow") >= 8 &&
            send(ArmyTarget::camp_tile(QPoint(3, -2)), {{QStringLiteral("short_bow"), 8}},
                 QStringLiteral("camp")))
            ++m_camps_founded;
        if (!m_recalled_camp && hours() > 3.0 && m_gm->get_camp(QStringLiteral("camp_1"))) {
            const ActionResult recalled = m_gm->recall_player_camp(QStringLiteral("camp_1"));
            QVERIFY2(recalled.ok, qPrintable(recalled.message));
            m_recalled_camp = true;
        }
        trade();
        if (!village().wounded_units.empty() && !village().treatment_queue)
            m_gm->start_treatment(village().wounded_units);
        if (!village().captive_units.empty() && !village().conversion_queue &&
            m_gm->building_level(QStringLiteral("Temple")) >= 1)
            m_gm->start_captive_conversion(village().captive_units);
    }

    bool affordable(const QString &building) {
        const ResourceAmounts cost = m_gm->build_cost(building, m_gm->building_level(building));
        const ResourceAmounts &stock = village().resources;
        return stock.wood >= cost.wood && stock.clay >= cost.clay && stock.iron >= cost.iron &&
               stock.food >= cost.food;
    }

    // The next building of the plan that the village can pay for; each is
    // built to level 1.
    void build_next() {
        static const char *const PLAN[] = {"CampGround",     "barracks",  "HouseOfKnowledge", "stable",
                                           "CourtOfShadows", "Embassy",   "Marketplace",      "Hospital",
                                           "Temple",         "WatchTower"};
        if (!m_gm->has_free_build_slot())
            return;
        for (const char *name : PLAN) {
            const QString building = QString::fromLatin1(name);
            const int level = m_gm->building_level(building);
            if (level >= 1 || !affordable(building))
                continue;
            const bool started =
                level == 0 ? m_gm->start_plot_build(QStringLiteral("plot_%1").arg(building), building)
                           : m_gm->upgrade_existing_building(building);
            if (started)
                return;
        }
    }

    // sent = returned + dead + wounded + captured + fled, unit by unit.
    void check_army_books(const Sent &sent) {
        if (!sent.resolved) {
            QCOMPARE(sent.army->troops, sent.troops);
            return;
        }
        QVERIFY(sent.report);
        const BattleReport &report = *sent.report;
        if (report.kind == u"spy") {
            const SpySideResult &spies = report.spy_result->attacker;
            for (const auto &[unit_id, count] : sent.troops)
                QCOMPARE(count_of(spies.survivors, unit_id) + count_of(spies.dead, unit_id) +
                             count_of(spies.wounded, unit_id),
                         count);
            QCOMPARE(sent.army->troops, spies.survivors);
            return;
        }
        qint64 rows_initial = 0;
        for (const ReportUnitRow &row : *report.attacker_units) {
            QCOMPARE(row.initial, count_of(sent.troops, row.unit_id));
            QCOMPARE(row.returned + row.dead + row.wounded + row.prisoners + row.fled, row.initial);
            QCOMPARE(count_of(sent.army->troops, row.unit_id), row.returned);
            QCOMPARE(count_of(sent.army->wounded_units, row.unit_id), row.wounded);
            rows_initial += row.initial;
        }
        QCOMPARE(rows_initial, MissionShares::head_count(sent.troops));
    }

  private slots:
    void a_seeded_offline_game_keeps_its_books() {
        start_game();
        QVERIFY(m_world->villages.size() > 300);
        const int frames = int(PLAYED_HOURS * 3600.0 / FRAME_SECONDS);
        for (int i = 0; i < frames && !QTest::currentTestFailed(); ++i) {
            play();
            frame();
        }
        QVERIFY(!QTest::currentTestFailed());

        // Everything the script asked for happened.
        QVERIFY(m_gm->building_level(QStringLiteral("CampGround")) >= 1);
        QVERIFY(m_gm->building_level(QStringLiteral("barracks")) >= 1);
        QVERIFY(village().completed_researches.contains(QStringLiteral("P3")));
        QVERIFY(m_spied);
        QVERIFY(m_attacks >= 2);
        QCOMPARE(m_camps_founded, qint64(1));
        QVERIFY(m_recalled_camp);
        QVERIFY(m_traded);
        QVERIFY(village().merchant_shipments.empty());
        QVERIFY(!m_consumed.empty());
        const auto won =
            std::count_if(state().battle_reports.begin(), state().battle_reports.end(),
                          [](const BattleReport &r) { return r.kind == u"battle" && r.victory; });
        const auto lost =
            std::count_if(state().battle_reports.begin(), state().battle_reports.end(),
                          [](const BattleReport &r) { return r.kind == u"battle" && !r.victory; });
        QVERIFY(won >= 1 && lost >= 1);
        check_world_is_known();

        // Every army is home and its books balance; every mission that met
        // its target filed exactly one report, each with its own id.
        QVERIFY(village().armies.empty());
        std::set<QString> ids;
        qint64 resolved = 0;
        for (const Sent &sent : m_sent) {
            QCOMPARE(sent.army->state, QStringLiteral("done"));
            check_army_books(sent);
            resolved += sent.resolved ? 1 : 0;
        }
        QCOMPARE(qint64(state().battle_reports.size()), resolved);
        for (const BattleReport &report : state().battle_reports) {
            QVERIFY(ids.insert(report.id).second);
            QVERIFY(report.unread);
        }

        // Nothing is left half-way.
        QVERIFY(state().world_camps.empty());
        QCOMPARE(state().next_camp_id, qint64(2));
        QVERIFY(village().commander.status == u"home" || village().commander.status == u"dead");
        QCOMPARE(m_gm->calc_player_power(), m_gm->troop_dictionary_power(village().troops, true));
    }
};

QTEST_GUILESS_MAIN(TestOfflineGame)
#include "test_offline_game.moc"
