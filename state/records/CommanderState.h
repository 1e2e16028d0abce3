#pragma once

#include "rules/OrderedMap.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

// The commander's own figures and the percentages it lends the army it leads.
struct CommanderStats {
    qint64 attack = 0;
    qint64 defense_cavalry = 0;
    qint64 defense_infantry = 0;
    qint64 defense_archer = 0;
    qint64 speed = 0;
    qint64 capacity = 0;
    qint64 shock = 0;
    qint64 army_attack_percent = 0;
    qint64 army_defense_cavalry_percent = 0;
    qint64 army_defense_infantry_percent = 0;
    qint64 army_defense_archer_percent = 0;
    qint64 army_speed_percent = 0;

    // The stat names in their fixed order; item stats are added by these names.
    static const std::array<const char *, 12> &keys();
    // The field a stat name stands for; nullptr for a name we do not know.
    qint64 *field(const QString &key);
    const qint64 *field(const QString &key) const;

    friend bool operator==(const CommanderStats &, const CommanderStats &) = default;
};

// A listing of the offline commander market.
struct CommanderMarketListing {
    QString item_id;
    QString seller;
    qint64 price = 0; // gold
};

struct CommanderState {
    bool selected = false;
    QString gender = QStringLiteral("man");
    int level = 1;
    qint64 experience = 35;
    qint64 experience_required = 100;
    qint64 health = 100;
    qint64 max_health = 100;
    QString status = QStringLiteral("home"); // "home", "deployed", "camp" or "dead"
    qint64 revive_at = 0;                    // game clock, ms
    CommanderStats base_stats;
    QStringList inventory;                 // commander item ids
    OrderedMap<QString, QString> equipped; // slot to item id
    std::vector<CommanderMarketListing> market_listings;

    // The commander of a new game, with the three seeded market listings.
    static CommanderState initial();
};
