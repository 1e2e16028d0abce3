#pragma once

#include "rules/OrderedMap.h"
#include "rules/ResearchQueueEntry.h"
#include "rules/ResourceAmounts.h"
#include "rules/TrainingQueueEntry.h"
#include "rules/TroopCounts.h"
#include "state/records/ArmyMovement.h"
#include "state/records/BuildQueueEntry.h"
#include "state/records/BuildingEntry.h"
#include "state/records/CommanderState.h"
#include "state/records/MarketRecords.h"
#include "state/records/MerchantShipment.h"
#include "state/records/VillageJobs.h"
#include "state/records/VillageStats.h"
#include "state/records/WeaponLevels.h"
#include "state/records/XpRecords.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <deque>
#include <optional>
#include <vector>

// The player's village. Members carry a new game's values; keys the server
// adds later ("later" keys) are optionals, absent until something sets them.
struct VillageState {
    QString name = QStringLiteral("امبرمارک");
    ResourceAmounts resources{1500.0, 1500.0, 1500.0, 800.0};
    BuildingMap buildings;

    // The primary build slot, then the further ones ("extra", "extra2", or
    // any slot id the server sends); the map is absent until a second job.
    BuildSlot build_queue;
    std::optional<BuildSlotMap> build_queues;
    // Extra-worker charges open one more build slot; no record fills them yet.
    std::optional<qint64> extra_worker_charges;

    // The primary research slot and the further ones ("secondary" offline).
    ResearchSlot research_queue;
    std::optional<ResearchSlotMap> research_queues;
    QStringList completed_researches;
    nlohmann::ordered_json research_choices = nlohmann::ordered_json::object();

    QStringList trained_unit_types{QStringLiteral("takabara"), QStringLiteral("spearman"),
                                   QStringLiteral("short_bow")};
    // Building id to its training queue; a key leaves when its queue empties.
    TrainingQueues training_queues;
    OrderedMap<QString, int> unit_training_stars; // 0 to 3
    WeaponLevels unit_weapon_levels;

    TroopCounts wounded_units;
    TroopCounts captive_units;

    // Armory, hospital and temple job slots (none while idle), and the
    // market's route pressures and histories (absent until first used).
    std::optional<WeaponUpgradeJob> weapon_upgrade_queue;
    std::optional<TreatmentJob> treatment_queue;
    std::optional<ConversionJob> conversion_queue;
    std::optional<OrderedMap<QString, RoutePressure>> market_route_pressure;
    std::optional<std::vector<MarketTripRecord>> market_trip_history;
    std::optional<std::vector<MarketTradeXpRecord>> market_trade_xp_history;
    std::optional<std::vector<MarketDeliveryRecord>> market_recent_deliveries;

    nlohmann::ordered_json market_exchange_volume = nlohmann::ordered_json::object();
    // Merchants on the way, in the order they set out.
    std::vector<MerchantShipment> merchant_shipments;

    QString alliance_id; // empty: no alliance
    std::optional<QString> alliance_name;

    qint64 xp_current = 1000;
    qint64 xp_total = 1000;
    std::deque<XpTransaction> xp_transactions; // oldest first, at most 1000; drops its oldest in O(1)
    std::vector<PvpXpRecord> pvp_xp_history;
    qint64 gold = 500;

    CommanderState commander = CommanderState::initial();
    VillageStats stats;

    // Moves the home counter of the army revision, not the armies' one.
    TroopCounts troops{TroopCounts::HOME};
    TroopCounts allied_troops;
    // The allies' garrisons as the server lists them; absent until a server payload.
    std::optional<nlohmann::ordered_json> allied_garrisons;
    // The village's own armies on the move, in order of dispatch.
    ArmyList armies;

    int mapX = 500;
    int mapY = 500;
    std::optional<QString> online_id;
    std::optional<qint64> server_power;
    // Per-resource figures from the server; a record may lack a resource.
    std::optional<OrderedMap<QString, double>> server_production_per_hour;
    std::optional<OrderedMap<QString, double>> server_capacity;
};
