// Every server operation against the fake server: its method, request
// target, body and what it leaves in the client's caches; the no-session
// shortcut for each; and the encoding of ids and texts in paths and queries.
#include "fixture_online.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

using Call = std::function<QCoro::Task<ApiResult>(OnlineClient &)>;

// What the caches hold before each operation runs, so that a change shows.
const char *SEED_ACCOUNT = R"({"id":"p1","username":"ali","village":{"id":"v1","name":"Old"}})";
// Equal to the "village" object inside SEED_ACCOUNT, because a single account fetch fills both
// caches. Change one and the other must follow, or rows that leave the village alone will fail.
const char *SEED_VILLAGE = R"({"id":"v1","name":"Old"})";
// The seeds differ from the answers in the table, so a cache that was overwritten by mistake
// cannot pass for an untouched one.
const char *SEED_MARKET = R"({"capacity":1})";
const char *SEED_ALLIANCE = R"({"id":"al0"})";
const char *SEED_SEARCH = R"([{"id":"al0"}])";
const char *SEED_UNREAD = R"({"reports":0,"messages":0})";

// One cache that an operation changes. The name has to be one of CACHE_NAMES; with another name
// the entry matches nothing, and the seed is expected in its place.
struct CacheExpectation {
    const char *cache;
    const char *value; // JSON text
};

// One row of the table: the call to make, the request it must produce, the answer it gets and the
// state it must leave behind. The signed-in and the signed-out test both run over the same rows.
struct OperationCase {
    // Shown as the name of the test row, so variants of one operation carry a note of what sets
    // them apart.
    const char *name;
    // Starts the operation on the client passed in. The client must outlive the returned task,
    // which may still use it after the first suspension.
    Call call;
    QByteArray method;
    // The request target as it stands on the wire, percent-encoding and query included.
    QByteArray target;
    // Null means more than an empty body: the request must then have no Content-Type header
    // either.
    const char *body = nullptr; // the JSON body, or none at all
    // Serves twice: the fake server sends it, and the result's data is compared with it.
    const char *answer = "{}";
    // Caches left out here must still hold their seed. The cancel_research row, for example, gets
    // an answer with a village in it but lists no cache, so that village must not be taken over.
    std::vector<CacheExpectation> caches = {}; // the caches it changes, with their new value
    // False for the sign-in calls: these must send no Authorization header even from a signed-in
    // client, and the signed-out test skips them.
    bool needs_session = true;
    // When set, the session file must hold this token after the call.
    const char *new_token = nullptr; // sign-in: the token taken
};

