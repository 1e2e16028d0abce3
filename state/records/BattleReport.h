#pragma once

#include "rules/ResourceAmounts.h"
#include "state/records/CombatRecords.h"
#include "state/records/SpyRecords.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// One unit of one side of a battle report.
struct ReportUnitRow {
    QString unit_id;
    qint64 initial = 0; // dead + wounded + prisoners + fled + returned
    qint64 kills = 0;   // this unit's part of the enemy's dead
    qint64 losses = 0;  // dead + wounded + prisoners + fled
    qint64 dead = 0;
    qint64 wounded = 0;
    qint64 prisoners = 0; // taken captive
    qint64 fled = 0;
    qint64 survivors = 0; // the same as `returned`
    qint64 returned = 0;
    // A spy report's garrison rows say how many stand as `count`; absent
    // elsewhere, and then not written, so other rows keep their form.
    std::optional<qint64> count;

    friend bool operator==(const ReportUnitRow &, const ReportUnitRow &) = default;
};

// A battle or spy report of the mail tab. Reports filed here carry the keys
// of their kind and leave the others absent; the server's reports have the
// same shape, every key of which may be absent.
struct BattleReport {
    // Set when the report is filed.
    QString id;   // "report_<monotonic ms>_<reports held before>"
    QString time; // local "yyyy-MM-dd HH:mm:ss"
    bool unread = false;

    QString kind = QStringLiteral("battle"); // "battle" or "spy"; the server may send other kinds
    QString side = QStringLiteral("attack"); // "attack": the player attacked; anything else: defended
    bool victory = false;                    // the player's own outcome
    QString title;
    QString body; // lines of label, colon and value
    QString target_id;
    QString target_name;

    // Battle reports.
    std::optional<qint64> xp_earned;
    std::optional<qint64> attacker_xp_earned;
    std::optional<qint64> defender_xp_earned; // not on camp battles
    std::optional<qint64> commander_damage;
    std::optional<bool> commander_died;
    std::optional<bool> attacker_has_commander;
    std::optional<bool> defender_has_commander;
    // Not on camp battles; a health of -1 means no commander took part.
    std::optional<qint64> attacker_commander_health;
    std::optional<qint64> attacker_commander_max_health;
    std::optional<qint64> defender_commander_health;
    std::optional<qint64> defender_commander_max_health;
    std::optional<qint64> attack_power; // head counts of the survivors, not power ratings
    std::optional<qint64> defense_power;
    std::optional<double> attacker_morale;
    std::optional<double> defender_morale;
    std::optional<std::vector<CombatRound>> rounds;
    // The resources carried home. A battle report without any holds an empty
    // loot record: the attacker lost, or the target was a camp.
    std::optional<ResourceAmounts> loot;
    std::optional<std::vector<ReportUnitRow>> attacker_units;
    std::optional<std::vector<ReportUnitRow>> defender_units;
    std::optional<QString> attacker_id;
    std::optional<QString> attacker_name;
    std::optional<QString> defender_id;
    std::optional<QString> defender_name;

    // Spy reports.
    std::optional<bool> detected;
    std::optional<SpyResult> spy_result;

    // Keys only the server's reports carry (rebel spoils, spy findings and
    // counts, in shapes of its own), kept as they came.
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();

    friend bool operator==(const BattleReport &, const BattleReport &) = default;
};
