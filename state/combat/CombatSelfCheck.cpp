/*
 * Fights one fixed sample battle through resolve and tests the round count and that no head is
 * lost or counted twice. It compares no exact casualty figures, so a retuned battle can still
 * pass. A failed test is logged and the next one still runs, so one call reports all mismatches.
 */
#include "state/combat/CombatEngine.h"

#include "state/core/StateLog.h"

#include <QDebug>

namespace {

TroopCounts troops(std::initializer_list<std::pair<const char *, qint64>> entries) {
    TroopCounts record;
    for (const auto &[unit_id, count] : entries)
        record[QString::fromLatin1(unit_id)] = count;
    return record;
}

// The five fates must not overlap: a head in two of them, or in none, moves the sum off the
// starting count.
qint64 accounted(const CombatTotals &totals) {
    return totals.dead + totals.wounded + totals.captured + totals.fled + totals.returned;
}

} // namespace

bool CombatEngine::_validate_combat_engine_invariants(const UnitTable &units) {
    // The expected sums below are these head counts, 40 + 5 + 4 = 49 and 35 + 8 + 1 = 44; change
    // them together.
    const CombatResult result =
        resolve(units, troops({{"takabara", 40}, {"royal_archer", 5}, {"parthian_cav", 4}}),
                troops({{"spearman", 35}, {"pigan_zarrin", 8}, {"war_elephant", 1}}));
    bool matched = true;
    const auto rounds = static_cast<qsizetype>(result.rounds.size());
    if (rounds < 1 || rounds > MAX_ROUNDS) {
        qCCritical(kohandezh_state_log).noquote()
            << QStringLiteral("COMBAT ENGINE SELF-CHECK FAILED: the sample battle ran %1 rounds, "
                              "expected 1 to %2")
                   .arg(rounds)
                   .arg(MAX_ROUNDS);
        matched = false;
    }
    if (accounted(result.attacker.totals) != 49) {
        qCCritical(kohandezh_state_log).noquote()
            << QStringLiteral("COMBAT ENGINE SELF-CHECK FAILED: the sample attacker's totals add up "
                              "to %1, expected 49")
                   .arg(accounted(result.attacker.totals));
        matched = false;
    }
    if (accounted(result.defender.totals) != 44) {
        qCCritical(kohandezh_state_log).noquote()
            << QStringLiteral("COMBAT ENGINE SELF-CHECK FAILED: the sample defender's totals add up "
                              "to %1, expected 44")
                   .arg(accounted(result.defender.totals));
        matched = false;
    }
    return matched;
}
