/*
 * Runs one unguarded mission and one mixed march through SpyEngine and compares the results with
 * fixed expectations. Each mismatch is logged and clears a shared flag, so a single run reports
 * every failed comparison instead of stopping at the first.
 */
#include "state/combat/SpyEngine.h"

#include "state/core/StateLog.h"

#include <QDebug>

#include <cmath>

bool SpyEngine::_validate_spy_engine_invariants(const UnitTable &units) {
    bool matched = true;
    const auto fail = [&matched](const QString &what) {
        qCCritical(kohandezh_state_log).noquote()
            << QStringLiteral("SPY ENGINE SELF-CHECK FAILED: %1").arg(what);
        matched = false;
    };

    TroopCounts scouts;
    scouts[QStringLiteral("shadow_walker")] = 2;
    // With no guard, the mission must succeed unseen and without losses.
    const SpyResult unguarded = resolve(units, scouts, TroopCounts{});
    if (!unguarded.success)
        fail(QStringLiteral("2 shadow walkers against nobody did not succeed"));
    if (unguarded.detected)
        fail(QStringLiteral("2 shadow walkers against nobody were detected"));
    if (unguarded.attacker.totals.dead != 0 || unguarded.attacker.totals.wounded != 0)
        fail(QStringLiteral("2 shadow walkers against nobody lost %1 dead and %2 wounded, expected none")
                 .arg(unguarded.attacker.totals.dead)
                 .arg(unguarded.attacker.totals.wounded));

    TroopCounts pair;
    pair[QStringLiteral("shadow_walker")] = 1;
    pair[QStringLiteral("royal_eye")] = 1;
    // One spy of each kind makes the weighted mean a plain average, so their two speeds must add
    // up to 170.
    const double speed = group_speed(units, pair);
    if (std::abs(speed - 85.0) > 1e-6)
        fail(QStringLiteral("a shadow walker and a royal eye march at %1, expected 85").arg(speed));
    return matched;
}
