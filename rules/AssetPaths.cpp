/*
 * Turns game ids, tiers and gold amounts into picture paths by plain lookup, keeping no state and
 * touching no disk. Ids whose file has another name are translated first; item families go through
 * a table or a few fixed cases, and tiers pick a card label. Tiers and amounts outside the listed
 * ones still give a path, while an unknown item family gives a null string.
 */
#include "rules/GameData.h"

#include <QtGlobal>

// These only compose text under the package root; callers check that the
// asset exists and show no picture when it does not.

namespace {

struct PercentFamily {
    const char *family;
    const char *pack_folder;
    // Passed to asprintf with one qint64, so it must hold exactly one %lld and no other
    // conversion.
    const char *file_pattern; // %lld: the percentage
};

// Item families whose tiers step by ten percent.
constexpr PercentFamily PERCENT_FAMILIES[] = {
    {"build_speed", "Kohandezh_Construction_Speed_Items_v1", "construction_speed_%lld_card_icon_1024.png"},
    {"training_speed", "Kohandezh_Troop_Training_Speed_Items_v1",
     "troop_training_speed_%lld_card_icon_1024.png"},
    {"research_speed", "Kohandezh_Research_Speed_Items_v1", "research_speed_%lld_card_icon_1024.png"},
    {"production_speed", "Kohandezh_Resource_Production_Items_v1",
     "resource_production_%lld_card_icon_1024.png"},
    {"healing_speed", "Kohandezh_Healing_Speed_Chalice_v1", "healing_chalice_%lld_card_icon_1024.png"},
    {"march_speed", "Kohandezh_Army_March_Speed_Items_v1", "army_march_speed_%lld_card_icon_1024.png"},
};

// Tier 1 and any tier not listed share the random card, so the result is never null.
const char *relocation_card(int tier) {
    switch (tier) {
    case 2:
        return "02_territory_teleport";
    case 3:
        return "03_targeted_teleport";
    default:
        return "01_random_teleport";
    }
}

// Tier 1 and unlisted tiers fall back to the smallest pack.
const char *resource_pack_label(int tier) {
    switch (tier) {
    case 2:
        return "10k";
    case 3:
        return "50k";
    case 4:
        return "150k";
    case 5:
        return "500k";
    default:
        return "2k";
    }
}

} // namespace

QString GameData::unit_icon_path(const QString &unit_id) {
    QString file = unit_id;
    // These three ids differ from their file names; any other id is used as the file name
    // unchanged.
    if (unit_id == u"shadow_walker")
        file = QStringLiteral("Shadow_Walker");
    else if (unit_id == u"secret_keeper")
        file = QStringLiteral("Secret_Warden");
    else if (unit_id == u"royal_eye")
        file = QStringLiteral("Kings_Eye");
    return QStringLiteral("Assets/Images/Units/%1.png").arg(file);
}

QString GameData::item_icon_path(const QString &family, int tier) {
    // 64 bits so that no tier, however wild, overflows.
    const qint64 step = tier;
    const qint64 percent = step * 10;
    for (const PercentFamily &entry : PERCENT_FAMILIES) {
        if (family != QLatin1String(entry.family))
            continue;
        // Tier 3 of build_speed gives the folder 03_30_percent and the file
        // construction_speed_30_card_icon_1024.png.
        return QStringLiteral("Assets/Images/Items/") + QLatin1String(entry.pack_folder) +
               QStringLiteral("/items/") + QString::asprintf("%02lld_%02lld_percent/", step, percent) +
               QString::asprintf(entry.file_pattern, percent);
    }
    if (family == u"shield")
        return QStringLiteral("Assets/Images/Items/Kohandezh_Defense_Shield_Items_v1/items/") +
               QString::asprintf("%02lld_level_%lld/defense_shield_lvl_%lld_card_icon_1024.png", step, step,
                                 step);
    if (family == u"relocation") {
        const QLatin1String card(relocation_card(tier));
        return QStringLiteral(
                   "Assets/Images/Items/Kohandezh_Map_Teleport_Items_v1/items/%1/%1_card_icon_1024.png")
            .arg(card);
    }
    if (family == u"extra_worker")
        return QStringLiteral("Assets/Images/Items/Kohandezh_Extra_Worker_Item_v1/items/extra_worker/"
                              "extra_worker_card_icon_1024.png");
    // A null string tells the caller that no family matched.
    return QString();
}

QString GameData::resource_pack_icon_path(const QString &resource_id, int tier) {
    // Folder names are lower case: "Wood" at tier 3 becomes wood/wood_50k.
    const QString resource = resource_id.toLower();
    const QString folder = resource + u'_' + QLatin1String(resource_pack_label(tier));
    // One arg() call, so a '%' in the id is never read as a placeholder.
    return QStringLiteral(
               "Assets/Images/Items/Kohandezh_Resource_Packs_Volume_v2/items/%1/%2/%2_card_icon_1024.png")
        .arg(resource, folder);
}

QString GameData::gold_pack_icon_path(qint64 gold_amount) {
    struct Bracket {
        qint64 up_to;
        const char *card;
    };
    // Must stay in ascending order, since the first bracket that holds the amount wins: 300 is
    // past 250 and within 550, so it gets 03_550_gold. Zero and negative amounts land in the
    // first.
    static constexpr Bracket BRACKETS[] = {
        {100, "01_100_gold"},   {250, "02_250_gold"},   {550, "03_550_gold"},
        {1200, "04_1200_gold"}, {2600, "05_2600_gold"}, {5500, "06_5500_gold"},
    };
    // Kept for amounts above 5500, which no bracket holds.
    const char *card = "07_15000_gold";
    for (const Bracket &bracket : BRACKETS) {
        if (gold_amount <= bracket.up_to) {
            card = bracket.card;
            break;
        }
    }
    return QStringLiteral(
               "Assets/Images/Items/Kohandezh_Gold_Purchase_Packs_v1/items/%1/%1_card_icon_1024.png")
        .arg(QLatin1String(card));
}
