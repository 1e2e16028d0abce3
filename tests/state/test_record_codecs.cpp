// Every record's codec: a full record comes back as it went, keys the game
// does not read survive, and wrong types read as the record's defaults.
#include "fixture_game.h"
#include "fixture_json.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/GameStateCodec.h"
#include "state/codec/JobCodecs.h"
#include "state/codec/MovementCodecs.h"
#include "state/codec/QueueCodecs.h"
#include "state/codec/ReportCodecs.h"
#include "state/codec/VillageCodecs.h"
#include "state/codec/VillageStateCodec.h"
#include "state/codec/WorldCodecs.h"

#include <QtTest>

#include <functional>
#include <map>

using Json = nlohmann::ordered_json;

namespace {

// Reading starts from a default record, so a value the reader rejects shows up as the default in
// the output. The from_json and to_json pair is chosen by the record's type, and each instance has
// the same signature, which lets the table below hold them together.
template <class Record> Json through(const Json &input) {
    Record record;
    from_json(input, record);
    Json output;
    to_json(output, record);
    return output;
}

// Each record kind read and written again.
Json round_trip(const QString &kind, const Json &input) {
    // Built once, on the first call. A new record kind needs a line here before a row can name it,
    // because at() throws for a kind it does not find.
    static const std::map<QString, std::function<Json(const Json &)>> codecs = {
        {QStringLiteral("ResourceAmounts"), through<ResourceAmounts>},
        {QStringLiteral("BuildQueueEntry"), through<BuildQueueEntry>},
        {QStringLiteral("ResearchQueueEntry"), through<ResearchQueueEntry>},
        {QStringLiteral("TrainingQueueEntry"), through<TrainingQueueEntry>},
        {QStringLiteral("WeaponUpgradeJob"), through<WeaponUpgradeJob>},
        {QStringLiteral("TreatmentJob"), through<TreatmentJob>},
        {QStringLiteral("ConversionJob"), through<ConversionJob>},
        {QStringLiteral("RoutePressure"), through<RoutePressure>},
        {QStringLiteral("MarketTripRecord"), through<MarketTripRecord>},
        {QStringLiteral("MarketTradeXpRecord"), through<MarketTradeXpRecord>},
        {QStringLiteral("MarketDeliveryRecord"), through<MarketDeliveryRecord>},
        {QStringLiteral("BuildingEntry"), through<BuildingEntry>},
        {QStringLiteral("VillageStats"), through<VillageStats>},
        {QStringLiteral("XpTransaction"), through<XpTransaction>},
        {QStringLiteral("PvpXpRecord"), through<PvpXpRecord>},
        {QStringLiteral("CommanderStats"), through<CommanderStats>},
        {QStringLiteral("CommanderMarketListing"), through<CommanderMarketListing>},
        {QStringLiteral("AccountState"), through<AccountState>},
        {QStringLiteral("ReportUnitRow"), through<ReportUnitRow>},
        {QStringLiteral("CombatRound"), through<CombatRound>},
        {QStringLiteral("BattleReport"), through<BattleReport>},
        {QStringLiteral("WorldVillage"), through<WorldVillage>},
        {QStringLiteral("PlayerProfile"), through<PlayerProfile>},
        {QStringLiteral("AllianceMember"), through<AllianceMember>},
        {QStringLiteral("AllianceMessage"), through<AllianceMessage>},
        {QStringLiteral("AllianceRecord"), through<AllianceRecord>},
        {QStringLiteral("ChatMessage"), through<ChatMessage>},
        {QStringLiteral("AiVillageState"), through<AiVillageState>},
        {QStringLiteral("SeedMapVillage"), through<SeedMapVillage>},
        {QStringLiteral("ArmyMovement"), through<ArmyMovement>},
        {QStringLiteral("IncomingMovement"), through<IncomingMovement>},
        {QStringLiteral("MerchantShipment"), through<MerchantShipment>},
        {QStringLiteral("CampContingent"), through<CampContingent>},
        {QStringLiteral("WorldCamp"), through<WorldCamp>},
    };
    return codecs.at(kind)(input);
}

Json parsed(const char *text) {
    // With exceptions switched off, a syntax error gives a discarded value and no throw. Stopping
    // the program at once keeps a typing mistake in a row from looking like a codec fault.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        qFatal("bad test JSON: %s", text);
    return json;
}

} // namespace

