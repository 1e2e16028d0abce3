/*
 * Runs the same battle several times through CombatEngine and turns the outcome into display text.
 * The options become one combat context per side, run() adds up wins, rounds and morale over the
 * repeats, and the text functions format the resulting summary. Losses are shown for the last
 * battle only, not as an average.
 */
#include "military/BattleSimulation.h"

#include "state/GameManager.h"
#include "state/combat/CombatEngine.h"

#include <algorithm>

namespace BattleSimulation {

CombatContext SimulatorSideContext::combat_context() const {
    CombatContext context;
    context.army_attack_bonus = attack_bonus;
    context.defense_bucket_bonus = defense_bonus;
    // Outside its city the defender has no wall to stand behind and no morale
    // of its own ground; the engine counts walls only in a city battle.
    context.is_city_battle = home_defense;
    context.defender_morale_bonus = home_defense ? HOME_MORALE_BONUS : 0.0;
    return context;
}

// Options hold whole percentages and the engine's context takes fractions: 25 becomes 0.25.
SimulatorSideContext attacker_context(const SimulatorOptions &options) {
    SimulatorSideContext side;
    side.attack_bonus = options.attacker_attack / 100.0;
    return side;
}

SimulatorSideContext defender_context(const SimulatorOptions &options) {
    SimulatorSideContext side;
    side.defense_bonus = options.defender_defense / 100.0;
    side.home_defense = options.home_defense;
    return side;
}

namespace {
// An entry with count 0 does not count as troops, so a map that is not empty can still be an
// unready side.
bool has_troops(const TroopCounts &troops) {
    for (auto it = troops.begin(); it != troops.end(); ++it) {
        if (it.value() > 0)
            return true;
    }
    return false;
}
} // namespace

bool both_sides_ready(const TroopCounts &attacker, const TroopCounts &defender) {
    return has_troops(attacker) && has_troops(defender);
}

// Does not check that both sides have troops; both_sides_ready() answers that. The clamped number
// of repeats is stored in the summary, so the texts show how many battles were really fought. It
// is also the divisor of the averages, so REPEATS_MIN must stay at 1 or more.
SimulationSummary run(const UnitTable &units, const TroopCounts &attacker, const TroopCounts &defender,
                      const SimulatorOptions &options) {
    SimulationSummary summary;
    summary.repeats = std::clamp(options.repeats, REPEATS_MIN, REPEATS_MAX);
    const CombatContext attacking = attacker_context(options).combat_context();
    const CombatContext defending = defender_context(options).combat_context();
    double rounds = 0.0;
    double attacker_morale = 0.0;
    double defender_morale = 0.0;
    for (int i = 0; i < summary.repeats; ++i) {
        // Each pass overwrites last, and the sums must be taken from it before the next one does.
        summary.last = CombatEngine::resolve(units, attacker, defender, attacking, defending);
        if (summary.last.attacker_won)
            ++summary.attacker_wins;
        rounds += double(summary.last.rounds.size());
        attacker_morale += summary.last.attacker.morale;
        defender_morale += summary.last.defender.morale;
    }
    summary.average_rounds = rounds / summary.repeats;
    summary.average_attacker_morale = attacker_morale / summary.repeats;
    summary.average_defender_morale = defender_morale / summary.repeats;
    return summary;
}

// Leaves out the ids already chosen and sorts the rest by name, using the id where a unit has
// none. The stable sort keeps units of the same name in the table's order.
QStringList pickable_unit_ids(const UnitTable &units, const QStringList &chosen) {
    QStringList ids;
    for (auto it = units.begin(); it != units.end(); ++it) {
        if (!chosen.contains(it.key()))
            ids.append(it.key());
    }
    const auto shown = [&units](const QString &id) {
        const auto found = units.find(id);
        return found == units.end() || found->second.name.isEmpty() ? id : found->second.name;
    };
    std::stable_sort(ids.begin(), ids.end(), [&shown](const QString &a, const QString &b) {
        return QString::compare(shown(a), shown(b)) < 0;
    });
    return ids;
}

// The plus flag gives zero a sign too: 25 becomes "+25%", 0 "+0%" and -10 "-10%".
QString signed_percent_text(int value) {
    return QString::asprintf("%+d%%", value);
}

QString percent_text(int value) {
    return QString::asprintf("%d%%", value);
}

QString summary_text(const SimulationSummary &summary) {
    // Keeps an empty summary from dividing by zero; it then reads 0 wins and 0.0% for both sides.
    // With 3 repeats and 2 attacker wins the shares are 66.7% and 33.3%.
    const int repeats = std::max(summary.repeats, 1);
    const int defender_wins = summary.repeats - summary.attacker_wins;
    const QString attacker =
        QStringLiteral("نتیجه %1 شبیه‌سازی: پیروزی مهاجم %2 (%3%) | ");
    const QString defender = QStringLiteral("پیروزی مدافع %1 (%2%)");
    return attacker.arg(summary.repeats)
               .arg(summary.attacker_wins)
               .arg(summary.attacker_wins * 100.0 / repeats, 0, 'f', 1) +
           defender.arg(defender_wins).arg(defender_wins * 100.0 / repeats, 0, 'f', 1);
}

QString averages_text(const SimulationSummary &summary) {
    const QString rounds = QStringLiteral("میانگین دورها: %1 | ");
    const QString attacker = QStringLiteral("روحیه نهایی مهاجم: %1 | ");
    const QString defender = QStringLiteral("روحیه نهایی مدافع: %1");
    return rounds.arg(summary.average_rounds, 0, 'f', 1) +
           attacker.arg(summary.average_attacker_morale, 0, 'f', 1) +
           defender.arg(summary.average_defender_morale, 0, 'f', 1);
}

// Each row pairs the attacker's figure with the defender's for one fate, in a fixed order. The
// titles are UTF-8 literals, hence fromUtf8().
std::array<LossRow, 5> loss_rows(const CombatResult &last) {
    const CombatTotals &a = last.attacker.totals;
    const CombatTotals &d = last.defender.totals;
    const auto row = [](const char *title, qint64 attacker, qint64 defender) {
        return LossRow{QString::fromUtf8(title), GameManager::format_resource_amount(double(attacker)),
                       GameManager::format_resource_amount(double(defender))};
    };
    return {row("کشته", a.dead, d.dead), row("مجروح", a.wounded, d.wounded),
            row("اسیر", a.captured, d.captured), row("فراری", a.fled, d.fled),
            row("بازگشته", a.returned, d.returned)};
}

} // namespace BattleSimulation