// Keeps the rows short: turns pairs of unit id and count into the client's own type. The ids go
// through Latin-1, which is enough for the plain ASCII names used here.
TroopCounts troops(std::initializer_list<std::pair<const char *, qint64>> counts) {
    TroopCounts result;
    for (const auto &[id, count] : counts)
        result.insert({QString::fromLatin1(id), count});
    return result;
}

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. Tests pick a row by its index, which lets a plain int travel through the QTest data
// table instead of the struct. A new operation needs one new row here, and both tests cover it.
const std::vector<OperationCase> &operation_cases() {
    static const std::vector<OperationCase> cases = {
        // sign-in and account
        {"register_account",
         [](OnlineClient &c) { return c.register_account("ali", "pw", "دژ"); },
         "POST",
         "/api/v1/auth/register",
         R"({"username":"ali","password":"pw","village_name":"دژ"})",
         R"({"access_token":"tok-2"})",
         {},
         false,
         "tok-2"},
        {"login",
         [](OnlineClient &c) { return c.login("ali", "pw"); },
         "POST",
         "/api/v1/auth/login",
         R"({"username":"ali","password":"pw"})",
         R"({"access_token":"tok-2"})",
         {},
         false,
         "tok-2"},
        {"login_telegram",
         [](OnlineClient &c) { return c.login_telegram("query_id=1&hash=ab"); },
         "POST",
         "/api/v1/auth/telegram",
         R"({"init_data":"query_id=1&hash=ab"})",
         R"({"access_token":"tok-2"})",
         {},
         false,
         "tok-2"},
        {"login_bale",
         [](OnlineClient &c) { return c.login_bale("user=7"); },
         "POST",
         "/api/v1/auth/bale",
         R"({"init_data":"user=7"})",
         R"({"access_token":"tok-2"})",
         {},
         false,
         "tok-2"},
        {"fetch_account",
         [](OnlineClient &c) { return c.fetch_account(); },
         "GET",
         "/api/v1/me",
         nullptr,
         R"({"id":"p9","username":"new","village":{"id":"v9","name":"N"}})",
         {{"account", R"({"id":"p9","username":"new","village":{"id":"v9","name":"N"}})"},
          {"village", R"({"id":"v9","name":"N"})"}}},
        {"fetch_account without village",
         [](OnlineClient &c) { return c.fetch_account(); },
         "GET",
         "/api/v1/me",
         nullptr,
         R"({"id":"p9","username":"new"})",
         {{"account", R"({"id":"p9","username":"new"})"}, {"village", "{}"}}},

        // village, queues and progress
        {"fetch_village",
         [](OnlineClient &c) { return c.fetch_village(); },
         "GET",
         "/api/v1/village",
         nullptr,
         R"({"id":"v1","name":"Fresh","server_time":5})",
         {{"village", R"({"id":"v1","name":"Fresh","server_time":5})"}}},
        {"fetch_village_live", [](OnlineClient &c) { return c.fetch_village_live(); }, "GET",
         "/api/v1/village/live", nullptr, R"({"troops":{}})"},
        {"save_village_state",
         [](OnlineClient &c) {
             // The bodies are compared as bytes, so key order counts. Json is the ordered kind and
             // keeps "resources" before "gold"; a sorting JSON type would put "gold" first and
             // fail the row.
             return c.save_village_state(parse_json(R"({"resources":{"wood":1.5},"gold":5})"));
         },
         "PUT", "/api/v1/village/state", R"({"resources":{"wood":1.5},"gold":5})"},
        {"rename_village",
         [](OnlineClient &c) { return c.rename_village("دژ نو"); },
         "PATCH",
         "/api/v1/village/name",
         R"({"name":"دژ نو"})",
         "{}",
         {{"village", R"({"id":"v1","name":"دژ نو"})"}}},
        {"update_test_settings", [](OnlineClient &c) { return c.update_test_settings(true, false); }, "PUT",
         "/api/v1/test/settings", R"({"speed_10x":true,"ignore_building_prerequisites":false})"},
        {"start_building on a plot",
         [](OnlineClient &c) { return c.start_building("Marketplace", "EmptyPlot2"); }, "POST",
         "/api/v1/village/build", R"({"building_id":"Marketplace","plot_name":"EmptyPlot2"})"},
        {"start_building upgrade keeps the empty plot name",
         [](OnlineClient &c) { return c.start_building("town_hall", ""); }, "POST", "/api/v1/village/build",
         R"({"building_id":"town_hall","plot_name":""})"},
        {"start_training", [](OnlineClient &c) { return c.start_training("barracks", "spearman", 5); },
         "POST", "/api/v1/village/train", R"({"building_id":"barracks","unit_id":"spearman","quantity":5})"},
        {"cancel_training defaults", [](OnlineClient &c) { return c.cancel_training("barracks"); }, "POST",
         "/api/v1/village/train/cancel", R"({"building_id":"barracks","quantity":0,"queue_index":0})"},
        {"cancel_training", [](OnlineClient &c) { return c.cancel_training("stable", 1, 2); }, "POST",
         "/api/v1/village/train/cancel", R"({"building_id":"stable","quantity":1,"queue_index":2})"},
        {"reorder_training", [](OnlineClient &c) { return c.reorder_training("barracks", 2, 0); }, "POST",
         "/api/v1/village/train/reorder", R"({"building_id":"barracks","from_index":2,"to_index":0})"},
        {"start_research", [](OnlineClient &c) { return c.start_research("E1"); }, "POST",
         "/api/v1/research/start", R"({"research_id":"E1"})"},
        {"cancel_research primary by default", [](OnlineClient &c) { return c.cancel_research(); }, "POST",
         "/api/v1/research/cancel", R"({"queue_slot":"primary"})",
         R"({"refund":2400,"village":{"id":"v1"}})"},
        {"cancel_research extra slot", [](OnlineClient &c) { return c.cancel_research("secondary"); }, "POST",
         "/api/v1/research/cancel", R"({"queue_slot":"secondary"})"},
        {"start_weapon_upgrade", [](OnlineClient &c) { return c.start_weapon_upgrade("spearman"); }, "POST",
         "/api/v1/armory/upgrade", R"({"unit_id":"spearman"})"},
        {"start_treatment",
         [](OnlineClient &c) {
             // The counts travel as an object keyed by unit id, not as a list of pairs.
             return c.start_treatment(troops({{"spearman", 3}, {"takabara", 1}}));
         },
         "POST", "/api/v1/hospital/treat", R"({"units":{"spearman":3,"takabara":1}})"},
        {"upgrade_unit_star", [](OnlineClient &c) { return c.upgrade_unit_star("short_bow"); }, "POST",
         "/api/v1/units/star", R"({"unit_id":"short_bow"})"},

        // world and armies
        {"fetch_world_villages", [](OnlineClient &c) { return c.fetch_world_villages(12, -3, 100); }, "GET",
         "/api/v1/world/villages?center_x=12&center_y=-3&radius=100", nullptr, "[]"},
        {"fetch_world_rebels", [](OnlineClient &c) { return c.fetch_world_rebels(12, -3, 100); }, "GET",
         "/api/v1/world/rebels?center_x=12&center_y=-3&radius=100", nullptr, "[]"},
        {"fetch_world_camps", [](OnlineClient &c) { return c.fetch_world_camps(0, 0, 100); }, "GET",
         "/api/v1/world/camps?center_x=0&center_y=0&radius=100", nullptr, "[]"},
        {"preview_rebel", [](OnlineClient &c) { return c.preview_rebel(4, -7); }, "POST",
         "/api/v1/rebels/preview", R"({"x":4,"y":-7})"},
        {"dispatch_army defaults, no position",
         [](OnlineClient &c) {
             // With the later arguments left out, their defaults still go into the body, down to
             // the empty camp id. The position is the exception: without one, target_x and
             // target_y are missing altogether.
             return c.dispatch_army("v2", troops({{"spearman", 10}}), "attack");
         },
         "POST", "/api/v1/armies/dispatch",
         R"({"target_village_id":"v2","troops":{"spearman":10},"mission":"attack","include_commander":false,)"
         R"("origin_camp_id":"","retreat_threshold":22.0,"formation":"balanced"})"},
        {"dispatch_army with a position cut toward zero",
         [](OnlineClient &c) {
             // The fractions are cut off, not rounded down: 12.7 becomes 12 and -3.2 becomes -3,
             // where rounding down would give -4. The two coordinates come last in the body.
             return c.dispatch_army("camp_3", troops({{"short_bow", 4}, {"spearman", 2}}), "camp_attack",
                                    true, QPointF(12.7, -3.2), "camp_1", 40.0, "wedge");
         },
         "POST", "/api/v1/armies/dispatch",
         R"({"target_village_id":"camp_3","troops":{"short_bow":4,"spearman":2},"mission":"camp_attack",)"
         R"("include_commander":true,"origin_camp_id":"camp_1","retreat_threshold":40.0,"formation":"wedge",)"
         R"("target_x":12,"target_y":-3})"},
        {"recall_movement", [](OnlineClient &c) { return c.recall_movement("m1"); }, "POST",
         "/api/v1/army/recall", R"({"movement_id":"m1"})"},
        {"recall_camp", [](OnlineClient &c) { return c.recall_camp("c1"); }, "POST", "/api/v1/camps/recall",
         R"({"camp_id":"c1"})"},
        {"recall_shipment", [](OnlineClient &c) { return c.recall_shipment("s1"); }, "POST",
         "/api/v1/market/recall", R"({"shipment_id":"s1"})"},

        // market
        {"fetch_market",
         [](OnlineClient &c) { return c.fetch_market(); },
         "GET",
         "/api/v1/market",
         nullptr,
         R"({"capacity":500,"rates":{"wood_to_clay":0.8},"village":{"id":"v1"}})",
         {{"market_state", R"({"capacity":500,"rates":{"wood_to_clay":0.8},"village":{"id":"v1"}})"}}},
        {"exchange_market", [](OnlineClient &c) { return c.exchange_market("wood", "clay", 100); }, "POST",
         "/api/v1/market/exchange", R"({"source":"wood","target":"clay","amount":100})",
         R"({"received":80,"market":{"capacity":2}})"},
        {"send_merchant",
         [](OnlineClient &c) {
             // The four amounts stand for wood, clay, iron and food, in that order. Whole amounts
             // are written without a fraction, 100 and not 100.0, and the zero ones are sent as
             // well.
             return c.send_merchant("v5", ResourceAmounts{100.0, 0.0, 50.0, 0.0});
         },
         "POST", "/api/v1/market/merchants/send",
         R"({"target_village_id":"v5","cargo":{"wood":100,"clay":0,"iron":50,"food":0}})"},

        // commander
        {"upgrade_commander sends no body", [](OnlineClient &c) { return c.upgrade_commander(); }, "POST",
         "/api/v1/commander/upgrade", nullptr},
        {"equip_commander_item", [](OnlineClient &c) { return c.equip_commander_item("sword_1"); }, "POST",
         "/api/v1/commander/items/equip", R"({"item_id":"sword_1"})"},
        {"fetch_commander_market", [](OnlineClient &c) { return c.fetch_commander_market(); }, "GET",
         "/api/v1/commander/market", nullptr, R"({"listings":[]})"},
        {"list_commander_item_for_sale",
         [](OnlineClient &c) { return c.list_commander_item_for_sale("sword_1", 250); }, "POST",
         "/api/v1/commander/market/list", R"({"item_id":"sword_1","price":250})"},
        {"buy_commander_listing", [](OnlineClient &c) { return c.buy_commander_listing("L1"); }, "POST",
         "/api/v1/commander/market/buy", R"({"listing_id":"L1"})"},
        {"cancel_commander_listing", [](OnlineClient &c) { return c.cancel_commander_listing("L1"); }, "POST",
         "/api/v1/commander/market/cancel", R"({"listing_id":"L1"})"},

        // item store and test gold
        {"fetch_shop_catalog", [](OnlineClient &c) { return c.fetch_shop_catalog(); }, "GET",
         "/api/v1/shop/catalog", nullptr},
        {"fetch_inventory", [](OnlineClient &c) { return c.fetch_inventory(); }, "GET", "/api/v1/inventory",
         nullptr},
        {"buy_item", [](OnlineClient &c) { return c.buy_item("shield", 2); }, "POST", "/api/v1/shop/buy-item",
         R"({"family":"shield","tier":2})"},
        {"buy_resource_package", [](OnlineClient &c) { return c.buy_resource_package("food", 3); }, "POST",
         "/api/v1/shop/buy-resources", R"({"resource_id":"food","tier":3})"},
        {"use_item", [](OnlineClient &c) { return c.use_item("shield", 1); }, "POST", "/api/v1/items/use",
         R"({"family":"shield","tier":1})"},
        {"use_item with a target", [](OnlineClient &c) { return c.use_item("teleport", 1, 5, -6); }, "POST",
         "/api/v1/items/use", R"({"family":"teleport","tier":1,"target_x":5,"target_y":-6})"},
        {"use_item with half a target sends none",
         [](OnlineClient &c) { return c.use_item("teleport", 1, 5, std::nullopt); }, "POST",
         "/api/v1/items/use", R"({"family":"teleport","tier":1})"},
        {"transfer_inventory_resource",
         [](OnlineClient &c) { return c.transfer_inventory_resource("wood", 300); }, "POST",
         "/api/v1/inventory/transfer", R"({"resource_id":"wood","amount":300})"},
        {"purchase_test_gold", [](OnlineClient &c) { return c.purchase_test_gold(1000); }, "POST",
         "/api/v1/gold/test-purchase", R"({"amount":1000})"},

        // live events and daily missions
        {"fetch_liveops_events", [](OnlineClient &c) { return c.fetch_liveops_events(); }, "GET",
         "/api/v1/liveops/events", nullptr, R"({"server_time_utc":"x","events":[]})"},
        {"fetch_liveops_leaderboard", [](OnlineClient &c) { return c.fetch_liveops_leaderboard("spring 2"); },
         "GET", "/api/v1/liveops/events/spring%202/leaderboard", nullptr, R"({"entries":[]})"},
        {"claim_all_liveops_rewards without version",
         [](OnlineClient &c) { return c.claim_all_liveops_rewards("ev1", "1700000000.5-42"); }, "POST",
         "/api/v1/liveops/events/ev1/claim_all", R"({"idempotency_key":"1700000000.5-42"})"},
        {"claim_all_liveops_rewards with version",
         [](OnlineClient &c) { return c.claim_all_liveops_rewards("ev1", "k-1", 7); }, "POST",
         "/api/v1/liveops/events/ev1/claim_all",
         R"({"idempotency_key":"k-1","expected_progress_version":7})"},
        {"fetch_daily_missions", [](OnlineClient &c) { return c.fetch_daily_missions(); }, "GET",
         "/api/v1/daily-missions", nullptr},
        {"reroll_daily_mission", [](OnlineClient &c) { return c.reroll_daily_mission("m2"); }, "POST",
         "/api/v1/daily-missions/reroll", R"({"mission_id":"m2"})"},
        {"claim_daily_chest", [](OnlineClient &c) { return c.claim_daily_chest("chest1"); }, "POST",
         "/api/v1/daily-missions/claim-chest", R"({"chest_id":"chest1"})"},
        {"claim_daily_chest with a choice", [](OnlineClient &c) { return c.claim_daily_chest("chest3", 2); },
         "POST", "/api/v1/daily-missions/claim-chest", R"({"chest_id":"chest3","choice_index":2})"},

        // alliances
        {"fetch_alliances",
         [](OnlineClient &c) { return c.fetch_alliances("a b"); },
         "GET",
         "/api/v1/alliances?query=a%20b",
         nullptr,
         R"([{"id":"al1","members":[{"id":"p1","power":3}]}])",
         {{"alliance_search_results", R"([{"id":"al1","members":[{"id":"p1","power":3}]}])"}}},
        {"fetch_alliances empty query",
         [](OnlineClient &c) { return c.fetch_alliances(); },
         "GET",
         "/api/v1/alliances?query=",
         nullptr,
         "[]",
         {{"alliance_search_results", "[]"}}},
        {"fetch_alliance",
         [](OnlineClient &c) { return c.fetch_alliance(); },
         "GET",
         "/api/v1/alliance",
         nullptr,
         R"({"id":"al1","name":"X","viewer_role":"leader"})",
         {{"alliance_state", R"({"id":"al1","name":"X","viewer_role":"leader"})"}}},
        {"fetch_alliance without one",
         [](OnlineClient &c) { return c.fetch_alliance(); },
         "GET",
         "/api/v1/alliance",
         nullptr,
         "null",
         {{"alliance_state", "{}"}}},
        {"create_alliance", [](OnlineClient &c) { return c.create_alliance("Lions", "LN", "open"); }, "POST",
         "/api/v1/alliances", R"({"name":"Lions","tag":"LN","join_policy":"open"})"},
        {"join_alliance", [](OnlineClient &c) { return c.join_alliance("al1"); }, "POST",
         "/api/v1/alliances/join", R"({"alliance_id":"al1"})",
         R"({"outcome":"joined","alliance":{"id":"al1"}})"},
        {"handle_alliance_request", [](OnlineClient &c) { return c.handle_alliance_request("p3", true); },
         "POST", "/api/v1/alliance/requests/handle", R"({"applicant_id":"p3","accept":true})"},
        {"set_alliance_role", [](OnlineClient &c) { return c.set_alliance_role("p3", "officer"); }, "PATCH",
         "/api/v1/alliance/members/role", R"({"member_id":"p3","role":"officer"})"},
        {"send_alliance_message", [](OnlineClient &c) { return c.send_alliance_message("سلام"); }, "POST",
         "/api/v1/alliance/messages", R"({"text":"سلام"})"},
        {"send_alliance_message as a reply",
         [](OnlineClient &c) { return c.send_alliance_message("hi", "msg7"); }, "POST",
         "/api/v1/alliance/messages", R"({"text":"hi","reply_to_id":"msg7"})"},
        {"leave_alliance", [](OnlineClient &c) { return c.leave_alliance(); }, "POST",
         "/api/v1/alliance/leave", nullptr},
        {"update_alliance emblem alone",
         [](OnlineClient &c) { return c.update_alliance(std::nullopt, std::nullopt, std::nullopt, "3.png"); },
         "PATCH", "/api/v1/alliance", R"({"emblem":"3.png"})"},
        {"update_alliance settings",
         [](OnlineClient &c) { return c.update_alliance("desc", "request", "", std::nullopt); }, "PATCH",
         "/api/v1/alliance", R"({"description":"desc","join_policy":"request","announcement":""})"},
        {"kick_alliance_member", [](OnlineClient &c) { return c.kick_alliance_member("p4"); }, "POST",
         "/api/v1/alliance/members/kick", R"({"player_id":"p4"})"},
        {"transfer_alliance_leadership", [](OnlineClient &c) { return c.transfer_alliance_leadership("p4"); },
         "POST", "/api/v1/alliance/leadership", R"({"player_id":"p4"})"},
        {"recall_alliance_support", [](OnlineClient &c) { return c.recall_alliance_support("ct1"); }, "POST",
         "/api/v1/alliance/support/recall", R"({"contingent_id":"ct1"})"},
        {"request_alliance_branch", [](OnlineClient &c) { return c.request_alliance_branch("al2", 2); },
         "POST", "/api/v1/alliance/branches", R"({"parent_alliance_id":"al2","branch_number":2})"},
        {"handle_alliance_branch_request",
         [](OnlineClient &c) { return c.handle_alliance_branch_request("br1", false); }, "POST",
         "/api/v1/alliance/branches/handle", R"({"request_id":"br1","accept":false})"},

        // messages, reports, rankings and profiles
        {"fetch_conversations", [](OnlineClient &c) { return c.fetch_conversations(); }, "GET",
         "/api/v1/messages/conversations?page=1&page_size=50", nullptr, R"({"items":[]})"},
        {"fetch_conversation", [](OnlineClient &c) { return c.fetch_conversation("p5"); }, "GET",
         "/api/v1/messages/conversation/p5?page=1&page_size=100", nullptr},
        {"send_direct_message", [](OnlineClient &c) { return c.send_direct_message("p5", "hi"); }, "POST",
         "/api/v1/messages", R"({"recipient_id":"p5","text":"hi"})"},
        {"send_direct_message as a reply",
         [](OnlineClient &c) { return c.send_direct_message("p5", "hi", "m3"); }, "POST", "/api/v1/messages",
         R"({"recipient_id":"p5","text":"hi","reply_to_id":"m3"})"},
        {"fetch_message_unread",
         [](OnlineClient &c) { return c.fetch_message_unread(); },
         "GET",
         "/api/v1/messages/unread",
         nullptr,
         R"({"reports":2,"messages":5})",
         {{"message_unread", R"({"reports":2,"messages":5})"}}},
        {"mark_report_read", [](OnlineClient &c) { return c.mark_report_read("r9"); }, "POST",
         "/api/v1/reports/r9/read", nullptr, R"({"unread":{"reports":1,"messages":0}})"},
        {"fetch_rankings defaults", [](OnlineClient &c) { return c.fetch_rankings("power"); }, "GET",
         "/api/v1/rankings?category=power&limit=50&offset=0", nullptr, R"({"entries":[]})"},
        {"fetch_rankings", [](OnlineClient &c) { return c.fetch_rankings("alliance", 100, 0); }, "GET",
         "/api/v1/rankings?category=alliance&limit=100&offset=0", nullptr},
        {"fetch_player_profile", [](OnlineClient &c) { return c.fetch_player_profile("p5"); }, "GET",
         "/api/v1/players/p5/profile", nullptr},
    };
    // A reference to the static table, not a copy: callers keep references to single rows after
    // this returns.
    return cases;
}

