#pragma once

#include "rules/OrderedMap.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QtGlobal>

#include <vector>

// The server's forecast of an attack on a rebel. Every key may be missing
// or of the wrong kind; each then takes its default.
struct RebelPreview {
    qint64 level = 1;
    qint64 power = 0;
    qint64 player_power = 0;
    QString risk = QStringLiteral("recommended");
    double recommended_power = 0.0;
    // In the answer's order.
    OrderedMap<QString, qint64> troops;
    OrderedMap<QString, double> resource_reward;
    OrderedMap<QString, double> item_tier_chances;
    double item_drop_chance = 0.0;
    double max_xp = 0.0;

    static RebelPreview from_json(const nlohmann::ordered_json &preview);

    // One card per item tier with a share above 0, the keys in ascending
    // text order ("10" before "2"): the tier's label and its chance of
    // dropping, "15.0٪".
    struct TierCard {
        QString key;
        QString caption;
        QString value;
    };
    std::vector<TierCard> tier_cards() const;
    // The overall drop chance in whole percent and the XP to be earned.
    QString drop_line() const;
};

// "I" to "V" for the tiers "1" to "5"; any other key as it comes.
QString rebel_tier_label(const QString &key);