// Most tests compare JSON with JSON, so one comparison covers a whole record with its nested
// parts. The round trips use two tables of rows: one whose input must come back equal, and one
// where damaged input must settle into a stated form. The remaining tests cover slots, older queue
// forms, single figures and whole states.
class TestRecordCodecs : public QObject {
    Q_OBJECT

  private slots:
    void a_full_record_comes_back_unchanged_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Json>("record");
        // The record text is parsed before it goes into the row, so the test itself sees finished
        // JSON and a broken literal stops the run while the rows are being built.
        const auto row = [](const char *name, const char *kind, const char *json) {
            QTest::newRow(name) << QString::fromLatin1(kind) << parsed(json);
        };
        // An ordered_json object compares its keys in order, so a row lists the known keys in the
        // order the writer uses. Keys that are merely carried along follow after them.
        row("resources", "ResourceAmounts", R"({"wood":1.5,"clay":2.0,"iron":3.0,"food":4.25})");
        row("build entry with server keys", "BuildQueueEntry",
            R"({"building_id":"Wall","plot_name":"plot_3","start_time":10,"end_time":20,"duration":10,
                "target_level":4,"meta":{"a":[1,2]}})");
        // An empty object must stay empty and not grow a set of default keys. It is a state of its
        // own for a queue slot, different from null and from a filled entry.
        row("empty build record", "BuildQueueEntry", R"({})");
        row("research entry with server keys", "ResearchQueueEntry",
            R"({"research_id":"E1","name":"کشاورزی","category":"economy","xp_cost":3000,"start_time":1,
                "end_time":2,"duration":12.5,"tier":1,"slot":"primary"})");
        row("empty research record", "ResearchQueueEntry", R"({})");
        row("training entry", "TrainingQueueEntry",
            R"({"unit_id":"takabara","quantity":5,"unit_duration":10000,"current_unit_start":77})");
        // Here the entry also names its building and its index there. The plain entry above lacks
        // both keys and must not gain them, so the writer has to leave them out when they are
        // unset.
        row("camp view copy", "TrainingQueueEntry",
            R"({"unit_id":"takabara","quantity":1,"unit_duration":1000,"current_unit_start":0,
                "building_id":"barracks","orig_idx":2})");
        row("weapon job", "WeaponUpgradeJob",
            R"({"unit_id":"spearman","target_level":2,"start_time":5,"end_time":9,"duration":4.5,"cost":{"iron":3}})");
        // A missing target level must stay missing: written as 0 it would read later as a real
        // level. The cost is left out in the same way.
        row("weapon job without level", "WeaponUpgradeJob",
            R"({"unit_id":"spearman","start_time":5,"end_time":9,"duration":4.0})");
        row("treatment", "TreatmentJob",
            R"({"units":{"takabara":3},"start_time":1,"end_time":2,"duration":1000.0,
                "cost":{"wood":1.0,"clay":2.0,"iron":3.0,"food":4.0},"beds":3})");
        row("conversion", "ConversionJob",
            R"({"units":{"spearman":6},"conversion_rate":0.5,"start_time":1,"end_time":2,"duration":60.0,
                "cost":{"wood":0.0,"clay":0.0,"iron":0.0,"food":9.0},"priest":"x"})");
        row("route pressure", "RoutePressure", R"({"pressure":120.5,"last_update_time":900})");
        // The time is optional as well, so a pressure without one comes back with its single key.
        row("route pressure without time", "RoutePressure", R"({"pressure":3.0})");
        row("trip", "MarketTripRecord",
            R"({"time":1,"merchant_id":2,"target_id":"p9","trade_id":"merchant_4"})");
        row("trade xp", "MarketTradeXpRecord", R"({"time":1,"amount":20,"trade_id":"merchant_4"})");
        row("delivery", "MarketDeliveryRecord",
            R"({"time":1,"sender_id":"player","destination_id":"p2",
                "cargo":{"wood":5.0,"clay":0.0,"iron":0.0,"food":0.0}})");
        row("building", "BuildingEntry", R"({"level":3,"slot":"b1","upgrading":true})");
        row("stats", "VillageStats",
            R"({"troops_killed":1,"troops_lost":2,"victories":3,"attack_kills":4,"defense_kills":5,
                "avatar":"Assets/Images/Avatars/2.png","theme_mode":"night","rank":7})");
        // The amount is negative, as 100 - 30 = 70 shows, and has to keep its sign. Troop counts
        // are treated differently: a negative one is raised to 0 when read.
        row("xp entry", "XpTransaction",
            R"({"transaction_id":"5_0","player_id":"player","timestamp":5,"amount":-30,"balance_before":100,
                "balance_after":70,"source_type":"RESEARCH_PURCHASE","source_id":"E1","metadata":{"tier":1}})");
        row("pvp", "PvpXpRecord", R"({"enemy_id":"u7","timestamp":99})");
        row("commander stats", "CommanderStats",
            R"({"attack":1,"defense_cavalry":2,"defense_infantry":3,"defense_archer":4,"speed":5,"capacity":6,
                "shock":7,"army_attack_percent":8,"army_defense_cavalry_percent":9,
                "army_defense_infantry_percent":10,"army_defense_archer_percent":11,"army_speed_percent":12})");
        row("listing", "CommanderMarketListing",
            R"({"item_id":"weapon_general","seller":"بازرگان","price":32})");
        row("account", "AccountState",
            R"({"name":"sara","avatar":"Assets/Images/Avatars/4.png","music_muted":true,"music_volume":35.0,
                "theme_mode":"night","online_id":"42"})");
        // The figures agree with each other: 1 dead, 1 wounded, 1 prisoner and 1 fled make the 4
        // losses, and 10 - 4 leaves 6 survivors.
        row("unit row", "ReportUnitRow",
            R"({"unit_id":"takabara","initial":10,"kills":2,"losses":4,"dead":1,"wounded":1,"prisoners":1,
                "fled":1,"survivors":6,"returned":6})");
        row("round", "CombatRound",
            R"({"round":1,"attacker_losses":{"takabara":2},"defender_losses":{"spearman":1},
                "attacker_morale":0.9,"defender_morale":0.8,"attacker_pressure":1.5,"defender_pressure":0.5})");
        // Reports carry different parts depending on their kind. This one has rounds, loot and
        // earned XP but no spy result, and the writer must not add an empty one.
        row("battle report", "BattleReport",
            R"({"id":"r1","time":"2024-01-01 10:00:00","unread":true,"kind":"battle","side":"attack",
                "victory":true,"title":"t","body":"b","target_id":"rebel_1","target_name":"n","xp_earned":5,
                "attacker_morale":0.5,"rounds":[{"round":1,"attacker_losses":{},"defender_losses":{},
                "attacker_morale":1.0,"defender_morale":1.0,"attacker_pressure":0.0,"defender_pressure":0.0}],
                "loot":{"wood":1.0,"clay":0.0,"iron":0.0,"food":0.0},"attacker_id":"player",
                "spoils":{"gold":4}})");
        // The counterpart to the battle above: no rounds, loot or XP keys, but a nested spy result
        // whose two sides and totals must survive at full depth. The empty time and title texts
        // are written out and not dropped.
        row("spy report", "BattleReport",
            R"({"id":"r2","time":"","unread":false,"kind":"spy","side":"defense","victory":false,"title":"",
                "body":"","target_id":"","target_name":"","detected":true,
                "spy_result":{"success":true,"detected":true,"attacker_power":2.0,"defender_power":1.0,
                "power_ratio":2.0,"attacker":{"initial":{"shadow_walker":3},"survivors":{},"dead":{},
                "wounded":{},"totals":{"dead":0,"wounded":0,"captured":0,"fled":0,"survivors":3,"returned":3}},
                "defender":{"initial":{},"survivors":{},"dead":{},"wounded":{},"totals":{"dead":0,"wounded":0,
                "captured":0,"fled":0,"survivors":0,"returned":0}},"engine_version":"1.4"}})");
        // The position is a whole map cell and may be negative. Armies and shipments use positions
        // with fractions instead.
        row("world village", "WorldVillage",
            R"({"id":"rebel_3","name":"n","pos":{"x":-4,"y":9},"is_player":false,"is_rebel":true,
                "rebel_level":3,"rebel_troops":{"takabara":20},"power":10,"xp_total":0,"town_hall_level":1,
                "troops_killed":0,"attack_kills":0,"defense_kills":0,"troops_lost":0,"victories":0,
                "alliance_name":"شورشیان"})");
        row("profile", "PlayerProfile",
            R"({"id":"p1","name":"n","power":1,"xp_total":2,"attack_kills":3,"defense_kills":4,"troops_killed":5,
                "troops_lost":6,"victories":7,"town_hall_level":8,"pos":{"x":1,"y":2},"is_player":false,
                "profile_type":"player","village_id":"v1","is_real_player":true})");
        row("member", "AllianceMember",
            R"({"id":"player","name":"n","role":"leader","power":1,"xp_total":2,"attack_kills":3,
                "defense_kills":4,"lifetime_xp":5})");
        // Sender and text are all this message has. The id, time and reply keys of the message in
        // the next row must not be filled in here.
        row("seed message", "AllianceMessage", R"({"sender":"رستم","text":"درود"})");
        row("alliance", "AllianceRecord",
            R"({"id":"alliance_4","name":"n","tag":"ABC","emblem":"1.png","description":"d","join_policy":"open",
                "member_capacity":30,"ranking_xp":100,"members":[],"requests":[],
                "messages":[{"id":"1","sender":"s","text":"t","time":"2024-01-01 00:00:00","reply_to_id":"",
                "reply_to_sender":"","reply_to_snippet":""}]})");
        row("chat", "ChatMessage",
            R"({"id":"m1","sender_id":"u2","sender":"n","text":"t","time":"2024-01-01 00:00:00","unread":true,
                "reply_to_id":"","reply_to_sender":"","reply_to_snippet":""})");
        // The stats hold two of the counters a full stats record has. They come back as those two,
        // so the rest must not be added as zeros.
        row("rebel site", "AiVillageState",
            R"({"id":"rebel_1","is_rebel":true,"rebel_level":4,"troops":{"takabara":3},
                "resources":{"wood":0.0,"clay":0.0,"iron":0.0,"food":0.0},"stats":{"troops_lost":1,"victories":2}})");
        // A null under a key the record does not read is still data: it has to come back as null
        // and not disappear. The position is written flat as x and y here, without a pos object.
        row("seed village", "SeedMapVillage",
            R"({"id":"ai_0","name":"n","x":3,"y":4,"is_player":false,"power":1,"xp_total":1000,
                "town_hall_level":1,"troops_killed":0,"troops_lost":0,"victories":0,"alliance_name":"بدون اتحاد",
                "allianceId":null})");
        // Times are in milliseconds and the duration in seconds: 100001 - 1 = 100000 ms is the
        // 100.0 given. The empty object among the allied armies has to keep its place, and the
        // empty captive map must be written as well.
        row("army", "ArmyMovement",
            R"({"id":"31","origin_camp_id":"camp_2","target_id":"rebel_4","target_pos":{"x":4.0,"y":-7.5},
                "target_name":"n","troops":{"takabara":9},"mission":"attack","state":"returning","progress":12.5,
                "duration":100.0,"distance":10.0,"slowest_speed":60.0,"has_commander":true,"formation":"wedge",
                "allied_armies":[{"troops":{"spearman":2}},{}],"max_allied_armies":2,
                "loot":{"wood":5.0,"clay":0.0,"iron":0.0,"food":0.0},"departure_time":1,"arrival_time":100001,
                "wounded_units":{"takabara":1},"captive_units":{}})");
        // The attacker id is a text while origin_id holds the same digits as a number. Each must
        // keep its type, so the number may not be turned into a text on the way.
        row("incoming", "IncomingMovement",
            R"({"movement_id":"mv1","id":"7","attacker_id":"88","attacker_name":"n","mission":"attack",
                "duration":60.0,"distance":3.5,"troops":{"takabara":3},"done":false,"departure_time":1,
                "arrival_time":2,"attacker_pos":{"x":5.0,"y":0.0},"target_pos":{"x":0.0,"y":0.0},
                "origin_id":88,"banner":"red"})");
        row("shipment", "MerchantShipment",
            R"({"id":"merchant_1","merchant_id":1,"phase":"outgoing","target_id":"p2","target_name":"n",
                "source_name":"","cargo":{"wood":10.0,"clay":0.0,"iron":0.0,"food":0.0},"repeat_index":1,
                "distance":5.0,"xp_granted":false,"anti_return":false,"departure_time":1,"arrival_time":2,
                "duration":40.0,"target_pos":{"x":1.0,"y":2.0},"escort":true})");
        row("contingent", "CampContingent",
            R"({"owner_id":"player","owner_name":"n","troops":{"takabara":2},"can_recall":true,
                "has_commander":false})");
        // The empty alliance id and the empty list of contingents belong to the record's fixed
        // keys, so they are written even when they hold nothing.
        row("camp", "WorldCamp",
            R"({"id":"camp_1","pos":{"x":3.0,"y":4.0},"founder_id":"player","founder_name":"n",
                "village_name":"v","alliance_id":"","troops":{"takabara":2},"has_commander":true,
                "allied_contingents":[],"created_at":55,"wounded_spies":{"shadow_walker":1}})");
    }
    void a_full_record_comes_back_unchanged() {
        QFETCH(QString, kind);
        QFETCH(Json, record);
        // A key that is lost, added or moved fails here just as a changed value does. Whole and
        // fractional numbers of equal value do compare equal, so 2 against 2.0 passes.
        QCOMPARE(round_trip(kind, record), record);
    }

    void wrong_types_read_as_defaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");
        // Input and expected output are parsed alike, so both sides meet as JSON values and the
        // spacing inside the literals plays no part.
        const auto row = [](const char *name, const char *kind, const char *input, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(kind) << parsed(input) << parsed(expected);
        };
        // True is not taken for 1: food becomes 0.0 just like the text, the null and the list.
        row("resources", "ResourceAmounts", R"({"wood":"a","clay":null,"iron":[1],"food":true})",
            R"({"wood":0.0,"clay":0.0,"iron":0.0,"food":0.0})");
        // As soon as one key is present the whole set is written, with defaults for what is
        // missing or unusable. A duration of 2.9 is cut to 2 and not rounded to 3.
        row("build entry", "BuildQueueEntry", R"({"building_id":5,"end_time":"soon","duration":2.9})",
            R"({"building_id":"","plot_name":"","start_time":0,"end_time":0,"duration":2})");
        // The defaults here are not zeros: an unreadable quantity becomes 1 and the unit time 1000
        // ms. A unit time of 0 would leave the queue without a pace.
        row("training entry", "TrainingQueueEntry", R"({"unit_id":[],"quantity":"x"})",
            R"({"unit_id":"","quantity":1,"unit_duration":1000,"current_unit_start":0})");
        // The value is limited before it becomes an integer, since converting 1e300 to an int
        // directly is undefined in C++. Levels therefore stay between 0 and 1000.
        row("building level held", "BuildingEntry", R"({"level":1e300})", R"({"level":1000})");
        row("negative level", "BuildingEntry", R"({"level":-4})", R"({"level":0})");
        // A plain number is accepted as the pressure itself and is written back in the object
        // form, without an update time.
        row("bare pressure", "RoutePressure", R"(7.5)", R"({"pressure":7.5})");
        // Inside a troop map the entries are judged one by one: -3 becomes 0, 2.7 is cut to 2, and
        // the text is dropped together with its key. The round number does not read digits from a
        // text, so "1" gives 0.
        row("troops of a round", "CombatRound", R"({"round":"1","attacker_losses":{"a":-3,"b":"x","c":2.7}})",
            R"({"round":0,"attacker_losses":{"a":0,"c":2},"defender_losses":{},"attacker_morale":0.0,
                "defender_morale":0.0,"attacker_pressure":0.0,"defender_pressure":0.0})");
        // Ids are the exception to strict types: the number 17 is accepted as the text "17", so a
        // server that sends numeric ids still matches the game's text ids.
        row("numeric ids become texts", "PvpXpRecord", R"({"enemy_id":17,"timestamp":"x"})",
            R"({"enemy_id":"17","timestamp":0})");
        // Two policies in one record: a wrong kind falls back to "battle", while the optional
        // xp_earned, rounds and attacker_id are kept exactly as they came. The reader must not
        // throw on them or drop them.
        row("report keeps shapes it cannot read", "BattleReport",
            R"({"kind":3,"xp_earned":"many","rounds":{"r":1},"attacker_id":12})",
            R"({"id":"","time":"","unread":false,"kind":"battle","side":"attack","victory":false,"title":"",
                "body":"","target_id":"","target_name":"","xp_earned":"many","rounds":{"r":1},"attacker_id":12})");
        // The volume is held at its upper limit, 500 becoming 100, while a name of the wrong type
        // gives way to the default name.
        row("account volume held", "AccountState", R"({"music_volume":500,"name":7})",
            R"({"name":"بازیکن","avatar":"Assets/Images/Avatars/1.png","music_muted":false,"music_volume":100.0,
                "theme_mode":"day"})");
        // A list has no keys to look up, so the reader has to check for an object first. The
        // optional sender and reply keys stay out of the default output.
        row("not a record at all", "ChatMessage", R"([1,2,3])",
            R"({"id":"","sender_id":"","text":"","time":"","unread":false})");
    }
    void wrong_types_read_as_defaults() {
        QFETCH(QString, kind);
        QFETCH(Json, input);
        QFETCH(Json, expected);
        QCOMPARE(round_trip(kind, input), expected);
    }

    void slots_tell_null_from_an_empty_record() {
        // Null and a plain number both mean that no entry is there, so the slot holds no value.
        QVERIFY(!QueueCodecs::build_slot_from_json(Json()));
        QVERIFY(!QueueCodecs::build_slot_from_json(Json(3)));
        const BuildSlot empty = QueueCodecs::build_slot_from_json(Json::object());
        // An empty object gives a slot that does hold a value, marked as an empty record. It still
        // counts as free, so an order can be placed in it; the mark exists so that writing gives
        // {} again and not null.
        QVERIFY(empty && empty->empty_record);
        QVERIFY(slot_is_free(empty));
        QCOMPARE(QueueCodecs::build_slot_to_json(empty), Json::object());
        QCOMPARE(QueueCodecs::build_slot_to_json(std::nullopt), Json());
        // The three forms side by side in one map: null, an empty record and a real entry. Written
        // back, none may turn into another, and the slot names keep their order.
        const Json slot_map =
            parsed(R"({"extra":null,"secondary":{},"extra2":{"building_id":"Wall","plot_name":"",
            "start_time":0,"end_time":0,"duration":0}})");
        QCOMPARE(QueueCodecs::build_slots_to_json(QueueCodecs::build_slots_from_json(slot_map)), slot_map);
        // A value that is no map gives an empty slot map, which is written as {} and not as null.
        QCOMPARE(QueueCodecs::research_slots_to_json(QueueCodecs::research_slots_from_json(Json(5))),
                 Json::object());
    }

    void training_queues_read_the_older_form_and_keep_bad_values_empty() {
        // Barracks uses the list form with two entries that cannot be used: a quantity of 0 and a
        // bare number. Stable and archery_range use the older form, a single object in place of a
        // list, and Armory holds nothing readable.
        const Json raw =
            parsed(R"({"barracks":[{"unit_id":"takabara","quantity":2},{"unit_id":"x","quantity":0},7],
            "stable":{"unit_id":"light_cav","quantity":3,"start_time":55},"archery_range":{"unit_id":"short_bow"},
            "Armory":"broken"})");
        // Stands in for the game's training times. The light_cav at the stable gets its own 4000
        // ms, so the test can tell that the reader passes on both the building and the unit.
        const auto unit_time = [](const QString &building, const QString &unit) {
            return building == u"stable" && unit == u"light_cav" ? qint64(4'000) : qint64(1'000);
        };
        const TrainingQueues queues = QueueCodecs::training_queues_from_json(raw, unit_time, 999);
        // The takabara entry alone remains: bad entries are dropped one by one without giving up
        // the whole list.
        QCOMPARE(queues.at(QStringLiteral("barracks"))->size(), std::size_t(1));
        // The older start_time of 55 becomes the start of the current unit, and the missing unit
        // time is filled in from the callback. The last two fields, unset here, are the ones the
        // camp view uses.
        QCOMPARE(queues.at(QStringLiteral("stable"))->front(),
                 (TrainingQueueEntry{QStringLiteral("light_cav"), 3, 4'000, 55, {}, -1}));
        // No start time was given, so the entry starts at the moment passed to the reader, 999,
        // and not at 0, which would make it look long overdue.
        QCOMPARE(queues.at(QStringLiteral("archery_range"))->front().current_unit_start, qint64(999));
        // The key is kept although its value was unreadable: at() finds it, but the queue behind
        // it is unset. Writing turns it into an empty list, so the damaged text does not come
        // back.
        QVERIFY(!queues.at(QStringLiteral("Armory")));
        QCOMPARE(QueueCodecs::training_queues_to_json(queues)["Armory"], Json::array());
    }

    void figures_and_cells_read_safely() {
        // JSON has no way to write NaN, so a figure that is not finite is left out just like a
        // text. Of the three keys only wood remains.
        const Json figures = Json{{"wood", 360.5}, {"clay", "x"}, {"iron", std::nan("")}};
        QCOMPARE(CoreCodecs::figures_to_json(CoreCodecs::figures_from_json(figures)),
                 Json({{"wood", 360.5}}));
        // Coordinates are limited to a thousand million, which fits an int, before the conversion.
        // A text or a missing coordinate reads as 0.
        QCOMPARE(CoreCodecs::cell_from_json(Json{{"x", 1e300}, {"y", "4"}}), QPoint(1'000'000'000, 0));
        // The fraction is cut towards zero, so -3.9 becomes -3 and not -4.
        QCOMPARE(CoreCodecs::cell_from_json(Json{{"x", -3.9}}), QPoint(-3, 0));
    }

    void the_commander_comes_back_unchanged() {
        // Starts from the game's own initial commander and changes several fields, so that values
        // left at their defaults and values set by hand both make the trip.
        CommanderState commander = CommanderState::initial();
        commander.selected = true;
        commander.status = QStringLiteral("dead");
        commander.revive_at = 86'400'000;
        commander.inventory = {QStringLiteral("weapon_general")};
        commander.equipped[QStringLiteral("weapon")] = QStringLiteral("weapon_general");
        Json json;
        to_json(json, commander);
        CommanderState read;
        from_json(json, read);
        Json again;
        to_json(again, read);
        QCOMPARE(again, json);
        // Comparing the two JSON texts cannot reveal a field that the writer leaves out, since it
        // would be missing from both. The stats and the three listings are therefore checked on
        // the records themselves.
        QCOMPARE(read.base_stats, commander.base_stats);
        QCOMPARE(read.market_listings.size(), std::size_t(3));
    }

    void a_whole_game_comes_back_unchanged() {
        GameFixture f;
        f.gm->init_game();
        GameState &state = *f.gm->state;
        // The settings below fill places a new game may leave empty, such as job slots, lists and
        // optional maps, so their codecs run inside the whole state too. This slot is present by
        // name but holds no entry.
        state.village.build_queues = BuildSlotMap{{QStringLiteral("extra"), std::nullopt}};
        // The fields are given by position, so this line depends on their order in the struct. The
        // last one holds keys the game does not read, stored as JSON text.
        state.village.research_queue = ResearchQueueEntry{
            QStringLiteral("E1"), {}, {}, 3000, 1, 2, 1.5, false, {}, QByteArray(R"({"tier":1})")};
        state.village.weapon_upgrade_queue = WeaponUpgradeJob{};
        state.village.market_route_pressure =
            OrderedMap<QString, RoutePressure>{{QStringLiteral("wood_to_clay"), {}}};
        state.village.allied_garrisons = Json::array({Json{{"id", "g"}}});
        state.village.server_capacity = OrderedMap<QString, double>{{QStringLiteral("wood"), 5.0}};
        state.battle_reports.push_back(BattleReport{});
        // Armies and camps are held by shared pointer, reports and shipments by value. The codec
        // has to create the object behind the pointer when reading.
        state.village.armies.push_back(std::make_shared<ArmyMovement>());
        state.village.merchant_shipments.push_back(MerchantShipment{});
        state.world_camps.push_back(std::make_shared<WorldCamp>());
        state.incoming_supports.push_back(IncomingMovement{});
        Json json;
        to_json(json, state);
        GameState read;
        from_json(json, read);
        Json again;
        to_json(again, read);
        // Writing the state that was read must give the first JSON again, including key order.
        // Anything the reader loses shows as a difference here.
        QCOMPARE(again, json);
        // Looks into the first output directly: the stored text must have been merged into the
        // entry as an ordinary key. If the writer dropped it, both outputs would lack it and still
        // be equal.
        QCOMPARE(json["village"]["research_queue"]["tier"], Json(1));
        // The directory shares the ranking profiles again.
        QVERIFY(!read.ranking_players.empty());
        const auto &first = read.ranking_players.front();
        // This compares pointers and not contents: both places must hold the very same profile.
        // With two equal copies, a change made through the directory would no longer show in the
        // ranking.
        QCOMPARE(read.player_directory.at(first->id), first);
    }

    void a_village_record_starts_from_a_new_game() {
        VillageState village;
        // Each of the four keys has the wrong type. They must fall back one by one to a new
        // village's values, so the result equals a village that was never read from anything.
        from_json(parsed(R"({"name":5,"troops":[],"gold":"x","build_queues":7})"), village);
        Json json;
        to_json(json, village);
        Json fresh;
        to_json(fresh, VillageState{});
        QCOMPARE(json, fresh);
    }
};

// This main creates no application object. The whole-game test builds a GameFixture under it as
// well, so what that test uses has to work without an event loop.
QTEST_APPLESS_MAIN(TestRecordCodecs)
#include "test_record_codecs.moc"