// Reads a cache by its name, so that one loop can compare all of them. A new cache has to be added
// here, in seed_value() and in CACHE_NAMES together.
Json cache_value(const OnlineClient &client, const QByteArray &name) {
    if (name == "account")
        return client.account();
    if (name == "village")
        return client.village();
    if (name == "market_state")
        return client.market_state();
    if (name == "alliance_state")
        return client.alliance_state();
    if (name == "alliance_search_results")
        return client.alliance_search_results();
    // The last name needs no test of its own. A name unknown to both functions would therefore
    // compare the unread counts with their own seed and pass without checking anything.
    return client.message_unread();
}

// The caches compared after an operation, whether or not its row mentions them. One that is
// missing from this list can change unnoticed.
const QList<QByteArray> CACHE_NAMES = {
    "account", "village", "market_state", "alliance_state", "alliance_search_results", "message_unread"};

// The counterpart of cache_value(): what the named cache holds before the operation runs. The text
// is parsed anew on each call, so the caller may change the value it gets.
Json seed_value(const QByteArray &name) {
    if (name == "account")
        return parse_json(SEED_ACCOUNT);
    if (name == "village")
        return parse_json(SEED_VILLAGE);
    if (name == "market_state")
        return parse_json(SEED_MARKET);
    if (name == "alliance_state")
        return parse_json(SEED_ALLIANCE);
    if (name == "alliance_search_results")
        return parse_json(SEED_SEARCH);
    // Falls through for "message_unread", just as cache_value() does; the two must keep the same
    // last case.
    return parse_json(SEED_UNREAD);
}

} // namespace

