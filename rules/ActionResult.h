#pragma once

#include "rules/ResourceAmounts.h"

#include <QString>

#include <optional>

// The outcome of an offline action: whether it happened and the text the
// player sees. Actions that report a figure fill the matching optional.
struct ActionResult {
    bool ok = false;
    QString message;
    std::optional<qint64> refund;   // XP returned by a cancelled research
    std::optional<double> duration; // seconds of a job that started
    std::optional<qint64> received; // resources received in an exchange
    std::optional<double> rate;     // exchange rate applied
    // A weapon upgrade that started: the level it leaves, the one it reaches
    // and the resources it cost.
    std::optional<qint64> level;
    std::optional<qint64> target_level;
    std::optional<ResourceAmounts> cost;

    static ActionResult success(const QString &message = {}) {
        ActionResult result;
        result.ok = true;
        result.message = message;
        return result;
    }
    static ActionResult failure(const QString &message) {
        ActionResult result;
        result.message = message;
        return result;
    }
};
