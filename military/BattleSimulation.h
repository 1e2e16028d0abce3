#pragma once

#include "rules/TroopCounts.h"
#include "rules/UnitDefinition.h"
#include "state/records/CombatRecords.h"

#include <QString>
#include <QStringList>

#include <array>

// The battle simulator's sums and texts, free of widgets: the options as the
// engine reads them, the repeated battles and the lines of the result.
namespace BattleSimulation {

inline constexpr int REPEATS_MIN = 1;
inline constexpr int REPEATS_MAX = 100;
inline constexpr int REPEATS_DEFAULT = 10;
inline constexpr int BONUS_MIN = -50;
inline constexpr int BONUS_MAX = 80;
inline constexpr int COUNT_MAX = 5000;
// A defender fighting inside its own city starts with this much more morale.
inline constexpr double HOME_MORALE_BONUS = 5.0;

// What one side brings besides its troops. Only options the engine reads
// are here: a wall bonus, medicine or a commander would change nothing.
struct SimulatorSideContext {
    double attack_bonus = 0.0;  // the attacker's, as a fraction (0.25 for +25%)
    double defense_bonus = 0.0; // the defender's, as a fraction
    bool home_defense = false;  // the defender's only

    CombatContext combat_context() const;
};

// The options of the panel, in whole percent as the sliders hold them.
struct SimulatorOptions {
    int attacker_attack = 0;
    int defender_defense = 0;
    bool home_defense = true;
    int repeats = REPEATS_DEFAULT;
};
SimulatorSideContext attacker_context(const SimulatorOptions &options);
SimulatorSideContext defender_context(const SimulatorOptions &options);

struct SimulationSummary {
    int repeats = 0;
    int attacker_wins = 0;
    double average_rounds = 0.0;
    double average_attacker_morale = 0.0;
    double average_defender_morale = 0.0;
    CombatResult last;
};

// Whether both sides have someone to fight: a side of only zero counts has not.
bool both_sides_ready(const TroopCounts &attacker, const TroopCounts &defender);
// `options.repeats` battles (clamped to 1–100) between the two forces; the
// averages are over the repeats, the last battle is kept whole.
SimulationSummary run(const UnitTable &units, const TroopCounts &attacker, const TroopCounts &defender,
                      const SimulatorOptions &options);

// The unit ids of the table by shown name (the id when the name is empty),
// compared character by character, leaving out those already chosen.
QStringList pickable_unit_ids(const UnitTable &units, const QStringList &chosen);

// A slider's value through its format: "+0%", "-50%", "10%", "10".
QString signed_percent_text(int value);
QString percent_text(int value);

QString summary_text(const SimulationSummary &summary);
QString averages_text(const SimulationSummary &summary);

// The losses table of the last battle: the row's title, the attacker's and
// the defender's figure as the table shows them.
struct LossRow {
    QString title;
    QString attacker;
    QString defender;
};
std::array<LossRow, 5> loss_rows(const CombatResult &last);

} // namespace BattleSimulation