// Two tests share the operation table, one signed in and one signed out. The other two cover what
// the table does not: odd ids in paths and queries, and caches after a failed answer.
class TestOnlineOperations : public QObject {
    Q_OBJECT
  private slots:
    // QTest runs this once before the tests, so the proxy setting is in place before the first
    // client is built.
    void initTestCase() { use_no_proxy(); }

    void every_operation_data();
    void every_operation();
    // QTest looks for the rows under the name of the test plus "_data", so the second test needs
    // its own slot to reuse the same rows.
    void every_operation_needs_the_session_data() { every_operation_data(); }
    void every_operation_needs_the_session();
    void ids_are_encoded_data();
    void ids_are_encoded();
    void failed_fetches_keep_their_caches();
};

void TestOnlineOperations::every_operation_data() {
    // The column name and type must match the QFETCH(int, index) in both tests.
    QTest::addColumn<int>("index");
    const auto &cases = operation_cases();
    // The counter is an int because it is streamed into the row as it is, and QTest insists on the
    // exact type of the column.
    for (int i = 0; i < static_cast<int>(cases.size()); ++i)
        QTest::newRow(cases[i].name) << i;
}

// Seeds the caches, runs one operation, then checks the result, the request and the caches in
// turn. Each row builds its own fixture, so no token, queued answer or cache carries over from the
// row before.
void TestOnlineOperations::every_operation() {
    QFETCH(int, index);
    const OperationCase &row = operation_cases()[static_cast<std::size_t>(index)];
    OnlineFixture fixture;
    // The fixture's constructor starts the server without reporting how that went; a server that
    // is not listening shows up here instead of as a puzzling network error later.
    QVERIFY(fixture.server.is_listening());
    // This token must be the one in the "Bearer tok-1" check below.
    auto client = fixture.signed_in_client(QStringLiteral("tok-1"));

    // Seed every cache.
    fixture.server.enqueue(ScriptedResponse::json(200, SEED_ACCOUNT));
    // This one answer fills two caches, the account and the village inside it.
    QVERIFY(run(client->fetch_account())->ok);
    // These caches are set directly, without a request, so no further answers have to be queued
    // for them.
    client->set_market_state(parse_json(SEED_MARKET));
    client->set_alliance_state(parse_json(SEED_ALLIANCE));
    client->set_message_unread(parse_json(SEED_UNREAD));
    // Assigned through the reference the accessor returns, unlike the caches above, which have
    // setters.
    client->alliance_search_results() = parse_json(SEED_SEARCH);
    // Drops the record of the seeding fetch. It must come after that fetch and before the
    // operation, or the count below would be 2 instead of 1.
    fixture.server.clear_requests();

    // Queued before the call starts, so that it is ready when the request arrives; otherwise the
    // operation would get the default answer.
    fixture.server.enqueue(ScriptedResponse::json(200, row.answer));
    const auto result = run(row.call(*client));
    // An empty result means that the call did not finish within run()'s time limit. It has to be
    // ruled out before the result is dereferenced.
    QVERIFY(result);
    QVERIFY2(result->ok, qPrintable(result->error));
    // The expected value goes through parse_answer_body(), not parse_json(), so both sides have
    // been read by the same rules. This also holds for the row whose answer is a bare null.
    QCOMPARE(*result->data, parse_answer_body(row.answer));

    // Exactly one: an operation that silently fetched something else afterwards would fail here.
    QCOMPARE(fixture.server.request_count(), 1);
    const RecordedRequest &request = fixture.server.last_request();
    QCOMPARE(request.method, row.method);
    QCOMPARE(request.target, row.target);
    // compact_json() removes layout but keeps key order and number form, and the comparison is
    // byte for byte. A threshold sent as 22 instead of 22.0 would fail, as would two keys that
    // changed places.
    QCOMPARE(request.body, row.body ? compact_json(row.body) : QByteArray());
    // Present exactly when there is a body, so a POST without one, such as leave_alliance, must
    // not claim a type.
    QCOMPARE(request.has_header("Content-Type"), row.body != nullptr);
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    // The client is signed in for every row, so for the sign-in calls this proves that the old
    // token is held back, not just that there was none to send.
    QCOMPARE(request.has_header("Authorization"), row.needs_session);
    if (row.needs_session)
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
    // The version goes with the list of events and with nothing else. The comparison takes the
    // whole target, so the leaderboard and claim_all paths beneath it must not carry the header.
    QCOMPARE(request.has_header("X-Client-Version"), row.target == "/api/v1/liveops/events");
    if (request.has_header("X-Client-Version"))
        QCOMPARE(request.header("X-Client-Version"), QByteArray("1.0.0"));

    // Goes through all the caches and not just those the row lists, which is how an unwanted
    // change comes to light.
    for (const QByteArray &name : CACHE_NAMES) {
        // The seed is expected unless the row says otherwise. For "fetch_account without village"
        // the village starts as the seed and is replaced by {}, so the old village must be gone.
        Json expected = seed_value(name);
        for (const CacheExpectation &change : row.caches) {
            // The QByteArray on the left makes this compare the text, not two pointers.
            if (name == change.cache)
                expected = parse_json(change.value);
        }
        // The name goes into the failure message; without it a failed row would not tell which
        // cache was wrong.
        QVERIFY2(cache_value(*client, name) == expected, name.constData());
    }

    // Being authenticated proves little here, since the client already was. The file tells more:
    // it held "tok-1" from the fixture, so finding "tok-2" means that the new token replaced it on
    // disk.
    if (row.new_token) {
        QVERIFY(client->is_authenticated());
        QCOMPARE(SessionFile::read_token(fixture.session_path()), std::optional<QString>(row.new_token));
    }
}

