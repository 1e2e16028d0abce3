// The server's village over the local state: the watermark, the keys it
// writes, the time conversions and the resource catch-up.
#include "fixture_merge.h"

#include "state/codec/RecordLists.h"
#include "state/codec/ReportCodecs.h"

#include <QtTest>

#include <functional>

// Each case builds a payload, changes the keys it is about, applies it and reads the state.
// Payload offsets are in seconds and server_ms offsets in milliseconds. What an absent key means
// differs from key to key: some lists are emptied, while figures such as the position are kept, so
// many cases apply a bare payload at the end.
class TestVillageMerge : public QObject {
    Q_OBJECT

  private slots:
    void an_older_payload_changes_nothing_and_an_equal_one_applies() {
        MergeFixture f;
        Json first = f.payload();
        first["name"] = "دژ نخست";
        f.apply(first);
        QCOMPARE(f.gm->state->account.name, QStringLiteral("sara"));

        // One second older than the last one applied. It is dropped whole, the account that came
        // with it included, so neither the name nor the gold of 1 may show.
        Json older = f.payload(-1);
        older["name"] = "کهنه";
        older["gold"] = 1;
        f.gm->apply_online_village(f.account("someone_else"), older);
        QCOMPARE(f.gm->state->account.name, QStringLiteral("sara"));
        QCOMPARE(f.village().name, QStringLiteral("دژ نخست"));
        QCOMPARE(f.village().gold, qint64(500));

        // Only a strictly older time is refused. Two payloads can carry the same time, and the
        // later arrival then wins.
        Json equal = f.payload();
        equal["name"] = "هم‌زمان";
        f.apply(equal);
        QCOMPARE(f.village().name, QStringLiteral("هم‌زمان"));
        QCOMPARE(f.gm->last_synced_server_msec(), f.server_ms());
    }

