#pragma once

#include "rules/TroopCounts.h"

#include <QString>
#include <QtGlobal>

// Research of either side that bears on a spy mission; each absent one is false.
struct SpyResearchFlags {
    bool has_i4 = false;           // defender: counter-spy power +0.1
    bool has_i6 = false;           // attacker: its loss rate × 0.85 when it wins
    bool has_i8 = false;           // defender: counter-spy power +0.15
    bool has_i10_attacker = false; // attacker: spy power × 1.1
    bool has_i10_defender = false; // defender: counter-spy power +0.1

    friend bool operator==(const SpyResearchFlags &, const SpyResearchFlags &) = default;
};

struct SpyTotals {
    qint64 dead = 0;
    qint64 wounded = 0;  // spies are never wounded
    qint64 captured = 0; // nor taken
    qint64 fled = 0;     // nor do they flee
    qint64 survivors = 0;
    qint64 returned = 0; // the survivors

    friend bool operator==(const SpyTotals &, const SpyTotals &) = default;
};

struct SpySideResult {
    TroopCounts initial; // the side's spies
    TroopCounts survivors;
    TroopCounts dead;
    TroopCounts wounded; // always empty
    SpyTotals totals;

    friend bool operator==(const SpySideResult &, const SpySideResult &) = default;
};

struct SpyResult {
    bool success = false;  // the attacker's spies got through
    bool detected = false; // false only when the target had no spies
    double attacker_power = 0.0;
    double defender_power = 0.0;
    double power_ratio = 0.0; // winner's power / max(loser's power, 1); 40 when unguarded
    SpySideResult attacker;
    SpySideResult defender;
    QString engine_version;

    friend bool operator==(const SpyResult &, const SpyResult &) = default;
};

// The winner's and the loser's share of spies lost.
struct SpyLossRates {
    double winner = 0.0;
    double loser = 0.0;

    friend bool operator==(const SpyLossRates &, const SpyLossRates &) = default;
};

// Where a side's spy losses fell.
struct SpyLossAllocation {
    TroopCounts survivors;
    TroopCounts dead;

    friend bool operator==(const SpyLossAllocation &, const SpyLossAllocation &) = default;
};

// One row of the loss table: at this power ratio, these loss rates.
struct SpyLossAnchor {
    double ratio;
    double winner;
    double loser;
};
