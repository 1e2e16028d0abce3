// The two events the game always offers, whatever the server sends: the
// server may replace either with a supported version of its own.
#include "commerce/LiveOpsService.h"

namespace {

using Json = nlohmann::ordered_json;

// Plain pointers to literals are set before any code runs, so default_events() can read them
// during static initialisation.
const char *const GREAT_BATTLE_DESCRIPTION =
    "فرماندهان بزرگ! در این رویداد ۳ روزه، "
    "با نابودی نیروهای دشمن و شورشیان امتیاز کسب کنید. "
    "برترین جنگاوران پاداش‌های سلطنتی دریافت خواهند کرد!";
const char *const REBEL_HUNT_DESCRIPTION = "با شکست دادن شورشیان سطح ۳ و بالاتر، "
                                           "آرامش را به استان‌ها برگردانید "
                                           "و غنایم نظامی کسب کنید.";

Json built_in_event(const char *event_id, const char *template_name, const char *title,
                    const char *description, const char *start_at, const char *end_at, Json objective,
                    Json rewards, Json rank_rewards) {
    return Json{
        {"schema_version", 1},
        {"event_id", event_id},
        {"kind", "EVENT"},
        {"template", template_name},
        {"reset_period", "none"},
        {"visible", true},
        {"enabled", true},
        {"title_key", title},
        {"description_key", description},
        {"start_at", start_at},
        {"end_at", end_at},
        {"min_client_version", "1.0.0"},
        {"objective", std::move(objective)},
        {"rewards", std::move(rewards)},
        {"rank_rewards", std::move(rank_rewards)},
    };
}

// A single place leaves out rank_to, which readers take as the first rank alone: (1, 1) stores
// only rank 1, while (2, 3) stores both ends.
Json rank_band(qint64 rank, qint64 rank_to, qint64 amount) {
    Json band{{"rank", rank}};
    if (rank_to != rank)
        band["rank_to"] = rank_to;
    band["type"] = "GOLD";
    band["amount"] = amount;
    return band;
}

Json stage(const char *reward_id, qint64 progress, const char *type, qint64 amount) {
    return Json{{"reward_id", reward_id}, {"progress", progress}, {"type", type}, {"amount", amount}};
}

// A leaderboard event pays by final rank and leaves its rewards empty; a milestone event pays by
// progress and leaves its rank rewards empty. The five bands below cover ranks 1 to 100 without a
// gap or overlap, and the battle lasts exactly 72 hours, as its texts promise.
LiveOpsEventList default_events() {
    LiveOpsEventList events;
    events.emplace_back(built_in_event(
        "great_battle_bloodshed_01", "LEADERBOARD", "کشتار بزرگ: نبرد ۳ روزه امپراتوری",
        GREAT_BATTLE_DESCRIPTION, "2026-09-07T20:30:00Z", "2026-09-10T20:30:00Z",
        Json{{"action", "KILL_TROOPS"}, {"target", 1}}, Json::array(),
        Json::array({rank_band(1, 1, 500000), rank_band(2, 3, 250000), rank_band(4, 10, 100000),
                     rank_band(11, 50, 50000), rank_band(51, 100, 20000)})));
    // The last stage's progress equals the target of 20, so the final reward falls due as the
    // objective is met. The level filter of 3 repeats what the description tells the player;
    // change them together.
    events.emplace_back(built_in_event(
        "rebel_hunt_01", "MILESTONE", "سرکوب شورشیان مرزی", REBEL_HUNT_DESCRIPTION, "2026-08-01T00:00:00Z",
        "2026-10-01T00:00:00Z",
        Json{{"action", "DEFEAT_REBEL"}, {"target", 20}, {"filters", {{"minimum_rebel_level", 3}}}},
        Json::array(
            {stage("r1", 5, "wood", 10000), stage("r2", 10, "iron", 15000), stage("r3", 20, "gold", 100)}),
        Json::array()));
    return events;
}

} // namespace

// Built once during static initialisation, so another file's static initialisers cannot count on
// it being filled yet.
const LiveOpsEventList LiveOpsService::DEFAULT_EVENTS = default_events();
