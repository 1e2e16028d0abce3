#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/BattleReport.h"
#include "state/records/CombatRecords.h"
#include "state/records/SpyRecords.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What a report of a battle against a village or rebel tells besides the
// battle's result.
struct VillageBattleReportFacts {
    QString village_name;          // the attacker's
    QString target_id;             // the target profile's id
    QString target_name;           // the target profile's name
    qint64 xp_earned = 0;          // booked for the player
    qint64 defender_xp_earned = 0; // 0 for a rebel
    bool attacker_has_commander = false;
    qint64 attacker_commander_health = 0; // after the battle; read only when the commander took part
    qint64 attacker_commander_max_health = 100;
    std::optional<ResourceAmounts> loot; // the army's; reported only when the attacker won
};

// What a report of a battle against an army camp tells besides the result.
struct CampBattleReportFacts {
    QString village_name;
    QString founder_id;
    std::optional<QString> founder_name; // missing: "ناشناس"
    qint64 xp_earned = 0;                // booked for the player, research raise included
    bool attacker_has_commander = false;
};

// A spy mission against a village or rebel.
struct VillageSpyReportFacts {
    QString target_id;
    QString target_name;
    QString body; // the mission's lines
};

// A spy mission against an army camp.
struct CampSpyReportFacts {
    QString founder_id;
    std::optional<QString> founder_name; // missing: "بازیکن ناشناس"
    QString body;
};

// The reports the offline missions file, made from the engines' results.
// The id, time and unread mark are left to the filing.
class BattleReportBuilder {
  public:
    static BattleReport village_battle_report(const UnitTable &units, const CombatResult &result,
                                              const VillageBattleReportFacts &facts);
    static BattleReport camp_battle_report(const UnitTable &units, const CombatResult &result,
                                           const CampBattleReportFacts &facts);
    static BattleReport village_spy_report(const SpyResult &result, const VillageSpyReportFacts &facts);
    static BattleReport camp_spy_report(const SpyResult &result, const CampSpyReportFacts &facts);
};
