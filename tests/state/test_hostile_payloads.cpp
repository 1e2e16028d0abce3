// Bad server data never throws, never crashes and never leaves the state
// unusable: every key of a full payload takes every kind of wrong value, and
// whole payloads come broken, huge, deep or not as records at all. After
// each merge the state is checked and the game runs a frame on it.
#include "fixture_merge.h"

#include "state/codec/VillageStateCodec.h"

#include <QtTest>

#include <cmath>
#include <exception>
#include <limits>

namespace {

// Bound on the size of the times checked below. It is about 46 times smaller than the largest
// qint64 (9.2e18), so the sum or difference of two accepted times cannot overflow.
constexpr double MAX_TIME = 2e17;

Json nested(int depth) {
    Json value = Json::array();
    // The text is `depth` opening brackets followed by as many closing ones, so 200 gives 200
    // lists inside each other with an empty one at the core. The depth must be positive: zero
    // makes an empty text, which does not parse, and a negative number turns into a huge size.
    std::string text(static_cast<std::size_t>(depth), '[');
    text.append(static_cast<std::size_t>(depth), ']');
    // Parsed from text, as the parser keeps its own stack of open lists and does not recurse per
    // level. Exceptions are switched off, so a parse failure would come back as a discarded value.
    value = Json::parse(text, nullptr, false);
    return value;
}

// A payload with every key the merges read, each with a plausible value.
Json full_payload(const MergeFixture &f) {
    Json p = f.payload();
    p["id"] = 77;
    p["name"] = "دژ";
    p["resources"] = {{"wood", 100.5}, {"clay", 200}, {"iron", 300}, {"food", 400}};
    p["buildings"] = {{"barracks", {{"level", 3}}}, {"Warehouse", {{"level", 5}}}};
    p["troops"] = {{"takabara", 20}, {"spearman", 5}};
    p["xp_current"] = 1200;
    p["xp_total"] = 5000;
    p["gold"] = 40;
    p["power"] = 900;
    p["production_per_hour"] = {{"wood", 360}, {"food", 100}};
    p["capacity"] = {{"wood", 8000}, {"food", 8000}};
    p["stats"] = {{"victories", 2}, {"avatar", "Assets/Images/Avatars/2.png"}};
    p["test_settings"] = {{"speed_10x", true}, {"ignore_building_prerequisites", false}};
    p["alliance"] = {{"id", 5}, {"name", "مهر"}, {"members", {{{"id", "u1"}, {"role", "leader"}}}}};
    // Json::array is spelled out since braces around a single Json may be taken as a copy of that
    // Json instead of a list holding it.
    p["world_camps"] = Json::array({Json{{"id", "camp_1"}, {"pos", {{"x", 1}, {"y", 2}}}}});
    // The queues cover both shapes, a single slot and a record of named slots. In training, five
    // units of 10'000 make the 50'000 of duration, and the one entry of sub_queue brings the
    // merged barracks queue to two entries, which the first test counts.
    p["queues"] = {
        {"build_queue", {{"building_id", "Wall"}, {"end_time", f.server_ms(60'000)}, {"duration", 90'000}}},
        {"build_queues", {{"extra", {{"building_id", "Mill"}, {"end_time", f.server_ms(5'000)}}}}},
        {"training_queues",
         {{"barracks",
           {{"unit_id", "takabara"},
            {"quantity", 5},
            {"unit_duration", 10'000},
            {"end_time", f.server_ms(50'000)},
            {"duration", 50'000},
            {"sub_queue", {{{"unit_id", "spearman"}, {"quantity", 2}, {"unit_duration", 12'000}}}}}}}},
        {"treatment_queue",
         {{"units", {{"takabara", 2}}}, {"duration", 20'000}, {"end_time", f.server_ms(10'000)}}},
        {"research_queue", {{"research_id", "E1"}, {"duration", 100}, {"end_time", f.server_ms(40'000)}}},
        {"research_queues", {{"secondary", {{"research_id", "M1"}, {"duration", 10}}}}},
        {"weapon_upgrade_queue",
         {{"unit_id", "spearman"}, {"duration", 30}, {"end_time", f.server_ms(1'000)}}},
        {"conversion_queue", {{"units", {{"spearman", 2}}}, {"conversion_rate", 0.5}, {"duration", 60}}},
        {"completed_researches", {"E2"}},
        {"research_choices", {{"a", 1}}}};
    p["wounded_units"] = {{"spearman", 3}};
    // Completed researches and research choices appear here and under the queues with different
    // contents, so the merges meet both sources in one payload.
    p["progression"] = {{"completed_researches", {"E1"}},
                        {"research_choices", {{"b", 2}}},
                        {"unit_training_stars", {{"takabara", 1}}},
                        {"unit_weapon_levels", {{"spearman", 2}}},
                        {"xp_transactions", {{{"amount", 5}, {"metadata", {{"k", 1}}}}}}};
    p["merchant_shipments"] = Json::array({Json{{"id", "m1"},
                                                {"phase", "outgoing"},
                                                {"target_id", "u2"},
                                                {"cargo", {{"wood", 10}}},
                                                {"duration", 30},
                                                {"arrival_time", f.server_ms(9'000)},
                                                {"target_pos", {{"x", 3}, {"y", 4}}}}});
    p["commander"] = {{"selected", true},   {"level", 4},
                      {"status", "dead"},   {"revive_at", 1e9},
                      {"health", 0},        {"equipped", {{"weapon", "weapon_general"}}},
                      {"inventory", {"a"}}, {"base_stats", {{"attack", 30}}}};
    p["armies"] = Json::array({Json{{"id", "a1"},
                                    {"mission", "attack"},
                                    {"state", "marching"},
                                    {"target_id", "rebel_1"},
                                    {"target_pos", {{"x", 5}, {"y", 5}}},
                                    {"troops", {{"takabara", 5}}},
                                    {"duration", 100},
                                    {"arrival_time", f.server_ms(30'000)}}});
    // The two records are unlike on purpose of coverage: the first names its mission but no origin
    // and carries a unit called x, the second names its origin but no mission.
    p["incoming_armies"] =
        Json::array({Json{{"id", "i1"}, {"mission", "support"}, {"troops", {{"x", 1}}}},
                     Json{{"id", "i2"}, {"origin_id", "rebel_1"}, {"troops", {{"takabara", 2}}}}});
    p["allied_troops"] = {{"takabara", 4}};
    p["allied_garrisons"] = Json::array({Json{{"owner", "u2"}}});
    p["battle_reports"] = Json::array({Json{{"id", "r1"}, {"kind", "battle"}, {"rounds", Json::array()}}});
    p["position"] = {{"x", 10}, {"y", -20}};
    return p;
}

// Every key path of the full payload (dots between levels, a number for a
// list element).
const char *const KEY_PATHS[] = {
    "server_time",
    "id",
    "name",
    "resources",
    "resources.wood",
    "buildings",
    "buildings.barracks",
    "buildings.barracks.level",
    "troops",
    "troops.takabara",
    "xp_current",
    "xp_total",
    "gold",
    "power",
    "production_per_hour",
    "production_per_hour.wood",
    "capacity",
    "capacity.wood",
    "stats",
    "stats.avatar",
    "stats.victories",
    "test_settings",
    "test_settings.speed_10x",
    "alliance",
    "alliance.id",
    "alliance.name",
    "alliance.members",
    "alliance.members.0",
    "world_camps",
    "queues",
    "queues.build_queue",
    "queues.build_queue.end_time",
    "queues.build_queue.duration",
    "queues.build_queues",
    "queues.build_queues.extra",
    "queues.training_queues",
    "queues.training_queues.barracks",
    "queues.training_queues.barracks.unit_id",
    "queues.training_queues.barracks.quantity",
    "queues.training_queues.barracks.unit_duration",
    "queues.training_queues.barracks.end_time",
    "queues.training_queues.barracks.duration",
    "queues.training_queues.barracks.sub_queue",
    "queues.training_queues.barracks.sub_queue.0",
    "queues.training_queues.barracks.sub_queue.0.quantity",
    "queues.training_queues.barracks.sub_queue.0.unit_duration",
    "queues.treatment_queue",
    "queues.treatment_queue.units",
    "queues.treatment_queue.end_time",
    "queues.research_queue",
    "queues.research_queue.duration",
    "queues.research_queue.end_time",
    "queues.research_queues",
    "queues.research_queues.secondary",
    "queues.weapon_upgrade_queue",
    "queues.weapon_upgrade_queue.duration",
    "queues.conversion_queue",
    "queues.conversion_queue.conversion_rate",
    "queues.conversion_queue.units",
    "queues.completed_researches",
    "queues.research_choices",
    "wounded_units",
    "progression",
    "progression.completed_researches",
    "progression.research_choices",
    "progression.unit_training_stars",
    "progression.unit_weapon_levels",
    "progression.xp_transactions",
    "progression.xp_transactions.0",
    "merchant_shipments",
    "merchant_shipments.0",
    "merchant_shipments.0.arrival_time",
    "merchant_shipments.0.cargo",
    "world_camps.0",
    "world_camps.0.pos",
    "commander",
    "commander.selected",
    "commander.level",
    "commander.status",
    "commander.revive_at",
    "commander.health",
    "commander.equipped",
    "commander.inventory",
    "commander.base_stats",
    "commander.base_stats.attack",
    "armies",
    "armies.0",
    "armies.0.duration",
    "armies.0.arrival_time",
    "armies.0.target_pos",
    "armies.0.troops",
    "incoming_armies",
    "incoming_armies.0",
    "incoming_armies.0.origin_id",
    "incoming_armies.0.mission",
    "incoming_armies.0.troops",
    "allied_troops",
    "allied_garrisons",
    "battle_reports",
    "battle_reports.0",
    "battle_reports.0.rounds",
    "position",
    "position.x",
};

// Every kind of value a key should not hold, and some it may.
std::vector<Json> hostile_values() {
    // JSON text has no way to write NaN or infinity, so these values are built directly and reach
    // the merges as real floating-point numbers.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The numbers sit at the edges of conversion: 1e308 is finite but fits no integer type, the
    // largest uint64 is beyond qint64, and the smallest int64 has no positive counterpart. An
    // initializer list copies its elements into the vector, so the nested value has to stay
    // shallow enough to copy; 200 levels are, the 100'000 used further down are not.
    return {Json(),
            Json(true),
            Json("text"),
            Json(""),
            Json("2024-13-45T99:99:99Z"),
            Json(-1),
            Json(0),
            Json(0.5),
            Json(1e308),
            Json(-1e308),
            Json(std::numeric_limits<std::int64_t>::max()),
            Json(std::numeric_limits<std::int64_t>::min()),
            Json(std::numeric_limits<std::uint64_t>::max()),
            Json(nan),
            Json(inf),
            Json(-inf),
            Json::array(),
            Json::array({1, "a", nullptr, Json::object()}),
            Json::object(),
            Json{{"x", {{"y", Json::array()}}}},
            nested(200)};
}

// Writes `value` at a dotted path of `payload`, when every level above it exists.
void set_path(Json &payload, const QString &path, const Json &value) {
    // The walk moves a pointer one level down per part, so the final assignment changes the
    // payload itself and not a copy.
    Json *node = &payload;
    const QStringList parts = path.split(u'.');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::string part = parts[i].toStdString();
        const bool last = i + 1 == parts.size();
        bool is_index = false;
        // toInt returns 0 for text that is no number, so the flag has to be checked: without it, a
        // name such as "wood" would be taken for index 0 of a list.
        const int index = parts[i].toInt(&is_index);
        // A numeric part is an index only while the current value is a list, and it must lie
        // inside it; lists are never extended.
        if (node->is_array() && is_index && index >= 0 && static_cast<std::size_t>(index) < node->size()) {
            node = &(*node)[static_cast<std::size_t>(index)];
        } else if (node->is_object() && (last || node->contains(part))) {
            // operator[] inserts a missing key, which is allowed for the last part alone. For
            // example incoming_armies.0.origin_id is absent in the full payload, and its record
            // gets the key here. For an earlier part the insertion would leave a stray null
            // behind.
            node = &(*node)[part];
        } else {
            // A level is missing or is neither list nor record, so the payload stays as it was.
            return;
        }
    }
    *node = value;
}

// The value at a dotted path of `payload`, as `set_path` finds it (the last
// key made when its record lacks it); null when a level above is missing.
Json *at_path(Json &payload, const QString &path) {
    // Returns a pointer into the payload instead of taking the new value, so that a caller can
    // move a value in without a copy. The pointer holds only as long as the containers above it
    // are not changed.
    Json *node = &payload;
    const QStringList parts = path.split(u'.');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool is_index = false;
        const int index = parts[i].toInt(&is_index);
        const std::string part = parts[i].toStdString();
        // Same rules as in set_path; the two have to stay in step, or a path would mean different
        // places in different tests.
        if (node->is_array() && is_index && index >= 0 && static_cast<std::size_t>(index) < node->size())
            node = &(*node)[static_cast<std::size_t>(index)];
        else if (node->is_object() && (i + 1 == parts.size() || node->contains(part)))
            node = &(*node)[part];
        else
            return nullptr;
    }
    return node;
}

bool time_ok(qint64 value) {
    // The conversion to double comes before the absolute value, because the smallest qint64 has no
    // positive counterpart and negating it as an integer would overflow.
    return std::fabs(static_cast<double>(value)) <= MAX_TIME;
}

// What must hold of the state after any merge.
void check_state(GameManager &gm) {
    // A failed QVERIFY returns from this function, so the dereference below is not reached without
    // a state.
    QVERIFY(gm.state.has_value());
    const VillageState &v = gm.state->village;
    // Finite is all that is asked of the stock here; that it is not negative is checked after the
    // frames in run_frames.
    for (double amount : {v.resources.wood, v.resources.clay, v.resources.iron, v.resources.food})
        QVERIFY(std::isfinite(amount));
    // A count of zero is allowed, a negative one is not, whichever of the four records it came
    // from.
    for (const TroopCounts *counts : {&v.troops, &v.wounded_units, &v.captive_units, &v.allied_troops})
        for (const auto &[unit, count] : *counts)
            QVERIFY(count >= 0);
    // Levels have a ceiling as well as a floor, so a level sent as 1e308 or as the largest integer
    // has to be cut down or dropped by the merge.
    for (const auto &[id, building] : v.buildings)
        QVERIFY(building.level >= 0 && building.level <= 1000);
    // An empty slot passes, as a merge may drop a broken job. On failure QVERIFY leaves just this
    // lambda; the test is still marked as failed and the remaining checks go on.
    const auto check_build = [](const BuildSlot &slot) {
        if (slot)
            QVERIFY(time_ok(slot->start_time) && time_ok(slot->end_time) && time_ok(slot->duration));
    };
    check_build(v.build_queue);
    if (v.build_queues)
        for (const auto &[id, slot] : *v.build_queues)
            check_build(slot);
    // Unlike a build's duration, a research's duration is checked as a floating-point number, so
    // the danger is NaN or infinity and not the size of an integer.
    const auto check_research = [](const ResearchSlot &slot) {
        if (slot)
            QVERIFY(time_ok(slot->start_time) && time_ok(slot->end_time) && std::isfinite(slot->duration));
    };
    check_research(v.research_queue);
    if (v.research_queues)
        for (const auto &[id, slot] : *v.research_queues)
            check_research(slot);
    for (const auto &[building, queue] : v.training_queues) {
        if (!queue)
            continue;
        for (const TrainingQueueEntry &entry : *queue) {
            // Zero is excluded here, unlike for troop counts: a training entry without units or
            // without a unit time must not survive the merge, even though 0, -1 and 0.5 are among
            // the values sent for both.
            QVERIFY(entry.quantity >= 1);
            QVERIFY(entry.unit_duration >= 1);
            QVERIFY(time_ok(entry.current_unit_start));
        }
    }
    if (v.weapon_upgrade_queue)
        QVERIFY(time_ok(v.weapon_upgrade_queue->end_time) && std::isfinite(v.weapon_upgrade_queue->duration));
    if (v.treatment_queue)
        QVERIFY(time_ok(v.treatment_queue->end_time) && std::isfinite(v.treatment_queue->duration));
    if (v.conversion_queue)
        QVERIFY(time_ok(v.conversion_queue->end_time) && std::isfinite(v.conversion_queue->conversion_rate));
    QVERIFY(time_ok(v.commander.revive_at));
    // The armies are held by pointer, so the null check has to stand first; the short circuit
    // keeps the rest from dereferencing a null one.
    for (const auto &army : v.armies)
        QVERIFY(army && time_ok(army->arrival_time) && time_ok(army->departure_time) &&
                std::isfinite(army->progress) && std::isfinite(army->duration));
    // A shipment may lack either time; a missing one is read as 0 and passes.
    for (const MerchantShipment &shipment : v.merchant_shipments)
        QVERIFY(time_ok(shipment.arrival_time.value_or(0)) && time_ok(shipment.departure_time.value_or(0)));
    // Incoming records are sorted into attacks and supports, and both lists must hold usable
    // times.
    for (const auto *list : {&gm.state->incoming_attacks, &gm.state->incoming_supports})
        for (const IncomingMovement &movement : *list)
            QVERIFY(time_ok(movement.arrival_time) && time_ok(movement.departure_time));
    for (const auto &camp : gm.state->world_camps)
        QVERIFY(camp != nullptr);
    QVERIFY(time_ok(gm.state->last_update));
    // The choices have to be a record even when the payload sent a list, a text or null for them.
    QVERIFY(v.research_choices.is_object());
    QVERIFY(!v.allied_garrisons || v.allied_garrisons->is_array());
    // The speed setting comes from the payload too, so a wrong value there must not make the time
    // scale NaN or infinite.
    QVERIFY(std::isfinite(gm.time_scale()));
}

// The snapshot and the whole village print as JSON.
void check_prints(GameManager &gm) {
    // dump throws on text that is not valid UTF-8, and the codec may throw as well. The catch
    // turns either into a test failure that carries the error's text.
    try {
        (void)gm.online_village_snapshot().dump();
        Json whole;
        // The snapshot may leave things out, so the whole village goes through the codec too.
        // Printing recurses per level, so a value nested too deep that slipped into the state
        // would exhaust the stack here.
        to_json(whole, gm.state->village);
        (void)whole.dump();
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

// One frame of the game on the merged state, signed in and out.
void run_frames(MergeFixture &f) {
    // Signed in comes first and signed out second, on the same state, so the second pass sees what
    // the first one left.
    for (bool signed_in : {true, false}) {
        f.session.authenticated = signed_in;
        f.gm->advance_game_time(1.0);
        f.gm->update_resources();
        f.gm->update_commander_status();
        (void)f.gm->active_build_queues();
        (void)f.gm->active_research_queues();
        (void)f.gm->calc_player_power();
        (void)f.gm->hospital_occupancy();
        (void)f.gm->calc_ai_power(QStringLiteral("rebel_1"));
        // Armies, shipments and finished queues are processed here for the signed-out pass alone.
        // That is where merged end times and quantities are acted on, so bad ones that passed the
        // merge would do their damage now.
        if (!signed_in) {
            f.gm->update_armies(1.0);
            f.gm->process_merchant_shipments();
            (void)f.gm->process_research_queues();
            (void)f.gm->process_training_queues();
            (void)f.gm->process_build_queue();
            (void)f.gm->process_weapon_upgrade_queue();
            (void)f.gm->process_treatment_queue();
            (void)f.gm->process_conversion_queue();
        }
        for (const char *resource : RESOURCE_IDS) {
            // The stock is read after the frame's production and capacity steps, so an amount
            // spoiled by a wrong rate or capacity is caught, not just one that was wrong on
            // arrival.
            const double amount = *resource_amount(f.village().resources, QString::fromLatin1(resource));
            QVERIFY(std::isfinite(amount) && amount >= 0.0);
        }
    }
    // Signed in again, so a caller that merges another payload into the same fixture starts from
    // the same session.
    f.session.authenticated = true;
}

// Sends one payload through both merges, the live one on top of the state the village merge has
// just left, and checks after each. The payload is passed by reference all the way, which the
// tests with very deep values depend on. A throw from either merge becomes a test failure.
void apply_both(MergeFixture &f, const Json &payload) {
    try {
        f.gm->apply_online_village(f.account(), payload);
        check_state(*f.gm);
        f.gm->apply_online_live(payload);
        check_state(*f.gm);
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

} // namespace

// Each slot builds its own fixture, so no state passes from one row to the next. A failing check
// inside a helper returns from that helper and not from the slot, which is why a slot that must
// stop has to ask whether the test has failed.
class TestHostilePayloads : public QObject {
    Q_OBJECT

  private slots:
    void the_full_payload_itself_applies() {
        MergeFixture f;
        // This is the control for the other tests: if the unspoiled payload were refused as a
        // whole, the wrong values in it would never be tried.
        apply_both(f, full_payload(f));
        QCOMPARE(f.village().name, QStringLiteral("دژ"));
        QVERIFY(f.village().build_queue.has_value());
        // The head of the training queue and its one sub_queue entry make two.
        QCOMPARE(f.village().training_queues.at(QStringLiteral("barracks"))->size(), std::size_t(2));
        run_frames(f);
    }

    void every_key_takes_every_wrong_value_data() {
        QTest::addColumn<QString>("path");
        for (const char *path : KEY_PATHS)
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void every_key_takes_every_wrong_value() {
        QFETCH(QString, path);
        // One fixture serves the whole list of values, so from the second value on the merges run
        // on a state that earlier wrong values have already been through.
        MergeFixture f;
        for (const Json &value : hostile_values()) {
            // The manager is shared by all rounds, so its server time mark is cleared before each
            // one; a round must not depend on the server_time an earlier round sent.
            f.gm->reset_server_time_watermark();
            // Built anew each round, so exactly one key is wrong at a time and a failure can be
            // traced to a path and a value.
            Json payload = full_payload(f);
            set_path(payload, path, value);
            apply_both(f, payload);
            // The helpers' failures do not end this loop. qFatal aborts the whole run and names
            // the path and the value; the text is cut to 80 characters because the 200 nested
            // lists alone print as 400, and broken text is replaced so that the report itself
            // cannot throw.
            if (QTest::currentTestFailed())
                qFatal("failed at %s = %s", qPrintable(path),
                       value.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 80).c_str());
            run_frames(f);
        }
        // Printed once, after the last value, so this covers what has built up over all rounds.
        check_prints(*f.gm);
    }

    void whole_payloads_that_are_no_payloads_data() {
        QTest::addColumn<Json>("payload");
        QTest::newRow("null") << Json();
        QTest::newRow("number") << Json(5);
        QTest::newRow("text") << Json("village");
        QTest::newRow("list") << Json::array({Json::object()});
        QTest::newRow("empty record") << Json::object();
        // A record without any village data: the missing keys have to be handled while the time is
        // a good one.
        QTest::newRow("only a time") << Json{{"server_time", MergeFixture::iso(1'700'000'000)}};
        QTest::newRow("far future time") << Json{{"server_time", "99999-01-01T00:00:00Z"}};
        // A moment before the epoch is a negative Unix time, so code that takes times as positive
        // would go wrong here.
        QTest::newRow("before 1970") << Json{{"server_time", "1969-07-20T20:17:00Z"}};
        QTest::newRow("time as a number") << Json{{"server_time", 1'700'000'000}};
        // 1e999 is larger than a double can hold. With exceptions off the parser returns a
        // discarded value, which is not a record, so this row and the broken text take the
        // unchanged-state check in the test below.
        QTest::newRow("huge exponent (discarded by the parser)")
            << Json::parse(R"({"gold":1e999})", nullptr, false);
        QTest::newRow("broken text") << Json::parse(R"({"gold":)", nullptr, false);
        // The key meta is not part of the full payload, so this tests depth in a place the other
        // rows do not reach. The row is copied into the test table, so 300 levels must still be
        // copyable.
        QTest::newRow("deep inside a queue")
            << Json{{"queues", {{"build_queue", {{"building_id", "Wall"}, {"meta", nested(300)}}}}}};
        // Lists are containers like records, so a check for "not a plain value" would let them
        // through; each of these keys needs a real record check.
        QTest::newRow("every record a list") << Json{
            {"resources", Json::array()},   {"buildings", Json::array()},     {"troops", Json::array()},
            {"queues", Json::array()},      {"commander", Json::array()},     {"alliance", Json::array()},
            {"progression", Json::array()}, {"test_settings", Json::array()}, {"stats", Json::array()},
            {"position", Json::array()}};
        // Several extremes at once, unlike the one-key test. The training queue pairs a quantity
        // of 1e18 with the shortest unit time and an end far in the past, so a loop that finished
        // units one at a time would hardly come to an end.
        QTest::newRow("huge numbers everywhere")
            << Json{{"resources", {{"wood", 1e308}}},
                    {"troops", {{"takabara", std::numeric_limits<std::uint64_t>::max()}}},
                    {"gold", -1e308},
                    {"xp_current", std::numeric_limits<std::int64_t>::min()},
                    {"position", {{"x", 1e308}, {"y", -1e308}}},
                    {"queues",
                     {{"build_queue", {{"building_id", "Wall"}, {"end_time", 1e308}, {"duration", 1e308}}},
                      {"training_queues",
                       {{"barracks",
                         {{"unit_id", "takabara"},
                          {"quantity", 1e18},
                          {"unit_duration", 1},
                          {"end_time", -1e308},
                          {"duration", 1e308}}}}}}}};
    }
    void whole_payloads_that_are_no_payloads() {
        QFETCH(Json, payload);
        MergeFixture f;
        // Taken before the merge, as the reference for payloads that must change nothing.
        const Json before = f.gm->online_village_snapshot();
        apply_both(f, payload);
        // Null, a number, a text, a list and the two discarded values are not records and must
        // leave the snapshot as it was. Records are not compared, since their usable parts may be
        // merged.
        if (!payload.is_object())
            QCOMPARE(f.gm->online_village_snapshot(), before);
        // Printed before the frames run, so a value that cannot be printed is known to come from
        // the merge.
        check_prints(*f.gm);
        run_frames(f);
    }

    // A value too deep to copy, at any key of the payload: the merges check
    // depth as they copy, so it is left out (its key takes its default) and
    // the rest of the payload is merged; nothing deep reaches the state,
    // which still prints. Built by moves only: a copy of such a value would
    // itself exhaust the stack.
    void a_value_too_deep_to_copy_is_left_out_data() {
        QTest::addColumn<QString>("path");
        for (const char *path : KEY_PATHS)
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void a_value_too_deep_to_copy_is_left_out() {
        QFETCH(QString, path);
        MergeFixture f;
        Json payload = full_payload(f);
        // set_path would copy the value, so the place is looked up first and the temporary is then
        // moved into it.
        Json *slot = at_path(payload, path);
        // Holds for all of KEY_PATHS as long as each path's parent exists in the full payload; a
        // path added there without its parent fails at this line.
        QVERIFY(slot);
        *slot = nested(100'000);
        apply_both(f, payload);
        // Wherever the deep value sits, the payload's name must still arrive, which shows that the
        // rest was merged. The row that replaces the name itself is the exception, as its key
        // takes its default.
        if (path != u"name")
            QCOMPARE(f.village().name, QStringLiteral("دژ"));
        check_prints(*f.gm);
        run_frames(f);
    }

    void an_account_too_deep_to_read_keeps_its_name() {
        MergeFixture f;
        Json account = Json::object();
        // The temporary is moved in, so the 100'000 levels are not copied here either.
        account["username"] = nested(100'000);
        // Called directly, since apply_both passes the fixture's own account. The payload is a
        // plain one, so the account is the only thing wrong.
        f.gm->apply_online_village(account, f.payload());
        QCOMPARE(f.gm->state->account.name, QStringLiteral("بازیکن"));
        run_frames(f);
    }
};

// No application object is created, so these tests must not need an event loop; the clock moves
// only through the calls they make.
QTEST_APPLESS_MAIN(TestHostilePayloads)
#include "test_hostile_payloads.moc"
