#include "state/merges/MergeSteps.h"

#include "rules/GameFormulas.h"
#include "state/codec/CoreCodecs.h"
#include "state/codec/JobCodecs.h"
#include "state/codec/JsonRead.h"
#include "state/codec/MovementCodecs.h"
#include "state/codec/QueueCodecs.h"
#include "state/codec/RecordLists.h"
#include "state/core/GameClock.h"
#include "state/merges/TrainingMerge.h"
#include "state/village/GameContext.h"
#include "state/village/VillageEconomy.h"

#include <QDateTime>

using namespace JsonRead;

namespace MergeSteps {

namespace {

template <class Record> std::optional<Record> record_or_none(const Json &local) {
    return RecordLists::optional_from_json<Record>(local);
}

} // namespace

bool readable_payload(const Json &payload) {
    return payload.is_object();
}

bool accept_payload(GameClock &clock, const Json &payload, qint64 &server_seconds) {
    server_seconds = ServerTime::payload_seconds(payload);
    return clock.accept_server_time(server_seconds * 1000);
}

ServerTime::Conversion conversion_for(GameContext &context, qint64 server_seconds) {
    ServerTime::Conversion conversion;
    conversion.now = context.now();
    conversion.time_scale = context.clock.time_scale;
    if (server_seconds > 0)
        conversion.server_now = server_seconds * 1000;
    else if (context.environment.unix_msec)
        conversion.server_now = context.environment.unix_msec();
    else
        conversion.server_now = QDateTime::currentMSecsSinceEpoch();
    return conversion;
}

ServerTime::Conversion conversion_at(GameContext &context, qint64 server_now_msec) {
    return ServerTime::Conversion{context.now(), context.clock.time_scale, server_now_msec};
}

void sync_training_queues(GameContext &context, const Json &raw_online_training, qint64 server_now_msec) {
    TrainingMerge::sync(context.state.village.training_queues, raw_online_training,
                        conversion_at(context, server_now_msec), server_now_msec,
                        [&context](const QString &building_id, const QString &unit_id) {
                            return context.formulas.calculate_unit_training_time_msec(building_id, unit_id);
                        });
}

void catch_up_resources(GameContext &context, qint64 payload_server_seconds) {
    if (payload_server_seconds <= 0)
        return;
    const qint64 unix_now_msec =
        context.environment.unix_msec ? context.environment.unix_msec() : QDateTime::currentMSecsSinceEpoch();
    const double staleness = std::max(
        static_cast<double>(unix_now_msec) / 1000.0 - static_cast<double>(payload_server_seconds), 0.0);
    if (!(staleness > 0.0))
        return;
    context.state.last_update =
        context.now() - ServerTime::cut_ms(staleness * 1000.0 * context.clock.time_scale);
    VillageEconomy::update_resources(context);
}

void replace_troops(TroopCounts &troops, const Json &counts) {
    troops = CoreCodecs::troop_counts_from_json(counts);
}

void apply_xp_and_server_figures(VillageState &village, const Json &payload) {
    village.xp_current = whole_or(member(payload, "xp_current"), village.xp_current);
    village.xp_total = whole_or(member(payload, "xp_total"), village.xp_total);
    if (const auto power = whole(member(payload, "power")))
        village.server_power = *power;
    if (member(payload, "production_per_hour").is_object())
        village.server_production_per_hour =
            CoreCodecs::figures_from_json(member(payload, "production_per_hour"));
    if (member(payload, "capacity").is_object())
        village.server_capacity = CoreCodecs::figures_from_json(member(payload, "capacity"));
}

BuildSlot timed_build_slot(const Json &raw, const ServerTime::Conversion &conversion) {
    return QueueCodecs::build_slot_from_json(ServerTime::timed_form(raw, conversion));
}

BuildSlotMap timed_build_slots(const Json &raw, const ServerTime::Conversion &conversion) {
    BuildSlotMap slot_map;
    if (!raw.is_object())
        return slot_map;
    for (auto it = raw.begin(); it != raw.end(); ++it)
        slot_map[QString::fromStdString(it.key())] = timed_build_slot(*it, conversion);
    return slot_map;
}

ResearchSlot progress_research_slot(const Json &raw, const ServerTime::Conversion &conversion) {
    return QueueCodecs::research_slot_from_json(ServerTime::progress_form(raw, conversion));
}

ResearchSlotMap progress_research_slots(const Json &raw, const ServerTime::Conversion &conversion) {
    ResearchSlotMap slot_map;
    if (!raw.is_object())
        return slot_map;
    for (auto it = raw.begin(); it != raw.end(); ++it)
        slot_map[QString::fromStdString(it.key())] = progress_research_slot(*it, conversion);
    return slot_map;
}

std::optional<TreatmentJob> timed_treatment(const Json &raw, const ServerTime::Conversion &conversion) {
    return record_or_none<TreatmentJob>(ServerTime::timed_form(raw, conversion));
}

std::optional<WeaponUpgradeJob> progress_weapon_upgrade(const Json &raw,
                                                        const ServerTime::Conversion &conversion) {
    return record_or_none<WeaponUpgradeJob>(ServerTime::progress_form(raw, conversion));
}

std::optional<ConversionJob> progress_conversion(const Json &raw, const ServerTime::Conversion &conversion) {
    return record_or_none<ConversionJob>(ServerTime::progress_form(raw, conversion));
}

namespace {

// What a row said of its times, as read.
double row_duration(const ArmyMovement &army) {
    return army.duration;
}
double row_duration(const IncomingMovement &movement) {
    return movement.duration;
}
double row_duration(const MerchantShipment &shipment) {
    return shipment.duration.value_or(0.0);
}
// Read as a whole number that is 0 when absent, which converts as an absent
// one does: both are due at once.
std::optional<qint64> row_arrival(const ArmyMovement &army) {
    return army.arrival_time;
}
std::optional<qint64> row_arrival(const IncomingMovement &movement) {
    return movement.arrival_time;
}
std::optional<qint64> row_arrival(const MerchantShipment &shipment) {
    return shipment.arrival_time;
}

// Each row with its times on the game clock handed to `take`; a row the
// memo holds from the last answer is not read again. The times come from
// the row's own reading of them (kept as the row said them). Rows that are
// no filled records are left out, as before any reading.
template <class Record, class Read, class Take>
void read_rows(const Json &rows, const ServerTime::Conversion &conversion, bool with_progress,
               RowMemo<Record> *memo, int reader, Read read, Take take) {
    if (!rows.is_array())
        return;
    if (memo)
        memo->begin(reader);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        fetch_rows_ahead(rows, i);
        const Json &row = rows[i];
        if (!is_filled_record(row))
            continue;
        Record record = memo ? memo->recall(row, read) : read(row);
        const ServerTime::ArrivalTimes times =
            ServerTime::arrival_times(row_duration(record), row_arrival(record), conversion, with_progress);
        take(std::move(record), times);
    }
    if (memo)
        memo->end();
}

// A converted time as a reader of the local form would take it.
qint64 held(qint64 msec) {
    return std::clamp(msec, -MAX_MAGNITUDE, MAX_MAGNITUDE);
}

template <class Record> Record read_row(const Json &row) {
    Record record;
    from_json(row, record);
    return record;
}

} // namespace

