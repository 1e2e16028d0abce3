#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

// One change of the village's XP, as the ledger records it.
struct XpTransaction {
    QString transaction_id;
    QString player_id = QStringLiteral("player");
    qint64 timestamp = 0; // game clock, ms
    qint64 amount = 0;    // positive for a gain, negative for a spend
    qint64 balance_before = 0;
    qint64 balance_after = 0;
    QString source_type;
    QString source_id;
    nlohmann::ordered_json metadata = nlohmann::ordered_json::object();
};

// One battle against another player, for the PvP XP limit.
struct PvpXpRecord {
    QString enemy_id;
    qint64 timestamp = 0; // game clock, ms
};
