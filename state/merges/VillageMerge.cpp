/*
 * Writes one server answer over the local state. `apply` refuses unreadable, stale or empty
 * payloads before it touches the village, then writes the plain fields, sets the test switches and
 * builds one `Conversion` that the timed parts share. Production catch-up and the stored
 * preferences come last because they work on the merged values. Two helpers save repeated reading:
 * `merge_xp_ledger` appends just the new tail, and `apply_battle_reports` keeps the held list when
 * the same bytes arrive again.
 */
#include "state/merges/VillageMerge.h"

#include "state/codec/CoreCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/RecordLists.h"
#include "state/codec/ReportCodecs.h"
#include "state/codec/VillageCodecs.h"
#include "state/codec/WorldCodecs.h"
#include "state/core/OnlineSession.h"
#include "state/merges/CommanderMerge.h"
#include "state/merges/MergeSteps.h"
#include "state/village/AccountPreferences.h"
#include "state/village/GameContext.h"

#include <algorithm>
#include <deque>

using namespace JsonRead;
using Json = nlohmann::ordered_json;

namespace VillageMerge {

namespace {

// A missing name keeps the local one, but the id is taken from the payload without a local
// fallback.
void apply_account(AccountState &account, const Json &payload) {
    account.name = text_or(member(payload, "username"), account.name);
    account.online_id = id_text(member(payload, "id"));
}

// Goes through the known resource ids, not the payload's keys, so unknown keys are ignored and a
// resource without a numeric amount keeps its local value.
void apply_resources(ResourceAmounts &resources, const Json &payload) {
    for (const char *resource : RESOURCE_IDS)
        if (const auto amount = real(member(payload, resource)))
            set_resource_amount(resources, QString::fromLatin1(resource), *amount);
}

// A value that is not a building record leaves the local entry as it is.
void apply_buildings(BuildingMap &buildings, const Json &payload) {
    if (!payload.is_object())
        return;
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        if (!it->is_object())
            continue;
        // Each record is read into a fresh entry and replaces the local one whole, so no old field
        // lingers. Buildings the payload does not name stay as they are.
        BuildingEntry entry;
        from_json(*it, entry);
        buildings[QString::fromStdString(it.key())] = std::move(entry);
    }
}

// A switch the payload leaves out is turned off, not kept. `apply` must call this before
// `conversion_for`, since the clock's speed set here decides how remaining spans are stretched.
void apply_test_switches(GameContext &context, const Json &settings) {
    context.clock.set_test_speed_enabled(bool_or(member(settings, "speed_10x"), false));
    context.ignore_building_prerequisites = bool_or(member(settings, "ignore_building_prerequisites"), false);
}

void apply_alliance(GameContext &context, const Json &payload) {
    const Json &raw = member(payload, "alliance");
    Json alliance = raw.is_object() ? bounded_copy(raw) : Json::object();
    // The bounded copy may come back as something other than an object; it then counts as no
    // alliance, just like an absent or empty record.
    if (!alliance.is_object())
        alliance = Json::object();
    VillageState &village = context.state.village;
    if (alliance.empty()) {
        village.alliance_id.clear();
        village.alliance_name = QString::fromUtf8(NO_ALLIANCE_NAME);
    } else {
        // A record without a name gets the same placeholder as no alliance at all, so the name
        // alone does not tell the two apart; the id does.
        village.alliance_id = id_text(member(alliance, "id"));
        village.alliance_name = text_or(member(alliance, "name"), QString::fromUtf8(NO_ALLIANCE_NAME));
        // A record without an id could never be looked up again.
        if (!village.alliance_id.isEmpty()) {
            AllianceRecord record;
            from_json(alliance, record);
            // An existing record is overwritten in place so that holders of its shared pointer see
            // the update; a new object is made only for an id not held yet.
            auto &slot = context.state.alliances[village.alliance_id];
            if (slot)
                *slot = std::move(record);
            else
                slot = std::make_shared<AllianceRecord>(std::move(record));
        }
    }
    // Comes last because the move empties `alliance`, which the fields above are read from.
    // Without an alliance the session is handed an empty object, replacing what it held.
    if (OnlineSession *session = context.session)
        session->set_alliance_state(std::move(alliance));
}

bool same_transaction(const XpTransaction &a, const XpTransaction &b) {
    return a.transaction_id == b.transaction_id && a.player_id == b.player_id && a.timestamp == b.timestamp &&
           a.amount == b.amount && a.balance_before == b.balance_before &&
           a.balance_after == b.balance_after && a.source_type == b.source_type &&
           a.source_id == b.source_id && a.metadata == b.metadata;
}

// Parses the element first, so both sides of the comparison have been through the same reader and
// defaults it fills in do not count as differences.
bool element_is(const Json &element, const XpTransaction &held) {
    XpTransaction parsed;
    from_json(element, parsed);
    return same_transaction(parsed, held);
}

// The server's ledger only ever grows at its end, and a village refresh
// sends the whole of it (a thousand entries and more): when the list the
// payload carries starts with the one held, with its first and last held
// entries where they were, only its new tail is read.
void merge_xp_ledger(std::deque<XpTransaction> &held, const Json &ledger) {
    // Entries are paired by index between the two lists, so the shortcut is limited to an array
    // made up of records; anything else is read in full.
    const bool all_records = ledger.is_array() && std::all_of(ledger.begin(), ledger.end(),
                                                              [](const Json &e) { return e.is_object(); });
    // The order of these tests matters: a non-empty `held` and a ledger at least as long make
    // `front()` and the index `held.size() - 1` valid. Entries between the two compared ones are
    // assumed unchanged.
    if (!all_records || held.empty() || ledger.size() < held.size() ||
        !element_is(ledger.front(), held.front()) || !element_is(ledger[held.size() - 1], held.back())) {
        held = RecordLists::list_from_json<XpTransaction, std::deque<XpTransaction>>(ledger);
        return;
    }
    // With 1000 entries held and 1003 sent, entries 0 and 999 are compared and 1000 to 1002
    // appended. Equal lengths append nothing.
    for (std::size_t i = held.size(); i < ledger.size(); ++i) {
        XpTransaction record;
        from_json(ledger[i], record);
        held.push_back(std::move(record));
    }
}

// Replaces the queues and the progression. Apart from training and the ledger, which merge with
// what is held, the fields are assigned anew, so a job the server no longer sends disappears
// locally.
void apply_queues(GameContext &context, const Json &payload, const ServerTime::Conversion &conversion,
                  qint64 payload_server_msec) {
    VillageState &village = context.state.village;
    const Json &queues = member(payload, "queues");
    village.build_queue = MergeSteps::timed_build_slot(member(queues, "build_queue"), conversion);
    village.build_queues = MergeSteps::timed_build_slots(member(queues, "build_queues"), conversion);
    // Training gets the payload's own time rather than `conversion`, because the conversion falls
    // back to the device's clock when that time is missing, while the training merge must see the
    // 0 to count remaining spans as 0.
    MergeSteps::sync_training_queues(context, member(queues, "training_queues"), payload_server_msec);
    village.treatment_queue = MergeSteps::timed_treatment(member(queues, "treatment_queue"), conversion);
    village.wounded_units = CoreCodecs::troop_counts_from_json(member(payload, "wounded_units"));

    const Json &progression = member(payload, "progression");
    village.completed_researches = text_list(member(progression, "completed_researches"));
    const Json &choices = member(progression, "research_choices");
    village.research_choices = choices.is_object() ? bounded_copy(choices) : Json::object();
    // Guards against a copy that is not an object, so later readers can rely on one.
    if (!village.research_choices.is_object())
        village.research_choices = Json::object();
    village.unit_training_stars =
        CoreCodecs::int_levels_from_json(member(progression, "unit_training_stars"));
    village.unit_weapon_levels = CoreCodecs::levels_from_json(member(progression, "unit_weapon_levels"));
    merge_xp_ledger(village.xp_transactions, member(progression, "xp_transactions"));

    village.research_queue = MergeSteps::progress_research_slot(member(queues, "research_queue"), conversion);
    village.research_queues =
        MergeSteps::progress_research_slots(member(queues, "research_queues"), conversion);
    village.weapon_upgrade_queue =
        MergeSteps::progress_weapon_upgrade(member(queues, "weapon_upgrade_queue"), conversion);
}

void apply_position(VillageState &village, const Json &position) {
    if (!is_filled_record(position))
        return;
    const QPoint cell = CoreCodecs::cell_from_json(position);
    // Shifts the cell by half the frame: (-120, 35) is stored as (380, 535). A missing or empty
    // position returns above and keeps the old one.
    village.mapX = cell.x() + POSITION_OFFSET;
    village.mapY = cell.y() + POSITION_OFFSET;
}

// Reading the reports is most of a village payload; they seldom change.
// The memo is only trusted while no local edit has touched the reports
// since they were written, so keeping them gives what reading again would.
void apply_battle_reports(GameContext &context, const Json &reports) {
    GameState &state = context.state;
    ServerReportsMemo *memo = context.reports_memo;
    if (!memo) {
        state.battle_reports = RecordLists::list_from_json<BattleReport>(reports);
        return;
    }
    const FormDigest sent = byte_form_digest(reports);
    // Both must hold: the server sent the same bytes as last time, and the local list has not
    // changed since it was read from them. A changed mark forces a new read even for equal bytes,
    // which puts the server's reports back over a local edit.
    if (memo->sent == sent && memo->written == state.battle_reports_mark) {
#ifndef NDEBUG
        Q_ASSERT_X(state.battle_reports == memo->read, "apply_battle_reports",
                   "a local edit of the reports did not bump their mark");
#endif
        return;
    }
    state.battle_reports = RecordLists::list_from_json<BattleReport>(reports);
    // The mark is bumped before it is stored in the memo; stored first, it would differ from the
    // current mark and the next identical payload would be read again.
    state.battle_reports_mark.bump();
    memo->sent = sent;
    memo->written = state.battle_reports_mark;
#ifndef NDEBUG
    // The copy exists for the assertion above, which compares the kept list with what was read.
    memo->read = state.battle_reports;
#endif
}

} // namespace

