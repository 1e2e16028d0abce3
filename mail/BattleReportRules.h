#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

class GameData;
struct BattleReport;
struct ReportUnitRow;

// What the battle and spy pages work out from a report before they build
// anything: the sides' totals and XP, the commander's column, the spoils,
// the body's lines and the spy mission's counts, resources and garrison.

// One unit row with every figure the force table shows. A row that gives no
// breakdown of its losses counts them all as dead; one that gives no
// returned count takes its survivors.
struct FilledUnitRow {
    QString unit_id;
    qint64 initial = 0;
    qint64 dead = 0;
    qint64 wounded = 0;
    qint64 prisoners = 0;
    qint64 fled = 0;
    qint64 returned = 0;
    friend bool operator==(const FilledUnitRow &, const FilledUnitRow &) = default;
};
FilledUnitRow fill_unit_row(const ReportUnitRow &row);

struct SideTotals {
    qint64 initial = 0;
    qint64 dead = 0;
    qint64 wounded = 0;
    qint64 prisoners = 0;
    qint64 fled = 0;
    qint64 returned = 0;
    // Everything taken off the field times its power.
    double nominal_power_lost = 0.0;
    // The dead and wounded times their power, each row rounded half away.
    qint64 damage_xp = 0;
    friend bool operator==(const SideTotals &, const SideTotals &) = default;
};
SideTotals _report_unit_totals(const std::vector<ReportUnitRow> &rows, const GameData &data);

// Each side's XP: the player's own from `xp_earned`, the other side's from
// its key; a side whose key is absent altogether (a 0 counts as given)
// earns the XP of the damage it did.
struct SideXp {
    qint64 attacker = 0;
    qint64 defender = 0;
    friend bool operator==(const SideXp &, const SideXp &) = default;
};
SideXp report_side_xp(const BattleReport &report, const SideTotals &attacker, const SideTotals &defender);

// The commander column of one side's force table, by figure key. The
// record tells only of the player's own commander: on the player's side the
// column shows its fate, on the other side only that it took part.
QMap<QString, double> commander_column_values(const BattleReport &report, bool players_side);
// Whether `attacker` is the player's side of the report.
bool report_players_side(const BattleReport &report, bool attacker);

// The loot strip: the resources above 0, in the order wood, clay, iron,
// food; empty when their total (negatives as 0) is 0.
std::vector<std::pair<QString, qint64>> report_loot_entries(const BattleReport &report);

// A won rebel battle's spoils, one card each: the resources above 0 of
// `resource_reward`, then the dropped item ("family_tN").
struct SpoilsCard {
    QString resource_id; // empty for the item
    QString caption;
    QString value;
    friend bool operator==(const SpoilsCard &, const SpoilsCard &) = default;
};
std::vector<SpoilsCard> rebel_spoils_cards(const BattleReport &report, const GameData &data);
// Whether the record brings any resource reward at all (the storehouse note).
bool report_has_resource_reward(const BattleReport &report);
// The labels of the item families a rebel drops; "" for another family.
QString rebel_item_family_label(const QString &family);
// "I" to "V" for the tiers 1 to 5, else the tier as written.
QString rebel_item_tier_label(const QString &tier);

// The body's rows: blank lines dropped, each line trimmed; a line with a
// colon gives its label and value (both trimmed), one without gets
// `plain_label`. Lines beginning with one of `dropped_prefixes` are left out.
struct BodyRow {
    QString label;
    QString value;
    friend bool operator==(const BodyRow &, const BodyRow &) = default;
};
std::vector<BodyRow> report_body_rows(const QString &body, const QString &plain_label,
                                      const QStringList &dropped_prefixes = {});

// ---- the spy page ----
struct SpyCounts {
    qint64 sent = 0;
    qint64 returned = 0;
    qint64 lost = 0;
    friend bool operator==(const SpyCounts &, const SpyCounts &) = default;
};
// The first of `attacker_sent`, `attacker_spies` and `spy_result` the record holds.
SpyCounts spy_mission_counts(const BattleReport &report);
// The resources seen, by id: `resources`, else the intelligence's, else the
// body's lines "چوب: …", "خشت: …", "آهن: …", "گندم: …". Empty when none.
QMap<QString, qint64> spy_seen_resources(const BattleReport &report);
// The resources written in the body's lines; a later line for a resource wins.
QMap<QString, qint64> spy_body_resources(const QString &body);
// The garrison seen, unit id and count above 0, in the record's order.
std::vector<std::pair<QString, qint64>> spy_seen_garrison(const BattleReport &report);
// The body lines the spy page shows under its further information.
std::vector<BodyRow> spy_further_rows(const QString &body);
