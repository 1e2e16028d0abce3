#pragma once

#include "rules/UnitDefinition.h"
#include "state/records/BattleReport.h"
#include "state/records/CombatRecords.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <vector>

// Filing of battle and spy reports, and the unit rows a battle's result
// turns into. No state of its own: the list it files into is the caller's.
class BattleReports {
  public:
    // Stamps the report (id, local time, unread) and puts it first. The id
    // counts the reports already held, so two filed within the same
    // millisecond still differ. The list is never pruned.
    static void _add_battle_report(std::vector<BattleReport> &battle_reports, BattleReport report,
                                   qint64 monotonic_msec, const QDateTime &local_now);

    // "yyyy-MM-dd HH:mm:ss" with leading zeros; "" for an invalid time.
    static QString report_time_text(const QDateTime &local_now);

    // One row per unit of the side's `initial`, in its order. The enemy's
    // dead (the other side's `totals.dead`) are shared out as kills by each
    // row's weight, head count × attack (a unit the table lacks counts attack
    // 1); the last row takes what the others' rounded-down shares left.
    static std::vector<ReportUnitRow>
    _engine_report_rows(const UnitTable &units, const CombatSideResult &side, qint64 enemy_dead = 0);
};