    // Without a time there is nothing to compare, so the payload is applied. The watermark stays
    // at the 10 s mark; lowering it would let older payloads in again.
    void a_payload_without_server_time_applies_and_keeps_the_watermark() {
        MergeFixture f;
        f.apply(f.payload(10));
        f.apply(Json{{"name", "بی‌زمان"}});
        QCOMPARE(f.village().name, QStringLiteral("بی‌زمان"));
        QCOMPARE(f.gm->last_synced_server_msec(), f.server_ms(10'000));
    }

    // The mend: a new sign-in must not lose against the last account's newest time.
    void resetting_the_watermark_lets_a_new_session_apply_older_times() {
        MergeFixture f;
        // The first session leaves the watermark an hour ahead, so without the reset the next
        // payload, an hour older, would be dropped.
        f.apply(f.payload(3600));
        f.gm->reset_server_time_watermark();
        QCOMPARE(f.gm->last_synced_server_msec(), qint64(0));
        Json next = f.payload();
        next["name"] = "حساب تازه";
        f.gm->apply_online_village(f.account("new_user"), next);
        QCOMPARE(f.village().name, QStringLiteral("حساب تازه"));
        QCOMPARE(f.gm->state->account.name, QStringLiteral("new_user"));
        // A new game alone keeps it, as before.
        f.gm->init_game();
        QCOMPARE(f.gm->last_synced_server_msec(), f.server_ms());
    }

    void the_account_and_village_ids_become_texts() {
        MergeFixture f;
        Json village = f.payload();
        // The id is sent as a number and stored as text, so code that compares ids has one form to
        // deal with.
        village["id"] = 9001;
        f.apply(village);
        QCOMPARE(f.gm->state->account.online_id, std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(f.village().online_id, std::optional<QString>(QStringLiteral("9001")));
        // Absent ids read as "", an absent user name keeps the name.
        f.gm->apply_online_village(Json::object(), f.payload());
        // The optional holds an empty text and is not unset. Code asking whether an online id
        // exists must therefore look at the text as well.
        QCOMPARE(f.gm->state->account.online_id, std::optional<QString>(QString()));
        QCOMPARE(f.gm->state->account.name, QStringLiteral("sara"));
        QCOMPARE(f.village().online_id, std::optional<QString>(QString()));
    }

    // Each group of keys has its own way of merging. Resources and buildings are written over the
    // local ones key by key, and an unusable value leaves the old one. Troops are replaced as a
    // whole. Fractions in counts are cut off, not rounded: 7.9 becomes 7 and 77.8 becomes 77.
    void resources_buildings_troops_and_figures() {
        MergeFixture f;
        Json village = f.payload();
        village["resources"] = {{"wood", 12.5}, {"food", "many"}};
        village["buildings"] = {{"barracks", {{"level", 4}, {"target_level", 5}}}, {"Temple", 3}};
        village["troops"] = {{"takabara", 7.9}, {"spearman", -3}, {"short_bow", "x"}};
        village["xp_current"] = 2500;
        village["gold"] = 77.8;
        village["power"] = 321;
        village["production_per_hour"] = {{"wood", 360}};
        village["capacity"] = {{"wood", 5000}, {"clay", "full"}};
        f.apply(village);

        const VillageState &v = f.village();
        QCOMPARE(v.resources.wood, 12.5);
        QCOMPARE(v.resources.food, 800.0); // not a number: kept
        QCOMPARE(v.resources.clay, 1500.0);
        QCOMPARE(v.buildings.at(QStringLiteral("barracks")).level, 4);
        // Keys of a building that the state has no field for are kept in extra, so the target
        // level is not lost.
        QCOMPARE(v.buildings.at(QStringLiteral("barracks")).extra, Json({{"target_level", 5}}));
        QCOMPARE(v.buildings.at(QStringLiteral("Temple")).level, 0); // not a record: kept
        QCOMPARE(v.buildings.at(QStringLiteral("town_hall")).level, 1);
        // The payload names two buildings, yet all 37 stay; the list is merged and not replaced.
        QCOMPARE(v.buildings.size(), std::size_t(37));
        // The negative count stays as an entry of 0, while the text value gives no entry at all,
        // which leaves two.
        QCOMPARE(v.troops.size(), std::size_t(2));
        QCOMPARE(v.troops.at(QStringLiteral("takabara")), qint64(7));
        QCOMPARE(v.troops.at(QStringLiteral("spearman")), qint64(0));
        QCOMPARE(v.xp_current, qint64(2500));
        // Only xp_current was sent. The total is a figure of its own and is not worked out from
        // it.
        QCOMPARE(v.xp_total, qint64(1000));
        QCOMPARE(v.gold, qint64(77));
        QCOMPARE(v.server_power, std::optional<qint64>(321));
        QCOMPARE(v.server_production_per_hour->at(QStringLiteral("wood")), 360.0);
        // A capacity that is not a number is left out and not stored as 0, which would read as a
        // store that holds nothing.
        QCOMPARE(v.server_capacity->size(), std::size_t(1));
        QCOMPARE(f.gm->resource_storage_cap_display(QStringLiteral("wood")), qint64(5000));

        // Without troops the village has none.
        f.apply(f.payload());
        QVERIFY(f.village().troops.empty());
        // Unlike the troops, the power sent earlier survives a payload that does not mention it.
        QCOMPARE(f.village().server_power, std::optional<qint64>(321));
    }

    // One alliance record feeds three places: the session gets it as it came, the village its id
    // as text and its name, and the game's alliances a record under that id.
    void the_alliance_goes_to_the_session_and_the_alliances() {
        MergeFixture f;
        Json village = f.payload();
        village["alliance"] = {
            {"id", 7}, {"name", "سپاه مهر"}, {"viewer_role", "leader"}, {"members", Json::array()}};
        f.apply(village);
        QCOMPARE(f.session.alliance, village["alliance"]);
        QCOMPARE(f.village().alliance_id, QStringLiteral("7"));
        QCOMPARE(f.village().alliance_name, std::optional<QString>(QStringLiteral("سپاه مهر")));
        const auto stored = f.gm->state->alliances.at(QStringLiteral("7"));
        QCOMPARE(stored->name, QStringLiteral("سپاه مهر"));

        // A payload without an alliance means that the player has none. The session gets an empty
        // record, the id becomes empty and the name becomes the text for having no alliance.
        f.apply(f.payload());
        QCOMPARE(f.session.alliance, Json::object());
        QCOMPARE(f.village().alliance_id, QString());
        QCOMPARE(f.village().alliance_name, std::optional<QString>(QStringLiteral("بدون اتحاد")));
        QVERIFY(f.gm->state->alliances.contains(QStringLiteral("7"))); // the old record stays
    }

    // The switches have to be merged before any time in the same payload is converted. With the
    // old speed still on, the 60 s below would become 600 s.
    void test_settings_set_both_switches_and_absent_ones_clear_them() {
        MergeFixture f;
        Json village = f.payload();
        village["test_settings"] = {{"speed_10x", true}, {"ignore_building_prerequisites", true}};
        f.apply(village);
        QVERIFY(f.gm->is_test_speed_enabled());
        QVERIFY(f.gm->is_test_ignore_building_prerequisites_enabled());
        // Without test settings the speed is off, and this payload's own
        // build queue is converted at x1.
        Json plain = f.payload();
        plain["queues"]["build_queue"] = {{"building_id", "Mill"}, {"end_time", f.server_ms(60'000)}};
        f.apply(plain);
        QVERIFY(!f.gm->is_test_speed_enabled());
        QVERIFY(!f.gm->is_test_ignore_building_prerequisites_enabled());
        QCOMPARE(f.village().build_queue->end_time, f.now() + 60'000);
    }

    // Both the time left and the duration are stretched by the test speed: 60 s left of 90 become
    // 600 s of 900. An end that lies before the server time counts as now, so the job is due at
    // once and its end does not move into the past.
    void build_queue_on_the_game_clock_data() {
        QTest::addColumn<bool>("speed");
        QTest::addColumn<qint64>("left_ms");
        QTest::addColumn<qint64>("end_after_now");
        QTest::addColumn<qint64>("duration");
        QTest::newRow("60 s left at x10") << true << qint64(60'000) << qint64(600'000) << qint64(900'000);
        QTest::newRow("60 s left at x1") << false << qint64(60'000) << qint64(60'000) << qint64(90'000);
        QTest::newRow("ended before the server time")
            << false << qint64(-5'000) << qint64(0) << qint64(90'000);
    }
    void build_queue_on_the_game_clock() {
        QFETCH(bool, speed);
        QFETCH(qint64, left_ms);
        QFETCH(qint64, end_after_now);
        QFETCH(qint64, duration);
        MergeFixture f;
        Json village = f.payload();
        if (speed)
            village["test_settings"] = {{"speed_10x", true}};
        village["queues"]["build_queue"] = {{"building_id", "barracks"},
                                            {"end_time", f.server_ms(left_ms)},
                                            {"duration", 90'000},
                                            {"target_level", 3}};
        // An empty record and a null both give a slot that is there but holds no job, so the map
        // has two entries.
        village["queues"]["build_queues"] = {{"extra", Json::object()}, {"extra2", nullptr}};
        f.apply(village);
        const BuildQueueEntry &entry = *f.village().build_queue;
        QCOMPARE(entry.building_id, QStringLiteral("barracks"));
        QCOMPARE(entry.end_time, f.now() + end_after_now);
        QCOMPARE(entry.duration, duration);
        // The payload sends no start. It is counted back from the converted end by the stretched
        // duration, so end minus start equals the duration.
        QCOMPARE(entry.start_time, entry.end_time - duration);
        QCOMPARE(entry.extra, Json({{"target_level", 3}}));
        QCOMPARE(f.village().build_queues->size(), std::size_t(2));
        QVERIFY(!f.village().build_queues->at(QStringLiteral("extra")));

        f.apply(f.payload()); // no queues at all: every slot empties
        QVERIFY(!f.village().build_queue);
        QVERIFY(f.village().build_queues->empty());
    }

    // The job types use different units for their duration. Research and weapon upgrades send
    // seconds, treatment sends milliseconds, and all end times are in milliseconds. At x10 the 120
    // s of research become 1200 s, while the 40'000 ms of treatment become 400'000 ms.
    void research_weapon_and_treatment_jobs() {
        MergeFixture f;
        Json village = f.payload();
        village["test_settings"] = {{"speed_10x", true}};
        village["queues"] = {
            {"research_queue", {{"research_id", "E1"}, {"duration", 120}, {"end_time", f.server_ms(60'000)}}},
            {"research_queues",
             {{"secondary", {{"research_id", "M2"}, {"end_time", f.server_ms()}}}, {"x", {}}}},
            {"weapon_upgrade_queue",
             {{"unit_id", "spearman"}, {"duration", 30.5}, {"end_time", f.server_ms(1'000)}}},
            {"treatment_queue",
             {{"units", {{"takabara", 3}}}, {"duration", 40'000}, {"end_time", f.server_ms(4'000)}}}};
        village["wounded_units"] = {{"spearman", 4}};
        // The 5 among the completed researches is not a text and is left out; the two around it
        // keep their order.
        village["progression"] = {{"completed_researches", {"E2", 5, "M1"}},
                                  {"research_choices", {{"slot", "a"}}},
                                  {"unit_training_stars", {{"takabara", 2}}},
                                  {"unit_weapon_levels", {{"spearman", 1}}},
                                  {"xp_transactions", {{{"amount", 5}, {"source_type", "TRADE_COMPLETED"}}}}};
        // Placed in the state beforehand, because the payload has no key for either. The checks at
        // the end show that the merge neither clears nor replaces them.
        f.gm->state->village.conversion_queue = ConversionJob{};
        f.gm->state->village.captive_units[QStringLiteral("takabara")] = 2;
        f.apply(village);

        const VillageState &v = f.village();
        QCOMPARE(v.research_queue->end_time, f.now() + 600'000);
        QCOMPARE(v.research_queue->duration, 1200.0);
        // The duration is in seconds and the start in milliseconds, so 1200 s are taken off as
        // 1'200'000.
        QCOMPARE(v.research_queue->start_time, v.research_queue->end_time - 1'200'000);
        // The end equals the payload's server time, which converts to exactly the present moment.
        QCOMPARE(v.research_queues->at(QStringLiteral("secondary"))->end_time, f.now());
        QVERIFY(!v.research_queues->at(QStringLiteral("x")));
        QCOMPARE(v.weapon_upgrade_queue->end_time, f.now() + 10'000);
        QCOMPARE(v.weapon_upgrade_queue->duration, 305.0);
        QCOMPARE(v.treatment_queue->end_time, f.now() + 40'000);
        QCOMPARE(v.treatment_queue->duration, 400'000.0); // stays in ms
        QCOMPARE(v.treatment_queue->units.at(QStringLiteral("takabara")), qint64(3));
        QCOMPARE(v.wounded_units.at(QStringLiteral("spearman")), qint64(4));
        QCOMPARE(v.completed_researches, QStringList({QStringLiteral("E2"), QStringLiteral("M1")}));
        QCOMPARE(v.research_choices, Json({{"slot", "a"}}));
        QCOMPARE(v.unit_training_stars.at(QStringLiteral("takabara")), 2);
        QCOMPARE(v.unit_weapon_levels.at(QStringLiteral("spearman")), qint64(1));
        QCOMPARE(v.xp_transactions.size(), std::size_t(1));
        QCOMPARE(v.xp_transactions.front().source_type, QStringLiteral("TRADE_COMPLETED"));
        // The temple's job and captives are the client's own.
        QVERIFY(v.conversion_queue.has_value());
        QCOMPARE(v.captive_units.at(QStringLiteral("takabara")), qint64(2));
    }

    // Two local choices can outlast the server's commander. Equipment stays when the server sends
    // none, and the gender stays when the server does not say that a commander was selected.
    void the_commander_data() {
        QTest::addColumn<Json>("server");
        QTest::addColumn<bool>("keeps_equipped");
        QTest::addColumn<bool>("keeps_choice");
        QTest::newRow("empty equipped keeps the local items")
            << Json{{"level", 3}, {"equipped", Json::object()}, {"selected", true}, {"gender", "woman"}}
            << true << false;
        // The server does send equipment here, so it replaces the local set as a whole: the armor
        // goes although only a weapon was sent.
        QTest::newRow("unselected keeps the local choice")
            << Json{{"level", 3}, {"equipped", {{"weapon", "weapon_general"}}}, {"gender", "woman"}} << false
            << true;
    }
    void the_commander() {
        QFETCH(Json, server);
        QFETCH(bool, keeps_equipped);
        QFETCH(bool, keeps_choice);
        MergeFixture f;
        CommanderState &local = f.gm->state->village.commander;
        local.selected = true;
        local.gender = QStringLiteral("man");
        local.equipped[QStringLiteral("armor")] = QStringLiteral("armor_great_hero");
        Json village = f.payload();
        village["commander"] = server;
        f.apply(village);
        const CommanderState &merged = f.village().commander;
        QCOMPARE(merged.level, 3);
        QCOMPARE(merged.equipped.contains(QStringLiteral("armor")), keeps_equipped);
        QCOMPARE(merged.gender, keeps_choice ? QStringLiteral("man") : QStringLiteral("woman"));
        // Stays true in both rows, since a payload without the key must not undo a selection
        // already made here.
        QVERIFY(merged.selected);
        QCOMPARE(merged.market_listings.size(), std::size_t(3)); // a local key the server does not send
    }

    // The revival time is sent in seconds, unlike the end times of the queues. It lies 100 s
    // ahead, which at x10 is 1000 s, or 1'000'000 ms, on the game clock.
    void a_dead_commander_revives_on_the_game_clock() {
        MergeFixture f;
        Json village = f.payload();
        village["test_settings"] = {{"speed_10x", true}};
        village["commander"] = {{"status", "dead"}, {"health", 0}, {"revive_at", f.server_seconds + 100}};
        f.apply(village);
        QCOMPARE(f.village().commander.status, QStringLiteral("dead"));
        QCOMPARE(f.village().commander.revive_at, f.now() + 1'000'000);
    }

    // Durations are in seconds and arrivals in milliseconds. A departure is not sent but counted
    // back: the army arrives in 30 s after a march of 100 s, so it left 70 s ago.
    void armies_and_merchants_on_the_game_clock() {
        MergeFixture f;
        Json village = f.payload();
        village["armies"] = {{{"id", 31},
                              {"origin_camp_id", "camp_2"},
                              {"mission", "attack"},
                              {"duration", 100},
                              {"arrival_time", f.server_ms(30'000)},
                              {"target_pos", {{"x", 4}, {"y", -7}}},
                              {"troops", {{"takabara", 9}}}},
                             "not a row"};
        village["merchant_shipments"] = {{{"id", "m1"},
                                          {"phase", "incoming"},
                                          {"source_id", 12},
                                          {"cargo", {{"wood", 50}}},
                                          {"duration", 40},
                                          {"arrival_time", f.server_ms(10'000)},
                                          {"source_pos", {{"x", 1.5}, {"y", 2}}},
                                          {"escort", true}}};
        village["world_camps"] = {
            {{"id", "camp_9"}, {"pos", {{"x", -3}, {"y", 8}}}, {"founder_id", "player"}}};
        f.apply(village);

        QCOMPARE(f.village().armies.size(), std::size_t(1));
        const ArmyMovement &army = *f.village().armies.front();
        // Progress is in percent: 70 s of the 100 s march are over.
        QCOMPARE(army.progress, 70.0);
        QCOMPARE(army.arrival_time, f.now() + 30'000);
        QCOMPARE(army.departure_time, army.arrival_time - 100'000);
        QCOMPARE(army.target_pos, QPointF(4, -7));
        QCOMPARE(army.id, std::optional<QString>(QStringLiteral("31")));
        QCOMPARE(army.origin_camp_id, std::optional<QString>(QStringLiteral("camp_2")));

        const MerchantShipment &shipment = f.village().merchant_shipments.front();
        QCOMPARE(shipment.arrival_time, std::optional<qint64>(f.now() + 10'000));
        QCOMPARE(shipment.departure_time, std::optional<qint64>(f.now() + 10'000 - 40'000));
        QCOMPARE(shipment.source_id, std::optional<QString>(QStringLiteral("12")));
        QCOMPARE(shipment.source_pos, std::optional<QPointF>(QPointF(1.5, 2)));
        // A position that was not sent stays unset. Filling in (0, 0) would point at a real place
        // on the map.
        QVERIFY(!shipment.target_pos);
        QCOMPARE(shipment.extra, Json({{"escort", true}}));

        QCOMPARE(f.gm->state->world_camps.size(), std::size_t(1));
        QCOMPARE(f.gm->state->world_camps.front()->pos, std::optional<QPointF>(QPointF(-3, 8)));

        // These lists mirror the server's. A payload without them means that there are none, so
        // old marches and shipments do not linger.
        f.apply(f.payload()); // none of the three: all emptied
        QVERIFY(f.village().armies.empty());
        QVERIFY(f.village().merchant_shipments.empty());
        QVERIFY(f.gm->state->world_camps.empty());
    }

    // The speed moves the clock times but not the share of the way covered. The remaining 30 s
    // become 300 s and the march of 100 s becomes 1000 s, so progress must come from the
    // unstretched figures or from two that are stretched alike.
    void test_speed_stretches_the_marches() {
        MergeFixture f;
        Json village = f.payload();
        village["test_settings"] = {{"speed_10x", true}};
        village["armies"] = {{{"duration", 100}, {"arrival_time", f.server_ms(30'000)}}};
        f.apply(village);
        const ArmyMovement &army = *f.village().armies.front();
        QCOMPARE(army.progress, 70.0); // game seconds, not stretched
        QCOMPARE(army.arrival_time, f.now() + 300'000);
        QCOMPARE(army.departure_time, army.arrival_time - 1'000'000);
    }

    // The mission decides the list: support goes to the supports, while an attack or an absent
    // mission goes to the attacks, so an unclear army still shows up as a threat.
    void incoming_armies_split_into_attacks_and_supports() {
        MergeFixture f;
        Json village = f.payload();
        village["incoming_armies"] = {{{"movement_id", "mv1"},
                                       {"origin_id", 88},
                                       {"attacker_name", "خشایار"},
                                       {"mission", "attack"},
                                       {"duration", 60},
                                       {"arrival_time", f.server_ms(20'000)},
                                       {"attacker_pos", {{"x", 5}}},
                                       {"target_pos", {{"x", 0}, {"y", 0}}},
                                       {"troops", {{"takabara", 3}}},
                                       {"banner", "red"}},
                                      {{"id", "mv2"}, {"mission", "support"}, {"source_name", "متحد"}},
                                      {{"id", "mv3"}}};
        f.apply(village);
        const auto &attacks = f.gm->state->incoming_attacks;
        QCOMPARE(attacks.size(), std::size_t(2)); // a missing mission is hostile
        QCOMPARE(attacks[0].attacker_id, QStringLiteral("88"));
        // Only x was sent; the missing y reads as 0.
        QCOMPARE(attacks[0].attacker_pos, QPointF(5, 0));
        QCOMPARE(attacks[0].arrival_time, f.now() + 20'000);
        QCOMPARE(attacks[0].departure_time, f.now() + 20'000 - 60'000);
        QCOMPARE(attacks[0].troops->at(QStringLiteral("takabara")), qint64(3));
        // origin_id has already served as the attacker's id, yet it is also kept here under its
        // own name beside the unknown key.
        QCOMPARE(attacks[0].extra, Json({{"origin_id", 88}, {"banner", "red"}}));
        // The third row has no origin, which leaves an empty id; the row itself is kept.
        QCOMPARE(attacks[1].attacker_id, QString());
        QCOMPARE(f.gm->state->incoming_supports.size(), std::size_t(1));
        QCOMPARE(f.gm->state->incoming_supports[0].source_name,
                 std::optional<QString>(QStringLiteral("متحد")));
        f.apply(f.payload()); // no rows: both lists empty
        QVERIFY(f.gm->state->incoming_attacks.empty());
        QVERIFY(f.gm->state->incoming_supports.empty());
    }

    void a_computer_players_attacks_on_the_way_count_in_its_power() {
        MergeFixture f;
        WorldVillage rebel;
        rebel.id = QStringLiteral("rebel_1");
        rebel.is_rebel = true;
        rebel.rebel_troops = TroopCounts{{QStringLiteral("cataphract"), 1}};
        f.gm->register_world_rebel(rebel);
        // Measured before the payload, so the check below looks only at what the marching troops
        // add and not at how the village's own power is made up.
        const qint64 at_home = f.gm->calc_ai_power(QStringLiteral("rebel_1"));
        Json village = f.payload();
        village["incoming_armies"] = {
            {{"origin_id", "rebel_1"}, {"troops", {{"cataphract", 2}}}},
            {{"origin_id", "rebel_1"}, {"troops", {{"cataphract", 5}}}, {"done", true}}};
        f.apply(village);
        // The two cataphracts on the way add 100 each. The five in the second row are marked as
        // done and are not counted; otherwise they would add 500 more.
        QCOMPARE(f.gm->calc_ai_power(QStringLiteral("rebel_1")), at_home + 200);
    }

    // Allied troops held locally are cleared and the garrisons become an empty list when the
    // payload has none. The local report gives way to the server's list, in which the 7 is no
    // record and is skipped.
    void allies_reports_and_position() {
        MergeFixture f;
        f.gm->state->village.allied_troops[QStringLiteral("takabara")] = 5;
        f.gm->state->battle_reports.push_back(BattleReport{});
        Json village = f.payload();
        village["position"] = {{"x", 3}, {"y", -4}};
        village["battle_reports"] = {{{"id", "r1"}, {"kind", "spy"}, {"spoils", {{"gold", 3}}}}, 7};
        f.apply(village);
        QVERIFY(f.village().allied_troops.empty());
        QCOMPARE(*f.village().allied_garrisons, Json::array());
        QCOMPARE(f.gm->state->battle_reports.size(), std::size_t(1));
        QCOMPARE(f.gm->state->battle_reports.front().kind, QStringLiteral("spy"));
        QCOMPARE(f.gm->state->battle_reports.front().extra, Json({{"spoils", {{"gold", 3}}}}));
        // The server counts from the middle of the map and the local map from its corner, 500
        // apart on both axes: 3 + 500 = 503 and -4 + 500 = 496.
        QCOMPARE(f.village().mapX, 503);
        QCOMPARE(f.village().mapY, 496);
        f.apply(f.payload()); // no position: kept
        QCOMPARE(f.village().mapX, 503);
    }

    // The reports a payload sends again are not read again, yet what the
    // state holds after each payload is always what reading it would give:
    // a change anywhere in them, or a local edit of the reports in between,
    // makes the merge write them anew.
    void reports_sent_again_are_the_payloads_to_the_letter() {
        MergeFixture f;
        Json reports = Json::array();
        for (int i = 0; i < 60; ++i)
            reports.push_back(
                Json{{"id", "r" + std::to_string(i)},
                     {"kind", "battle"},
                     {"victory", i % 2 == 0},
                     {"title", "پیروزی در حمله به شورشی"},
                     {"loot", {{"wood", 10 + i}}},
                     {"attacker_units",
                      Json::array({Json{{"unit_id", "takabara"}, {"initial", 10}, {"dead", 2}},
                                   Json{{"unit_id", "spearman"}, {"initial", 8}, {"fled", 1}}})}});
        // Both payloads carry the same server time. An equal time still applies, so the cases can
        // send them in any order.
        Json first = f.payload();
        first["battle_reports"] = reports;
        // One byte of a text deep inside one report, its length the same.
        Json one_byte = first;
        // The changed word has as many letters as the old one, so a comparison by size or by
        // number of reports would miss it.
        one_byte["battle_reports"][37]["attacker_units"][1]["unit_id"] = "spearmen";

        struct Case {
            const char *name;
            std::function<void(MergeFixture &)> between;
            // A reference, to avoid copying sixty reports per case. The payloads are declared
            // before the table and so outlive it.
            const Json &second;
        };
        const auto nothing = [](MergeFixture &) {};
        const Case cases[] = {
            {"sent again unchanged", nothing, first},
            {"one byte changed deep inside a report", nothing, one_byte},
            {"a report filed locally in between",
             [](MergeFixture &g) {
                 BattleReport report;
                 report.title = QStringLiteral("نبرد محلی");
                 g.gm->_add_battle_report(report);
             },
             first},
            {"a new game in between", [](MergeFixture &g) { g.gm->init_game(); }, first},
            {"the state copied before and put back after a change",
             [&one_byte](MergeFixture &g) {
                 const GameState before = *g.gm->state;
                 g.apply(one_byte);
                 *g.gm->state = before;
             },
             one_byte},
        };
        for (const Case &c : cases) {
            // The fixture is shared by all cases, so each begins by bringing the reports back to
            // those of the first payload.
            f.apply(first);
            c.between(f);
            f.apply(c.second);
            // Decoded afresh from the JSON, without going through the merge, so a skipped reading
            // cannot spoil the expected value too.
            const auto expected = RecordLists::list_from_json<BattleReport>(c.second["battle_reports"]);
            QVERIFY2(f.gm->state->battle_reports == expected, c.name);
        }
    }

    // The avatar goes to the account and does not stay among the extra stats; the rank has no
    // field of its own and is kept there.
    void the_server_stats_reach_the_preferences() {
        MergeFixture f;
        Json village = f.payload();
        village["stats"] = {{"victories", 4}, {"avatar", "Assets/Images/Avatars/3.png"}, {"rank", 12}};
        f.apply(village);
        QCOMPARE(f.village().stats.victories, qint64(4));
        QCOMPARE(f.village().stats.extra, Json({{"rank", 12}}));
        QCOMPARE(f.gm->state->account.avatar, QStringLiteral("Assets/Images/Avatars/3.png"));
    }

    // At 3600 wood an hour the village makes 1 a second, so 30 s give 30, or 300 at x10. A payload
    // time ahead of the device must not take anything away: the gain is 0, not -30.
    void the_catch_up_adds_the_production_since_the_server_time_data() {
        QTest::addColumn<qint64>("behind_seconds");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<double>("wood_gained");
        QTest::newRow("30 s behind") << qint64(30) << false << 30.0;
        QTest::newRow("30 s behind at x10") << qint64(30) << true << 300.0;
        QTest::newRow("ahead of the device") << qint64(-30) << false << 0.0;
    }
    void the_catch_up_adds_the_production_since_the_server_time() {
        QFETCH(qint64, behind_seconds);
        QFETCH(bool, speed);
        QFETCH(double, wood_gained);
        MergeFixture f;
        Json village = f.payload(-behind_seconds);
        village["resources"] = {{"wood", 100.0}};
        village["production_per_hour"] = {{"wood", 3600.0}};
        // Far above the 400 wood that can be reached at most, so the storage limit plays no part
        // in the result.
        village["capacity"] = {{"wood", 100'000}};
        if (speed)
            village["test_settings"] = {{"speed_10x", true}};
        f.apply(village);
        QCOMPARE(f.village().resources.wood, 100.0 + wood_gained);
        // The production up to now has been added, so the next count must begin here or the same
        // seconds would be paid twice.
        QCOMPARE(f.gm->state->last_update, f.now());
    }

    // Without a state the merge must not create one. With a state, an empty payload is ignored
    // together with its account, so the player keeps the default name.
    void no_state_or_an_empty_payload_does_nothing() {
        GameFixture f;
        f.gm->apply_online_village(Json::object(), Json{{"name", "x"}});
        QVERIFY(!f.gm->state);
        MergeFixture m;
        m.apply(Json::object());
        QCOMPARE(m.gm->state->account.name, QStringLiteral("بازیکن"));
    }

    // Until a server village is merged, the state is a fresh local game and
    // must not be uploaded over the player's village.
    void only_a_merged_village_marks_the_state_as_the_servers() {
        MergeFixture f;
        QVERIFY(!f.gm->has_applied_online_village());
        // An empty record and an empty list are both no village, so neither may set the mark.
        f.apply(Json::object());
        f.apply(Json::array());
        QVERIFY(!f.gm->has_applied_online_village());
        f.apply(f.payload(60));
        QVERIFY(f.gm->has_applied_online_village());
        // A new game clears the mark but not the watermark, which stays at the 60 s payload. That
        // is why the older payload below is still refused.
        f.gm->init_game();
        QVERIFY(!f.gm->has_applied_online_village());
        // A payload older than the newest one applied is dropped whole.
        f.apply(f.payload(-60));
        QVERIFY(!f.gm->has_applied_online_village());
        // The same time as the watermark is enough to apply again, and this sets the mark for the
        // new game.
        f.apply(f.payload(60));
        QVERIFY(f.gm->has_applied_online_village());
    }
};

QTEST_APPLESS_MAIN(TestVillageMerge)
#include "test_village_merge.moc"