// Without a session an operation must fail at once, with a 401 made up by the client itself and no
// request sent.
void TestOnlineOperations::every_operation_needs_the_session() {
    QFETCH(int, index);
    const OperationCase &row = operation_cases()[static_cast<std::size_t>(index)];
    // In a test with data rows this skips the current row alone; the remaining rows still run.
    if (!row.needs_session)
        QSKIP("a sign-in operation works without a session");
    OnlineFixture fixture;
    // The fixture's folder is new and no token has been written to it, so the client finds no
    // session.
    auto client = fixture.signed_out_client();
    const auto result = run(row.call(*client));
    QVERIFY(result);
    QVERIFY(!result->ok);
    // The same status a server would give for a missing sign-in, so callers can treat both alike.
    QCOMPARE(result->status, 401);
    QCOMPARE(result->error, QStringLiteral("ابتدا وارد حساب شوید"));
    QVERIFY(!result->has_data());
    // Gives the event loop a turn, so that a request sent in spite of the error has a chance to
    // reach the server before the count is read.
    QTest::qWait(0);
    QCOMPARE(fixture.server.request_count(), 0);
}

// Covers the three places where a caller's text enters a target: a path segment, a path segment
// followed by a query, and a query value.
void TestOnlineOperations::ids_are_encoded_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("target"); // empty: nothing may be sent

    // The order matters: ids_are_encoded() compares with the bare numbers 0 to 5 and takes
    // anything else as ALLIANCES. A new entry has to be given its number there too.
    enum { PROFILE, REPORT, CONVERSATION, LEADERBOARD, CLAIM_ALL, RANKINGS, ALLIANCES };
    // Letters, digits and the marks - . _ ~ are unreserved in URLs, so encoding must leave them
    // alone.
    QTest::newRow("unreserved id unchanged")
        << int(PROFILE) << QStringLiteral("Ab-9_.~") << QByteArray("/api/v1/players/Ab-9_.~/profile");
    // Left as it is, the slash would split the id in two and address another path.
    QTest::newRow("slash stays in its segment")
        << int(PROFILE) << QStringLiteral("a/b") << QByteArray("/api/v1/players/a%2Fb/profile");
    // A bare ? would begin the query and a bare # the fragment, cutting the path short before
    // "/profile".
    QTest::newRow("query and fragment marks")
        << int(PROFILE) << QStringLiteral("x?y#z") << QByteArray("/api/v1/players/x%3Fy%23z/profile");
    // Two letters of two UTF-8 bytes each, so four escapes: D8 AF for the first and DA 98 for the
    // second.
    QTest::newRow("Persian id as UTF-8")
        << int(PROFILE) << QStringLiteral("دژ") << QByteArray("/api/v1/players/%D8%AF%DA%98/profile");
    // An empty id would leave an empty segment, as in players//profile, so the call is refused.
    QTest::newRow("empty id") << int(PROFILE) << QString() << QByteArray();
    // Encoding cannot help with dots, as they are unreserved. A segment that is just "." or ".."
    // has a meaning of its own in a path, ".." being a step up, so both are refused.
    QTest::newRow("dot id") << int(PROFILE) << QStringLiteral(".") << QByteArray();
    QTest::newRow("dot-dot id") << int(REPORT) << QStringLiteral("..") << QByteArray();
    // This one is allowed: once the slash is %2F the segment reads "..%2Fme", which is no longer a
    // step up.
    QTest::newRow("dot-dot inside one segment")
        << int(REPORT) << QStringLiteral("../me") << QByteArray("/api/v1/reports/..%2Fme/read");
    QTest::newRow("report id unchanged")
        << int(REPORT) << QStringLiteral("r-77") << QByteArray("/api/v1/reports/r-77/read");
    // Only the blank in the id is escaped; the ? and & that the client adds for the paging must
    // stay as they are.
    QTest::newRow("conversation id with a blank")
        << int(CONVERSATION) << QStringLiteral("p 1")
        << QByteArray("/api/v1/messages/conversation/p%201?page=1&page_size=100");
    QTest::newRow("conversation with empty id") << int(CONVERSATION) << QString() << QByteArray();
    QTest::newRow("event id with a blank") << int(LEADERBOARD) << QStringLiteral("spring 2")
                                           << QByteArray("/api/v1/liveops/events/spring%202/leaderboard");
    // Both slashes are escaped, so the dots between them never form a segment of their own.
    QTest::newRow("event id with a slash") << int(CLAIM_ALL) << QStringLiteral("e/../x")
                                           << QByteArray("/api/v1/liveops/events/e%2F..%2Fx/claim_all");
    QTest::newRow("empty event id") << int(CLAIM_ALL) << QString() << QByteArray();
    // With & and = escaped, "limit=1" remains part of the category's value and the client's own
    // limit=50 is the only limit in the query.
    QTest::newRow("ranking category cannot add parameters")
        << int(RANKINGS) << QStringLiteral("power&limit=1")
        << QByteArray("/api/v1/rankings?category=power%26limit%3D1&limit=50&offset=0");
    // A blank in a query becomes %20 as well, not the plus sign that form encoding would use.
    QTest::newRow("search for a and b")
        << int(ALLIANCES) << QStringLiteral("a b") << QByteArray("/api/v1/alliances?query=a%20b");
    // Bare, the & would end the value after "a" and the # would cut off the rest of the target.
    QTest::newRow("search text with marks")
        << int(ALLIANCES) << QStringLiteral("a&b=c#d") << QByteArray("/api/v1/alliances?query=a%26b%3Dc%23d");
}

