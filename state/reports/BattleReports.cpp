/*
 * Files reports at the front of the caller's list and turns one side of a battle result into rows
 * per unit kind. The rows are built in two passes: the first collects head counts and weights, the
 * second shares out the enemy's dead as kills, which needs the total weight first.
 */
#include "state/reports/BattleReports.h"

#include "state/core/TroopSum.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// An absent unit and a negative count both read as 0.
qint64 count_in(const TroopCounts &troops, const QString &unit_id) {
    const auto it = troops.find(unit_id);
    return it == troops.end() ? 0 : std::max<qint64>(it->second, 0);
}

// floor(amount × weight / total) for a total above 0, never past the amount.
// The long double keeps the product whole for any head count a battle holds.
qint64 floor_share(qint64 amount, long double weight, long double total) {
    const long double share = std::floor(static_cast<long double>(amount) * weight / total);
    // Written as "not above" so that a share that is not a number also gives 0.
    if (!(share > 0.0L))
        return 0;
    if (share >= static_cast<long double>(amount))
        return amount;
    return static_cast<qint64>(share);
}

} // namespace

void BattleReports::_add_battle_report(std::vector<BattleReport> &battle_reports, BattleReport report,
                                       qint64 monotonic_msec, const QDateTime &local_now) {
    // Uses the list's size before the insertion: at 5000 ms with two reports held, the id is
    // "report_5000_2".
    report.id = QStringLiteral("report_%1_%2")
                    .arg(QString::number(monotonic_msec), QString::number(battle_reports.size()));
    report.time = report_time_text(local_now);
    report.unread = true;
    battle_reports.insert(battle_reports.begin(), std::move(report));
}

QString BattleReports::report_time_text(const QDateTime &local_now) {
    if (!local_now.isValid())
        return {};
    const QDate date = local_now.date();
    const QTime time = local_now.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), time.second());
}

std::vector<ReportUnitRow>
BattleReports::_engine_report_rows(const UnitTable &units, const CombatSideResult &side, qint64 enemy_dead) {
    enemy_dead = std::max<qint64>(enemy_dead, 0);
    std::vector<ReportUnitRow> rows;
    std::vector<long double> weights;
    rows.reserve(side.initial.size());
    weights.reserve(side.initial.size());
    long double total_weight = 0.0L;

    // Only kinds in `initial` get a row; one that appears just among the dead or wounded is left
    // out.
    for (const auto &[unit_id, ignored] : side.initial) {
        ReportUnitRow row;
        row.unit_id = unit_id;
        row.dead = count_in(side.dead, unit_id);
        row.wounded = count_in(side.wounded, unit_id);
        row.prisoners = count_in(side.captured, unit_id);
        row.fled = count_in(side.fled, unit_id);
        row.returned = count_in(side.survivors, unit_id);
        row.survivors = row.returned;
        row.losses = add_troops(add_troops(add_troops(row.dead, row.wounded), row.prisoners), row.fled);
        // Rebuilt from the outcomes, not copied from `initial`: 3 dead, 2 wounded, 1 prisoner and
        // 14 returned give losses of 6 and an initial count of 20.
        row.initial = add_troops(row.losses, row.returned);

        const auto unit = units.find(unit_id);
        const long double attack = unit == units.end() ? 1.0L : std::max(unit->second.attack, 0);
        const long double weight = static_cast<long double>(row.initial) * attack;
        weights.push_back(weight);
        total_weight += weight;
        rows.push_back(std::move(row));
    }

    // With 7 enemy dead and weights 50, 30 and 20, the first two rows get 3 (from 3.5) and 2 (from
    // 2.1), and the last gets the remaining 2.
    qint64 given = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i + 1 == rows.size()) {
            rows[i].kills = std::max<qint64>(enemy_dead - given, 0);
            break;
        }
        // A total weight of 0 would divide by zero; the earlier rows then get no kills and the
        // last row takes them all.
        rows[i].kills = total_weight > 0.0L ? floor_share(enemy_dead, weights[i], total_weight) : 0;
        given = add_troops(given, rows[i].kills);
    }
    return rows;
}
