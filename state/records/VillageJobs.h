#pragma once

#include "rules/ResourceAmounts.h"
#include "rules/TroopCounts.h"

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

#include <optional>

// The village's three single-slot jobs: the armory's weapon upgrade, the
// hospital's treatment and the temple's conversion. A slot holds at most one
// job; an empty slot is std::nullopt. Times are on the game clock. A job that
// came from the server keeps the keys we do not read in `extra`, so they travel
// back unchanged.

// One unit kind's weapon going up one level.
struct WeaponUpgradeJob {
    QString unit_id;
    std::optional<qint64> target_level; // absent on a server job that lacks it
    qint64 start_time = 0;              // game clock, ms
    qint64 end_time = 0;                // game clock, ms; 0 when the server sent none
    double duration = 0.0;              // seconds (a server job's has a fraction)
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

// Wounded troops being healed; they keep their beds until they are done.
struct TreatmentJob {
    TroopCounts units;
    qint64 start_time = 0;
    qint64 end_time = 0;
    // Seconds for a job started here; milliseconds for one the server sent.
    // Only the start and end times are read.
    double duration = 0.0;
    ResourceAmounts cost;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

// Captives under the priests' teaching; the share that joins is fixed when
// the job starts.
struct ConversionJob {
    TroopCounts units;
    double conversion_rate = 0.0; // 0 to 0.85
    qint64 start_time = 0;
    qint64 end_time = 0;
    double duration = 0.0; // seconds
    ResourceAmounts cost;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();
};

// A finished conversion: the job, and how many of each kind joined the
// troops and how many were executed (every kind, zeros included).
struct FinishedConversion {
    ConversionJob job;
    TroopCounts converted;
    TroopCounts executed;
};
