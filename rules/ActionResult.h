#pragma once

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

    static ActionResult success(const QString &message = {}) { return {true, message, {}, {}, {}, {}}; }
    static ActionResult failure(const QString &message) { return {false, message, {}, {}, {}, {}}; }
};
