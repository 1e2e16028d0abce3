#pragma once

#include "rules/TroopCounts.h"
#include "state/records/WeaponLevels.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// What one side brings to a battle besides its troops. The attacker's context
// is read only for the keys marked "both" and `army_attack_bonus`; the
// defender's for the keys marked "both" and the defender keys. Every key has
// the value a caller who says nothing about it means.
struct CombatContext {
    // both sides
    WeaponLevels weapon_levels;
    QString formation = QStringLiteral("balanced"); // a name outside the formations fights as balanced
    bool has_m6 = false;                            // morale loss from enemy shock × 0.85
    // attacker
    double army_attack_bonus = 0.0; // attack sums × (1 + bonus), not clamped
    // defender
    qint64 wall_level = 0;
    bool is_city_battle = true; // the wall bonus and the breach count only in a city
    bool is_rebel_battle = false;
    bool has_m8 = false; // breach × 0.9
    double defense_bucket_bonus = 0.0;
    double defender_morale_bonus = 0.0; // added to the defender's starting morale

    friend bool operator==(const CombatContext &, const CombatContext &) = default;
};

// Head counts of a side's outcome; they add up to the side's normalised head count.
struct CombatTotals {
    qint64 dead = 0;
    qint64 wounded = 0;
    qint64 captured = 0;
    qint64 fled = 0; // nobody flees a battle
    qint64 returned = 0;

    friend bool operator==(const CombatTotals &, const CombatTotals &) = default;
};

struct CombatSideResult {
    TroopCounts initial;   // exactly as the caller passed it
    TroopCounts survivors; // every unit id of the side, zeros included (as in the next three)
    TroopCounts dead;
    TroopCounts wounded;
    TroopCounts captured; // this side's troops taken prisoner
    TroopCounts fled;     // always empty
    double morale = 0.0;
    QString state; // "STABLE", "SHATTERED" or "COLLAPSED"
    CombatTotals totals;

    friend bool operator==(const CombatSideResult &, const CombatSideResult &) = default;
};

// The attacker alone brings catapults, so only its side reports their fate.
struct CombatAttackerResult : CombatSideResult {
    qint64 catapults_destroyed_combat = 0; // burnt during the rounds; inside the lost pool's split
    qint64 catapults_destroyed_rout = 0;   // wrecked after a lost battle; added to `dead`
    qint64 catapults_captured = 0;         // taken after a lost battle; added to `captured`

    friend bool operator==(const CombatAttackerResult &, const CombatAttackerResult &) = default;
};

struct CombatRound {
    int round = 0; // 1 for the first round
    // Every fighting unit id of the attacker, plus `catapult` when it had catapults at the round's start.
    TroopCounts attacker_losses;
    TroopCounts defender_losses;  // every fighting unit id of the defender
    double attacker_morale = 0.0; // after the round
    double defender_morale = 0.0;
    double attacker_pressure = 0.0; // on the defender
    double defender_pressure = 0.0; // on the attacker

    friend bool operator==(const CombatRound &, const CombatRound &) = default;
};

struct CombatResult {
    bool attacker_won = false;
    QString winner; // "attacker" or "defender", never a draw
    std::vector<CombatRound> rounds;
    double breach = 0.0;    // share of the wall bonus the catapults cancelled, 0 to 0.7
    qint64 wall_damage = 0; // 1 when a city battle was won with a breach of at least 0.5
    CombatAttackerResult attacker;
    CombatSideResult defender;
    qint64 attacker_final_power = 0; // head count of the attacker's survivors, not a power rating
    qint64 defender_final_power = 0;
    QString engine_version;

    friend bool operator==(const CombatResult &, const CombatResult &) = default;
};

// Attack sums per attacking class, or defence sums per attacker class defended against.
struct CombatClassSums {
    double inf = 0.0;
    double arch = 0.0;
    double cav = 0.0;

    friend bool operator==(const CombatClassSums &, const CombatClassSums &) = default;
};

// A side's strength in its formation for one round.
struct FormationSums {
    CombatClassSums attack;      // by the attacking unit's class
    CombatClassSums defence;     // against infantry, archers and cavalry
    double cav_anti_siege = 0.0; // cavalry attack that a wedge turns on catapults
    double morale_mult = 1.0;    // multiplies the ENEMY's morale loss

    friend bool operator==(const FormationSums &, const FormationSums &) = default;
};

// A side's lost troops at the end of a battle, each part with every unit id of the pool.
struct CombatPoolSplit {
    TroopCounts wounded;
    TroopCounts captured;
    TroopCounts permanent; // the dead

    friend bool operator==(const CombatPoolSplit &, const CombatPoolSplit &) = default;
};

// Unit id to its share of a round's losses.
using LossWeights = OrderedMap<QString, double>;