ArmyList server_armies(const Json &rows, const ServerTime::Conversion &conversion,
                       RowMemo<ArmyMovement> *memo) {
    ArmyList armies;
    armies.reserve(rows.is_array() ? rows.size() : 0);
    // The row read as it came, then the converted times written over what
    // it said, through the same readers as the row's own keys.
    read_rows(rows, conversion, true, memo, 0, read_row<ArmyMovement>,
              [&armies](ArmyMovement &&read, const ServerTime::ArrivalTimes &times) {
                  auto army = std::make_shared<ArmyMovement>(std::move(read));
                  army->progress = std::clamp(times.progress, -double(MAX_MAGNITUDE), double(MAX_MAGNITUDE));
                  army->departure_time = held(times.departure_time);
                  army->arrival_time = held(times.arrival_time);
                  armies.push_back(std::move(army));
              });
    return armies;
}

void replace_shipments(std::vector<MerchantShipment> &shipments, const Json &rows,
                       const ServerTime::Conversion &conversion, RowMemo<MerchantShipment> *memo) {
    // Filled where the old ones stood: the list is large and comes with
    // every answer.
    shipments.clear();
    shipments.reserve(rows.is_array() ? rows.size() : 0);
    // As for the armies; the times are known keys, never kept as extras.
    read_rows(rows, conversion, false, memo, 0, read_row<MerchantShipment>,
              [&shipments](MerchantShipment &&shipment, const ServerTime::ArrivalTimes &times) {
                  shipment.departure_time = held(times.departure_time);
                  shipment.arrival_time = held(times.arrival_time);
                  shipments.push_back(std::move(shipment));
              });
}

WorldCampList server_camps(const Json &rows) {
    return MovementCodecs::camps_from_json(rows);
}

void apply_incoming_armies(GameState &state, const Json &rows, const ServerTime::Conversion &conversion,
                           bool keep_troops, RowMemo<IncomingMovement> *memo) {
    state.incoming_attacks.clear();
    state.incoming_supports.clear();
    const auto read = [keep_troops](const Json &row) {
        IncomingMovement movement =
            keep_troops ? read_row<IncomingMovement>(row) : MovementCodecs::incoming_without_troops(row);
        // `origin_id` is no typed key, so the extras hold it as the row does
        // (one too deep to copy has no id text either way).
        movement.attacker_id = id_text(member(movement.extra, "origin_id"));
        return movement;
    };
    // As for the armies: the sender, the times and the troops are known
    // keys, so writing them over the row's own leaves the extras alike.
    read_rows(rows, conversion, false, memo, keep_troops ? 1 : 0, read,
              [&state](IncomingMovement &&movement, const ServerTime::ArrivalTimes &times) {
                  movement.departure_time = held(times.departure_time);
                  movement.arrival_time = held(times.arrival_time);
                  const bool support = movement.mission && *movement.mission == u"support";
                  (support ? state.incoming_supports : state.incoming_attacks).push_back(std::move(movement));
              });
}

} // namespace MergeSteps
