#pragma once

#include "rules/ResearchQueueEntry.h"
#include "rules/ResourceAmounts.h"
#include "rules/TrainingQueueEntry.h"
#include "rules/TroopCounts.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

struct ResearchNode;

// Details an XP ledger entry carries, in the order given; the formulas only
// ever record whole numbers.
using XpMetadata = OrderedMap<QString, qint64>;

// The village records the research and training rules change in place.
struct VillageQueueRecords {
    ResourceAmounts &resources;
    TroopCounts &troops;
    QStringList &trained_unit_types;
    QStringList &completed_researches;
    // Written directly only by the refund of a cancelled research, which
    // leaves no ledger entry; every other XP change goes through the ledger.
    qint64 &xp_current;
    ResearchSlot &research_queue;
    std::optional<ResearchSlotMap> &research_queues;
    TrainingQueues &training_queues;
};

// What the formulas may read and change of the running game. The game manager
// implements it; the formulas never see the state's own types, so the rules
// stay below the state and tests can drive them with a small fake.
class FormulaHost {
  public:
    virtual ~FormulaHost() = default;

    // False before a game exists; most formulas then answer their "no state" value.
    virtual bool has_state() const = 0;

    // The level of one building entry, cut to a whole number; 0 when absent.
    virtual int building_level(const QString &building_id) const = 0;
    // Every building entry in the village's own order.
    virtual void for_each_building(const std::function<void(const QString &id, int level)> &visit) const = 0;

    // Whether the research id stands in the village's completed researches.
    virtual bool research_completed(const QString &research_id) const = 0;

    // The game clock and the prerequisite test switch.
    virtual qint64 game_now_msec() = 0;
    virtual bool building_prerequisites_ignored() const = 0;

    // Every troop group the village feeds: troops at home, every army, the
    // player's own camps and the player's contingents in any camp.
    virtual void for_each_fed_troop_group(const std::function<void(const TroopCounts &)> &visit) const = 0;
    // The food those groups eat per hour, when the host keeps the figure
    // itself (the same sum, cached); none makes the formulas add it up.
    virtual std::optional<double> food_upkeep_per_hour() const { return std::nullopt; }

    // The village's queues and what they pay with and fill; none without a game.
    virtual std::optional<VillageQueueRecords> village_queue_records() = 0;

    // XP through the village's ledger. Adding nothing (amount <= 0) records
    // nothing; a spend is refused when the XP does not cover it.
    virtual void ledger_add_xp(qint64 amount, const QString &source_type, const QString &source_id,
                               const XpMetadata &metadata) = 0;
    virtual bool ledger_spend_xp(qint64 amount, const QString &source_type, const QString &source_id,
                                 const XpMetadata &metadata) = 0;

    // The game manager's functions of the same names answer these three.
    // The XP price of a research (0 for an unknown id).
    virtual qint64 research_xp_cost(const QString &research_id) const = 0;
    // XP granted for one trained unit.
    virtual qint64 unit_training_xp_value(const QString &unit_id) const = 0;
    // The storage cap the player sees: the server's while signed in, else the local one.
    virtual qint64 resource_storage_cap_display(const QString &resource_id) const = 0;
    // The price tier (1 to 5) a research's XP spend is recorded with.
    virtual int research_tier(const ResearchNode &research) const = 0;
};
