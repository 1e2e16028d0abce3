/*
 * Replaces the village's moving parts with the server's in one pass. `apply` lets the clock judge
 * the payload's time before it touches the village, derives one time conversion for the merge
 * steps to share, writes armies, stock, troops and queues, and finally brings the stock forward by
 * the payload's age. Armies and shipments are replaced whole, while troops and finished researches
 * stay when the payload has none.
 */
#include "state/merges/LiveMerge.h"

#include "state/core/GameClock.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/merges/MergeSteps.h"
#include "state/village/GameContext.h"
#include "state/village/VillageEconomy.h"

using namespace JsonRead;
using Json = nlohmann::ordered_json;

namespace LiveMerge {

namespace {

// Runs before `apply` replaces the troops and the server's production figures, so the drift
// tolerance is worked out with the previous ones.
void apply_resources(GameContext &context, const Json &resources) {
    if (!resources.is_object())
        return;
    ResourceAmounts &stock = context.state.village.resources;
    for (auto it = resources.begin(); it != resources.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        const auto server = real(*it);
        const auto local = resource_amount(stock, id);
        if (!server || !local)
            continue;
        // Only a drop can count as drift: with 1000 held and a tolerance of 15, a server figure of
        // 985 is ignored, while 984 or 1001 is taken.
        const bool drift =
            *server < *local &&
            *local - *server <= drift_tolerance(VillageEconomy::production_per_hour_display(
                                    context.state.village, context.formulas, context.signed_in(), id));
        if (!drift)
            set_resource_amount(stock, id, *server);
    }
}

// Present keys only: a live payload without allied troops keeps them.
void apply_allies(VillageState &village, const Json &payload) {
    const Json &troops = member(payload, "allied_troops");
    if (troops.is_object())
        village.allied_troops = CoreCodecs::troop_counts_from_json(troops);
    const Json &garrisons = member(payload, "allied_garrisons");
    // Copied aside first, so garrisons nested too deep to copy leave the old ones standing.
    Json copy;
    if (garrisons.is_array() && copy_within_depth(garrisons, copy))
        village.allied_garrisons = std::move(copy);
}

void apply_queues(GameContext &context, const Json &queues, const ServerTime::Conversion &conversion,
                  qint64 payload_server_msec) {
    VillageState &village = context.state.village;
    village.build_queue = MergeSteps::timed_build_slot(member(queues, "build_queue"), conversion);
    village.build_queues = MergeSteps::timed_build_slots(member(queues, "build_queues"), conversion);
    // Training also gets the payload's own time: when that is 0, `conversion` has fallen back to
    // the local wall clock, but this value stays 0.
    MergeSteps::sync_training_queues(context, member(queues, "training_queues"), payload_server_msec);
    village.treatment_queue = MergeSteps::timed_treatment(member(queues, "treatment_queue"), conversion);
    village.research_queue = MergeSteps::progress_research_slot(member(queues, "research_queue"), conversion);
    village.research_queues =
        MergeSteps::progress_research_slots(member(queues, "research_queues"), conversion);
    village.weapon_upgrade_queue =
        MergeSteps::progress_weapon_upgrade(member(queues, "weapon_upgrade_queue"), conversion);
    village.conversion_queue =
        MergeSteps::progress_conversion(member(queues, "conversion_queue"), conversion);
}

// The progression's list when it has the key, else the queues' one, else none.
const Json *progression_value(const Json &payload, const char *key) {
    // The result points into `payload` and must not outlive it; null tells the caller to keep what
    // it holds.
    if (has(member(payload, "progression"), key))
        return &member(member(payload, "progression"), key);
    if (has(member(payload, "queues"), key))
        return &member(member(payload, "queues"), key);
    return nullptr;
}

void apply_progression(VillageState &village, const Json &payload) {
    if (const Json *completed = progression_value(payload, "completed_researches"))
        village.completed_researches = text_list(*completed);
    if (const Json *choices = progression_value(payload, "research_choices")) {
        Json copy;
        // A key that is present but holds no object, or one too deep to copy, clears the choices,
        // unlike an absent key.
        village.research_choices =
            choices->is_object() && copy_within_depth(*choices, copy) ? std::move(copy) : Json::object();
    }
}

} // namespace

double drift_tolerance(double hourly) {
    // 1800 an hour gives 1800 / 3600 * 20 + 5 = 15. At -1800 the result is -5, which no drop can
    // meet, so the server's lower figure is taken.
    return hourly / SECONDS_PER_HOUR * DRIFT_SECONDS + DRIFT_UNITS;
}

void apply(GameContext &context, const Json &payload) {
    if (!MergeSteps::readable_payload(payload))
        return;
    qint64 server_seconds = 0;
    if (!MergeSteps::accept_payload(context.clock, payload, server_seconds))
        return;
    VillageState &village = context.state.village;
    const ServerTime::Conversion conversion = MergeSteps::conversion_for(context, server_seconds);

    ServerRowsMemo *memo = context.rows_memo;
    village.armies =
        MergeSteps::server_armies(member(payload, "armies"), conversion, memo ? &memo->armies : nullptr);
    MergeSteps::apply_incoming_armies(context.state, member(payload, "incoming_armies"), conversion, false,
                                      memo ? &memo->incoming : nullptr);
    apply_allies(village, payload);
    MergeSteps::replace_shipments(village.merchant_shipments, member(payload, "merchant_shipments"),
                                  conversion, memo ? &memo->shipments : nullptr);
    apply_resources(context, member(payload, "resources"));
    if (member(payload, "troops").is_object())
        MergeSteps::replace_troops(village.troops, member(payload, "troops"));
    MergeSteps::apply_xp_and_server_figures(village, payload);
    apply_queues(context, member(payload, "queues"), conversion, server_seconds * 1000);
    apply_progression(village, payload);
    // Must follow `apply_resources`: it sets `last_update` back by the payload's age and produces
    // from there, and a stock written afterwards would overwrite that production.
    MergeSteps::catch_up_resources(context, server_seconds);
}

} // namespace LiveMerge