bool apply(GameContext &context, const Json &account_payload, const Json &village_payload) {
    if (!MergeSteps::readable_payload(village_payload))
        return false;
    // Stays 0 when the payload carries no usable time; the steps below take that as "unknown", not
    // as 1970.
    qint64 server_seconds = 0;
    if (!MergeSteps::accept_payload(context.clock, village_payload, server_seconds))
        return false;
    if (village_payload.empty())
        return false;
    GameState &state = context.state;
    VillageState &village = state.village;

    apply_account(state.account, account_payload);
    village.name = text_or(member(village_payload, "name"), village.name);
    village.online_id = id_text(member(village_payload, "id"));
    apply_resources(village.resources, member(village_payload, "resources"));
    apply_buildings(village.buildings, member(village_payload, "buildings"));
    // Unlike gold and the name, which fall back to the local value, troops are replaced outright:
    // a payload without them leaves none.
    MergeSteps::replace_troops(village.troops, member(village_payload, "troops"));
    MergeSteps::apply_xp_and_server_figures(village, village_payload);
    village.gold = whole_or(member(village_payload, "gold"), village.gold);
    // Read straight into the held stats, and only from a record, so a missing `stats` leaves them
    // alone.
    if (member(village_payload, "stats").is_object())
        from_json(member(village_payload, "stats"), village.stats);

    // The payload's own test speed already governs its conversions.
    apply_test_switches(context, member(village_payload, "test_settings"));
    const ServerTime::Conversion conversion = MergeSteps::conversion_for(context, server_seconds);

    apply_alliance(context, village_payload);
    state.world_camps = MergeSteps::server_camps(member(village_payload, "world_camps"));
    apply_queues(context, village_payload, conversion, server_seconds * 1000);
    MergeSteps::replace_shipments(village.merchant_shipments, member(village_payload, "merchant_shipments"),
                                  conversion);
    const Json &commander = member(village_payload, "commander");
    // An absent or empty commander keeps the local one; a filled one is merged with it, so the
    // held commander is passed in as well.
    if (is_filled_record(commander))
        village.commander = CommanderMerge::merged(village.commander, commander, conversion);
    village.armies = MergeSteps::server_armies(member(village_payload, "armies"), conversion);
    MergeSteps::apply_incoming_armies(state, member(village_payload, "incoming_armies"), conversion, true);
    village.allied_troops = CoreCodecs::troop_counts_from_json(member(village_payload, "allied_troops"));
    const Json &garrisons = member(village_payload, "allied_garrisons");
    // Absent garrisons become an empty array rather than keeping the old list, and the check after
    // the copy keeps the field an array even when the copy yields something else.
    village.allied_garrisons = garrisons.is_array() ? bounded_copy(garrisons) : Json::array();
    if (!village.allied_garrisons->is_array())
        village.allied_garrisons = Json::array();
    apply_battle_reports(context, member(village_payload, "battle_reports"));
    apply_position(village, member(village_payload, "position"));

    // Must follow `apply_resources`: it adds production to the amounts the server sent, and run
    // earlier its gain would be overwritten.
    MergeSteps::catch_up_resources(context, server_seconds);
    // Runs after `apply_account` so that the preferences are looked up with the account the
    // payload named, and after the village merge so that they are applied to its result.
    AccountPreferences::load(context.environment.preferences_file_path, state.account, &state.village,
                             context.environment.asset_exists);
    return true;
}

} // namespace VillageMerge
