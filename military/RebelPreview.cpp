/*
 * Reads the server's forecast into typed fields and words parts of it for the screen. Values pass
 * through JsonRead with a fallback, so the text builders work on plain numbers and maps and need
 * no JSON. The tier cards combine the overall drop chance with each tier's share and take their
 * captions from the label function.
 */
#include "military/RebelPreview.h"

#include "state/GameManager.h"
#include "state/codec/JsonRead.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;

const Json &member(const Json &record, const char *key) {
    return JsonRead::member(record, key);
}

} // namespace

RebelPreview RebelPreview::from_json(const Json &preview) {
    RebelPreview read;
    // An answer that is no object yields the struct's own defaults, level 1 included.
    if (!preview.is_object())
        return read;
    read.level = JsonRead::whole_or(member(preview, "level"), 1);
    read.power = JsonRead::whole_or(member(preview, "power"), 0);
    read.player_power = JsonRead::whole_or(member(preview, "player_power"), 0);
    read.risk = JsonRead::text_or(member(preview, "risk"), read.risk);
    read.recommended_power = JsonRead::real_or(member(preview, "recommended_power"), 0.0);
    read.item_drop_chance = JsonRead::real_or(member(preview, "item_drop_chance"), 0.0);
    read.max_xp = JsonRead::real_or(member(preview, "max_xp"), 0.0);
    // A value that is no object leaves its map empty, here and in the two blocks below; a bad
    // count inside one becomes 0 but keeps its entry.
    if (const Json &troops = member(preview, "troops"); troops.is_object()) {
        for (const auto &[unit_id, count] : troops.items())
            read.troops.insert_or_assign(QString::fromStdString(unit_id), JsonRead::whole_or(count, 0));
    }
    if (const Json &reward = member(preview, "resource_reward"); reward.is_object()) {
        for (const auto &[resource, amount] : reward.items())
            read.resource_reward.insert_or_assign(QString::fromStdString(resource),
                                                  JsonRead::real_or(amount, 0.0));
    }
    if (const Json &tiers = member(preview, "item_tier_chances"); tiers.is_object()) {
        for (const auto &[tier, share] : tiers.items())
            read.item_tier_chances.insert_or_assign(QString::fromStdString(tier),
                                                    JsonRead::real_or(share, 0.0));
    }
    return read;
}

std::vector<RebelPreview::TierCard> RebelPreview::tier_cards() const {
    QStringList keys;
    for (const auto &[key, share] : item_tier_chances)
        keys.append(key);
    std::sort(keys.begin(), keys.end());
    std::vector<TierCard> cards;
    for (const QString &key : std::as_const(keys)) {
        const double share = item_tier_chances.at(key);
        // Written as a negated test so that a NaN share is dropped along with zero and negative
        // ones.
        if (!(share > 0.0))
            continue;
        char value[64];
        // The share is a part of the overall chance: a drop chance of 0.5 and a share of 0.3 give
        // "15.0". The buffer size bounds what is written, however large the number.
        std::snprintf(value, sizeof value, "%.1f", item_drop_chance * share * 100.0);
        cards.push_back({key, QStringLiteral("رتبه %1").arg(rebel_tier_label(key)),
                         QString::fromLatin1(value) + QStringLiteral("٪")});
    }
    return cards;
}

QString RebelPreview::drop_line() const {
    // The finite check comes before the cast to an integer, which has no defined result for NaN or
    // infinity; 0.456 shows as 46.
    const double percent = std::isfinite(item_drop_chance) ? std::round(item_drop_chance * 100.0) : 0.0;
    return QStringLiteral("احتمال کلی افت آیتم: %1٪   |   تجربه: %2")
        .arg(QString::number(qint64(percent)), GameManager::format_resource_amount(max_xp));
}

QString rebel_tier_label(const QString &key) {
    static const QStringList LABELS{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                    QStringLiteral("IV"), QStringLiteral("V")};
    bool whole = false;
    const int tier = key.toInt(&whole);
    // Comparing with the number's own text keeps loose spellings out: "01" also parses as 1 but is
    // returned unchanged.
    if (whole && tier >= 1 && tier <= 5 && key == QString::number(tier))
        return LABELS[tier - 1];
    return key;
}