// Runs the chosen operation with the row's id, then expects either the encoded target or, when the
// target column is empty, a refusal before anything is sent.
void TestOnlineOperations::ids_are_encoded() {
    QFETCH(int, operation);
    QFETCH(QString, id);
    QFETCH(QByteArray, target);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    // Only the branch that is picked gets evaluated, so one operation is started. The numbers
    // follow the order of the enum in ids_are_encoded_data().
    QCoro::Task<ApiResult> task = operation == 0   ? client->fetch_player_profile(id)
                                  : operation == 1 ? client->mark_report_read(id)
                                  : operation == 2 ? client->fetch_conversation(id)
                                  : operation == 3 ? client->fetch_liveops_leaderboard(id)
                                  : operation == 4 ? client->claim_all_liveops_rewards(id, "k")
                                  : operation == 5 ? client->fetch_rankings(id)
                                                   : client->fetch_alliances(id);
    // A QCoro task cannot be copied, so it is moved into run().
    const auto result = run(std::move(task));
    QVERIFY(result);
    if (target.isEmpty()) {
        QVERIFY(!result->ok);
        // Status 0 rather than 401: the client is signed in, and no answer ever came because the
        // path was turned down first.
        QCOMPARE(result->status, 0);
        QCOMPARE(result->error, QStringLiteral("اتصال به سرور آغاز نشد (invalid path)"));
        // As in the signed-out test, a stray request gets a turn of the event loop to show itself.
        QTest::qWait(0);
        QCOMPARE(fixture.server.request_count(), 0);
        return;
    }
    // No answer was queued, so this success comes from the fake server's default answer, 200 with
    // an empty object.
    QVERIFY(result->ok);
    QCOMPARE(fixture.server.request_count(), 1);
    // The fake server records targets undecoded, so this sees the escapes exactly as the client
    // wrote them.
    QCOMPARE(fixture.server.last_request().target, target);
}

