// The signed-in merges at their heaviest: a village payload with every
// building, long queues, 50 armies, 50 merchants, 50 incoming armies, 50
// camps, 100 reports and a full XP ledger; a live payload of the same
// village; and the state snapshot built from the result.
#include "SignedInSession.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// This one instant feeds every timestamp in the payloads and the game's wall clock in SignedIn.
// Moving one without the others would make queues and arrivals fall due early or late.
constexpr qint64 SERVER_SECONDS = 1'700'000'000;
// The 64-bit type is needed: 1,700,000,000,000 milliseconds is far beyond a 32-bit int. Offsets
// such as 10'000 * i are computed as int first and then widened by the addition.
constexpr qint64 SERVER_MS = SERVER_SECONDS * 1000;
constexpr int MOVERS = 50;

// "prefix" and a number; built through QString, since GCC 12 warns falsely
// on a std::string sum of a literal and a number.
std::string numbered(const char *prefix, int number) {
    return (QString::fromLatin1(prefix) + QString::number(number)).toStdString();
}

// Two pairs that each start with a string make nlohmann build an object, so cell(3, -3) is
// {"x":3,"y":-3} and not a nested array.
Json cell(int x, int y) {
    return Json{{"x", x}, {"y", y}};
}

// Builds one running batch with `waiting` more behind it. The running batch has just begun: 500
// units at 12'000 each give the duration of 6'000'000, and the end lies exactly that far after
// SERVER_MS.
Json training_batch(const char *unit, int waiting) {
    Json batch{{"unit_id", unit},
               {"quantity", 500},
               {"unit_duration", 12'000},
               {"end_time", SERVER_MS + 6'000'000},
               {"duration", 6'000'000}};
    // An explicit array keeps the field a list even when `waiting` is 0; a default Json would be
    // null.
    Json sub_queue = Json::array();
    // The rows differ from one another: with 40 waiting, the quantities run from 10 to 49 and the
    // unit alternates, takabara on even rows and spearman on odd ones.
    for (int i = 0; i < waiting; ++i)
        sub_queue.push_back(Json{
            {"unit_id", i % 2 ? "spearman" : "takabara"}, {"quantity", 10 + i}, {"unit_duration", 9'000}});
    batch["sub_queue"] = std::move(sub_queue);
    return batch;
}

// Fills every queue at the same time. All end times lie after SERVER_MS, so with the frozen clock
// no queue is due while a benchmark runs; the main build queue, for example, has 60'000 of its
// 600'000 left.
Json queues() {
    Json build_slots = Json::object();
    for (const char *slot : {"extra", "extra2", "extra3"})
        build_slots[slot] = Json{{"building_id", "Wall"},
                                 {"end_time", SERVER_MS + 90'000},
                                 {"duration", 120'000},
                                 {"target_level", 7}};
    Json training = Json::object();
    // Each of the five buildings gets a running batch and 40 waiting ones, 205 batches in all.
    // This part does not grow with the payload's scale.
    for (const char *building : {"barracks", "archery_range", "stable", "CourtOfShadows", "Armory"})
        training[building] = training_batch("takabara", 40);
    // The doubled braces matter for single entries: {{"spearman", 20}} becomes an object with one
    // key, while {"spearman", 20} would become an array of two values.
    return Json{
        {"build_queue",
         {{"building_id", "town_hall"},
          {"end_time", SERVER_MS + 60'000},
          {"duration", 600'000},
          {"target_level", 12}}},
        {"build_queues", std::move(build_slots)},
        {"training_queues", std::move(training)},
        {"treatment_queue",
         {{"units", {{"takabara", 40}, {"spearman", 10}}},
          {"duration", 90'000},
          {"end_time", SERVER_MS + 30'000}}},
        {"research_queue", {{"research_id", "E4"}, {"duration", 3600}, {"end_time", SERVER_MS + 1'000'000}}},
        {"research_queues",
         {{"secondary", {{"research_id", "M4"}, {"duration", 1800}, {"end_time", SERVER_MS + 500'000}}}}},
        {"weapon_upgrade_queue",
         {{"unit_id", "spearman"}, {"duration", 600}, {"end_time", SERVER_MS + 100'000}}},
        {"conversion_queue",
         {{"units", {{"spearman", 20}}},
          {"conversion_rate", 0.4},
          {"duration", 300},
          {"end_time", SERVER_MS + 200'000}}}};
}

// Calls `row` with 0 up to MOVERS * scale - 1, so the row functions can derive unique ids and
// spread positions from the index. Scale 1 gives 50 rows and scale 16 gives 800.
Json movers(Json (*row)(int), int scale) {
    Json rows = Json::array();
    for (int i = 0; i < MOVERS * scale; ++i)
        rows.push_back(row(i));
    return rows;
}

// Every third army, starting with row 0, is a spy: 17 of the first 50. The targets run along a
// diagonal from (-25, 25) through (0, 0) at row 25, and arrivals are 10 seconds apart, the first
// at SERVER_MS itself.
Json army_row(int i) {
    return Json{{"id", 1000 + i},
                {"origin_camp_id", nullptr},
                {"mission", i % 3 ? "attack" : "spy"},
                {"state", "marching"},
                {"target_id", numbered("rebel_", i + 1)},
                {"target_name", "شورشی"},
                {"target_pos", cell(i - 25, 25 - i)},
                {"troops", {{"takabara", 300}, {"light_cav", 120}, {"spearman", 200}}},
                {"duration", 600 + i},
                {"distance", 12.5},
                {"slowest_speed", 60},
                {"arrival_time", SERVER_MS + 10'000 * i}};
}

// Odd rows are outgoing and even rows incoming, so both phases are merged in equal numbers. Each
// row names both ends of the trip, whichever way it goes.
Json merchant_row(int i) {
    return Json{{"id", numbered("merchant_", i)},
                {"phase", i % 2 ? "outgoing" : "incoming"},
                {"target_name", "دهکده هم‌اتحادی"},
                {"source_name", "دهکده دوست"},
                {"cargo", {{"wood", 500}, {"clay", 200}, {"iron", 0}, {"food", 100}}},
                {"duration", 300},
                {"arrival_time", SERVER_MS + 5'000 * i},
                {"target_pos", cell(i, -i)},
                {"source_pos", cell(0, 0)}};
}

// Rows divisible by four are support and the rest attacks: 13 and 37 of the first 50.
Json incoming_row(int i) {
    return Json{{"movement_id", numbered("mv", i)},
                {"origin_id", 5000 + i},
                {"attacker_name", "مهاجم"},
                {"mission", i % 4 ? "attack" : "support"},
                {"duration", 900},
                {"distance", 20.0},
                {"slowest_speed", 30},
                {"arrival_time", SERVER_MS + 20'000 * i},
                {"attacker_pos", cell(i, i)},
                {"target_pos", cell(0, 0)},
                {"troops", {{"takabara", 100}, {"cataphract", 5}}}};
}

// Every fifth camp is founded by "player", ten of the first 50, and the others by "u7". Each camp
// also holds a contingent owned by "player", so that entry is present in foreign camps too.
Json camp_row(int i) {
    return Json{
        {"id", numbered("camp_", i)},
        {"pos", cell(-i, i)},
        {"founder_id", i % 5 ? "u7" : "player"},
        {"founder_name", "بنیان‌گذار"},
        {"troops", {{"takabara", 50}}},
        {"allied_contingents", Json::array({Json{{"owner_id", "player"}, {"troops", {{"spearman", 10}}}}})}};
}

// `scale` multiplies every list of the payload: about 180 KB at 1.
Json village_payload(const GameData &data, int scale) {
    // The server time travels as ISO text in UTC with whole seconds. Nothing is lost by that, as
    // SERVER_MS is a whole number of seconds, and the text names the same instant as the game's
    // clock.
    Json payload{{"server_time", QDateTime::fromSecsSinceEpoch(SERVER_SECONDS, QTimeZone::utc())
                                     .toString(Qt::ISODate)
                                     .toStdString()}};
    payload["id"] = 77;
    payload["name"] = "دژ بزرگ";
    payload["resources"] = {{"wood", 12'000.5}, {"clay", 9'000}, {"iron", 8'000}, {"food", 20'000}};
    Json buildings = Json::object();
    // Names come from the rules tables, so a building added there enters the payload without a
    // change here. The same holds for the units below.
    for (auto it = data.BUILDINGS().begin(); it != data.BUILDINGS().end(); ++it)
        buildings[it->first.toStdString()] = Json{{"level", 15}, {"upgrading", false}};
    // These twelve further fields carry a level but no "upgrading" key, so the merge also meets
    // building entries without it.
    for (const char *field :
         {"lumber_mill2", "lumber_mill3", "lumber_mill4", "clay_pit2", "clay_pit3", "clay_pit4", "iron_mine2",
          "iron_mine3", "iron_mine4", "farm2", "farm3", "farm4"})
        buildings[field] = Json{{"level", 15}};
    payload["buildings"] = std::move(buildings);
    Json troops = Json::object();
    for (auto it = data.UNITS().begin(); it != data.UNITS().end(); ++it)
        troops[it->first.toStdString()] = 10'000;
    // Copied and not moved, because the same table is used again for the allied troops and the
    // garrison below.
    payload["troops"] = troops;
    payload["xp_current"] = 250'000;
    payload["xp_total"] = 900'000;
    payload["gold"] = 1'200;
    payload["power"] = 5'000'000;
    payload["production_per_hour"] = {{"wood", 3'600}, {"clay", 3'000}, {"iron", 2'800}, {"food", 1'500}};
    payload["capacity"] = {{"wood", 400'000}, {"clay", 400'000}, {"iron", 400'000}, {"food", 400'000}};
    payload["stats"] = {
        {"victories", 40}, {"troops_killed", 9'000}, {"avatar", "Assets/Images/Avatars/2.png"}};
    payload["alliance"] = {
        {"id", 5}, {"name", "سپاه مهر"}, {"viewer_role", "leader"}, {"members", Json::array()}};
    payload["world_camps"] = movers(camp_row, scale);
    payload["queues"] = queues();
    payload["wounded_units"] = {{"takabara", 300}};
    // The ledger is the longest list: 1000 entries at scale 1 and 16,000 at scale 16. Each
    // transaction id is the bare index as text, so no two entries share one.
    Json ledger = Json::array();
    for (int i = 0; i < 1000 * scale; ++i)
        ledger.push_back(Json{{"transaction_id", numbered("", i)},
                              {"amount", 5},
                              {"source_type", "UNIT_TRAIN_COMPLETE"},
                              {"metadata", {{"quantity", 1}}}});
    payload["progression"] = {{"completed_researches", {"E1", "E2", "E3", "M1", "M2"}},
                              {"research_choices", {{"tier1", "E1"}}},
                              {"unit_training_stars", {{"takabara", 2}}},
                              {"unit_weapon_levels", {{"spearman", 3}}},
                              {"xp_transactions", std::move(ledger)}};
    payload["merchant_shipments"] = movers(merchant_row, scale);
    payload["commander"] = {
        {"selected", true}, {"level", 9}, {"health", 80}, {"equipped", {{"weapon", "weapon_general"}}}};
    payload["armies"] = movers(army_row, scale);
    payload["incoming_armies"] = movers(incoming_row, scale);
    payload["allied_troops"] = troops;
    // Json::array states the list type outright; plain braces around a single entry leave it to
    // the constructor rules whether a list or the entry itself results.
    payload["allied_garrisons"] = Json::array({Json{{"owner", "u2"}, {"troops", troops}}});
    // Victories and defeats alternate. The id is unique per report, and the last report is the one
    // that the changed-reports benchmark alters.
    Json reports = Json::array();
    for (int i = 0; i < 100 * scale; ++i)
        reports.push_back(Json{
            {"id", numbered("r", i)},
            {"kind", "battle"},
            {"victory", i % 2 == 0},
            {"title", "پیروزی در حمله به شورشی"},
            {"loot", {{"wood", 10}}},
            {"attacker_units", Json::array({Json{{"unit_id", "takabara"}, {"initial", 10}, {"dead", 2}}})}});
    payload["battle_reports"] = std::move(reports);
    payload["position"] = cell(12, -30);
    return payload;
}

// The keys of the village payload the live answer also carries.
Json live_payload(const Json &village) {
    Json live = Json::object();
    for (const char *key : {"server_time", "armies", "incoming_armies", "merchant_shipments", "allied_troops",
                            "allied_garrisons", "resources", "troops", "xp_current", "xp_total", "power",
                            "production_per_hour", "capacity", "queues", "progression"})
        live[key] = village[key];
    // Only the copy loses its ledger; the village payload keeps it. The rest of the progression
    // stays in the live answer.
    live["progression"].erase("xp_transactions");
    return live;
}

// A signed-in game with its payloads, ready for timing. The manager is declared after the data,
// the session and the folder, so it is destroyed before them; it is given the session's address,
// which must stay valid for its whole life.
struct SignedIn {
    QTemporaryDir dir;
    GameData data;
    SignedInSession session;
    std::unique_ptr<GameManager> gm;
    Json village;
    Json live;
    Json account{{"id", 42}, {"username", "sara"}};

    explicit SignedIn(int scale = 1) {
        GameEnvironment env;
        // Both clocks stand still and the random seed is fixed, so no arrival or queue falls due
        // between iterations and each run starts from the same state.
        env.monotonic_msec = [] { return qint64(1'000'000); };
        env.unix_msec = [] { return SERVER_MS; };
        env.asset_exists = [](const QString &) { return true; };
        env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        env.random_seed = 5;
        gm = std::make_unique<GameManager>(data, env);
        gm->set_online_session(&session);
        gm->init_game();
        village = village_payload(data, scale);
        live = live_payload(village);
        // One merge happens before any timing. The benchmarks therefore measure an answer arriving
        // over an existing village, and the live and snapshot runs have a village to work on.
        gm->apply_online_village(account, village);
    }
};

// The argument multiplies the payload's lists: about 180 KB, 700 KB and 2.7 MB.
void BM_apply_online_village(benchmark::State &bench) {
    SignedIn game(int(bench.range(0)));
    for (auto _ : bench)
        game.gm->apply_online_village(game.account, game.village);
    // The dump is made after the loop, so writing the text is not timed; it only reports the
    // payload's size.
    bench.counters["payload_kb"] = double(game.village.dump().size()) / 1024.0;
}
BENCHMARK(BM_apply_online_village)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same payloads, but one byte of the last report's troops changes from
// each answer to the next: the reports are read every time.
void BM_apply_online_village_reports_changed(benchmark::State &bench) {
    SignedIn game(int(bench.range(0)));
    // A full copy with one unit id altered. "takabarb" is as long as "takabara", so both payloads
    // have the same size and the counter below holds for either.
    Json changed = game.village;
    changed["battle_reports"].back()["attacker_units"][0]["unit_id"] = "takabarb";
    const Json *answers[] = {&game.village, &changed};
    // The index flips 0, 1, 0, 1. The first answer equals the one merged by the constructor, so
    // the differences begin with the second iteration.
    std::size_t next = 0;
    for (auto _ : bench) {
        game.gm->apply_online_village(game.account, *answers[next]);
        next ^= 1;
    }
    bench.counters["payload_kb"] = double(game.village.dump().size()) / 1024.0;
}
BENCHMARK(BM_apply_online_village_reports_changed)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_apply_online_live(benchmark::State &bench) {
    SignedIn game(int(bench.range(0)));
    for (auto _ : bench)
        game.gm->apply_online_live(game.live);
    bench.counters["payload_kb"] = double(game.live.dump().size()) / 1024.0;
}
BENCHMARK(BM_apply_online_live)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same answers, but every army, incoming army and merchant row differs
// from the one before it: nothing can be taken from the last answer.
void BM_apply_online_live_every_row_changed(benchmark::State &bench) {
    SignedIn game(int(bench.range(0)));
    Json shifted = game.live;
    // Rows are taken by reference so that the copy changes in place. One millisecond is enough to
    // make a row unequal: an arrival at SERVER_MS + 10'000 becomes SERVER_MS + 10'001 and switches
    // back in the next answer.
    for (const char *list : {"armies", "incoming_armies", "merchant_shipments"})
        for (Json &row : shifted[list])
            row["arrival_time"] = row["arrival_time"].get<qint64>() + 1;
    const Json *answers[] = {&game.live, &shifted};
    std::size_t next = 0;
    for (auto _ : bench) {
        game.gm->apply_online_live(*answers[next]);
        next ^= 1;
    }
    bench.counters["payload_kb"] = double(game.live.dump().size()) / 1024.0;
}
BENCHMARK(BM_apply_online_live_every_row_changed)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The state is merged once, by the constructor at scale 1, and only the building of the snapshot
// is timed. DoNotOptimize keeps the unused result from being dropped.
void BM_online_village_snapshot(benchmark::State &bench) {
    SignedIn game;
    for (auto _ : bench)
        benchmark::DoNotOptimize(game.gm->online_village_snapshot());
}
BENCHMARK(BM_online_village_snapshot)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