// A failed answer must not touch what the last good one left. The caches get the same seeds as in
// every_operation(), then each call that writes a cache on success is made to fail.
void TestOnlineOperations::failed_fetches_keep_their_caches() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    fixture.server.enqueue(ScriptedResponse::json(200, SEED_ACCOUNT));
    QVERIFY(run(client->fetch_account())->ok);
    client->set_market_state(parse_json(SEED_MARKET));
    client->set_alliance_state(parse_json(SEED_ALLIANCE));
    client->set_message_unread(parse_json(SEED_UNREAD));
    client->alliance_search_results() = parse_json(SEED_SEARCH);

    // A default answer serves all seven calls below, as the one queued answer has been used up by
    // the seeding fetch. Its body has the keys id, name and capacity on purpose: if a failed
    // answer were stored, it would show as a changed value.
    fixture.server.set_default_response(
        ScriptedResponse::json(500, R"({"capacity":9,"id":"x","name":"Failed"})"));
    QVERIFY(!run(client->fetch_account())->ok);
    QVERIFY(!run(client->fetch_village())->ok);
    // This call writes a name the caller supplied, not one from the answer, so it could change the
    // cache even without reading the body. The village must still be called "Old".
    QVERIFY(!run(client->rename_village("Renamed"))->ok);
    QVERIFY(!run(client->fetch_market())->ok);
    QVERIFY(!run(client->fetch_alliance())->ok);
    QVERIFY(!run(client->fetch_alliances())->ok);
    QVERIFY(!run(client->fetch_message_unread())->ok);
    // Compared once after all the failures, so this also catches a call that spoils a cache other
    // than its own.
    for (const QByteArray &name : CACHE_NAMES)
        QVERIFY2(cache_value(*client, name) == seed_value(name), name.constData());
}

// No display is needed: the test gets a QCoreApplication, whose event loop drives the client and
// the fake server.
QTEST_GUILESS_MAIN(TestOnlineOperations)
#include "test_online_operations.moc"
