/*
 * Generates the commander's equipment catalogue by crossing the slots with the tiers. A tier index
 * picks the key, name and gold price from three parallel lists, and the same index picks the value
 * in each stat row of the slot. The builder joins these into texts, picture paths and an id, and
 * leaves out stats that are zero. All inputs are constants, so repeated calls give equal tables.
 */
#include "rules/GameData.h"

#include <array>
#include <iterator>
#include <span>

// The catalogue is not written out item by item: every slot comes in every
// tier, so it is generated from the tier list, the slots and their stat rows.

namespace {

// Sizes every tier list and stat row. After raising it, extend them all: a std::array with too few
// initialisers still compiles and fills the rest with null pointers or zeros.
constexpr int COMMANDER_TIER_COUNT = 9;

// Lowest tier first; the three lists run in parallel.
constexpr std::array<const char *, COMMANDER_TIER_COUNT> COMMANDER_TIER_KEYS = {
    "simple_soldier", "experienced_soldier",
    "army_commander", "general",
    "great_hero",     "king",
    "dragon",         "simorgh",
    "diamond",
};
constexpr std::array<const char16_t *, COMMANDER_TIER_COUNT> COMMANDER_TIER_NAMES = {
    u"سرباز ساده", u"سرباز باتجربه", u"فرمانده سپاه", u"سردار", u"پهلوان بزرگ",
    u"شاهی",       u"اژدها",         u"سیمرغ",        u"الماس",
};
// The price depends on the tier alone, so a `king` helmet and a `king` horse both cost 300.
constexpr std::array<int, COMMANDER_TIER_COUNT> COMMANDER_TIER_GOLD_COST = {20,  45,  80,  130, 200,
                                                                            300, 450, 650, 950};

// One stat of a slot, tier by tier.
struct SlotStat {
    const char *stat;
    // Indexed like COMMANDER_TIER_KEYS. A zero means the item has no entry for the stat; a
    // negative value is kept as a penalty.
    std::array<int, COMMANDER_TIER_COUNT> per_tier;
};

// `shock` is zero in the first two tiers, so those helmets carry two stats and the later ones
// three.
constexpr SlotStat HELMET_STATS[] = {
    {"defense_infantry", {2, 4, 6, 9, 12, 16, 20, 25, 32}},
    {"defense_archer", {1, 3, 5, 7, 9, 12, 15, 19, 24}},
    {"shock", {0, 0, 1, 1, 2, 2, 3, 4, 5}},
};
// `speed` goes from a penalty of -2 through no entry at all (`king` to `simorgh`) to +1 for
// `diamond`.
constexpr SlotStat ARMOR_STATS[] = {
    {"defense_cavalry", {2, 4, 7, 10, 14, 18, 23, 29, 36}},
    {"defense_infantry", {3, 5, 8, 12, 16, 21, 27, 34, 42}},
    {"defense_archer", {2, 4, 6, 9, 12, 16, 20, 25, 31}},
    {"speed", {-2, -2, -1, -1, -1, 0, 0, 0, 1}},
    {"capacity", {5, 9, 14, 20, 27, 35, 44, 55, 68}},
    {"shock", {0, 1, 1, 2, 2, 3, 4, 5, 6}},
};
constexpr SlotStat BOOTS_STATS[] = {
    {"speed", {3, 5, 7, 10, 13, 17, 21, 26, 32}},
    {"capacity", {2, 4, 6, 9, 12, 16, 20, 25, 31}},
    {"defense_cavalry", {-1, 0, 1, 2, 3, 4, 6, 8, 10}},
};
// `defense_infantry` is a penalty in the first three tiers, absent in the next four and a bonus of
// 1 in the last two.
constexpr SlotStat WEAPON_STATS[] = {
    {"attack", {4, 7, 11, 16, 22, 29, 37, 47, 60}},
    {"defense_infantry", {-1, -1, -1, 0, 0, 0, 0, 1, 1}},
    {"army_attack_percent", {0, 0, 1, 1, 2, 2, 3, 4, 5}},
};
constexpr SlotStat BRACER_STATS[] = {
    {"attack", {2, 4, 6, 9, 12, 16, 20, 25, 31}},
    {"defense_infantry", {1, 2, 4, 6, 8, 11, 14, 18, 22}},
    {"shock", {0, 0, 1, 1, 1, 2, 2, 3, 4}},
};
constexpr SlotStat HORSE_STATS[] = {
    {"speed", {5, 9, 14, 20, 27, 35, 44, 55, 68}},
    {"capacity", {8, 14, 21, 30, 40, 52, 66, 82, 100}},
    {"army_speed_percent", {1, 2, 3, 4, 5, 7, 9, 11, 14}},
};
constexpr SlotStat SHIELD_STATS[] = {
    {"defense_cavalry", {3, 6, 10, 15, 20, 26, 33, 41, 51}},
    {"defense_infantry", {3, 6, 10, 15, 20, 26, 33, 41, 51}},
    {"defense_archer", {3, 6, 10, 15, 20, 26, 33, 41, 51}},
    {"shock", {1, 1, 2, 2, 3, 4, 5, 6, 7}},
};

// Ties a slot's texts to its stat rows, so a new slot needs one stat array and one entry in
// COMMANDER_SLOT_INFO.
struct CommanderSlotInfo {
    const char *slot; // key of the commander's `equipped` record
    const char16_t *item_name;
    const char16_t *description_template; // "%s": the tier name
    // A view that owns nothing; it points at the constant arrays above, which may differ in
    // length.
    std::span<const SlotStat> stats;
};

// The slots in catalogue order.
constexpr CommanderSlotInfo COMMANDER_SLOT_INFO[] = {
    {"helmet", u"کلاه\u200cخود", u"کلاه\u200cخودی در رده %s، محافظ سر فرمانده در میدان نبرد.", HELMET_STATS},
    {"armor", u"زره", u"زرهی در رده %s برای محافظت از بدن فرمانده در برابر ضربات دشمن.", ARMOR_STATS},
    {"boots", u"چکمه", u"چکمه\u200cای در رده %s که سرعت و چابکی فرمانده را افزایش می\u200cدهد.", BOOTS_STATS},
    {"weapon", u"شمشیر", u"شمشیری در رده %s که قدرت حمله فرمانده را بالا می\u200cبرد.", WEAPON_STATS},
    {"bracer", u"ساعدبند", u"ساعدبندی در رده %s که استحکام ضربه و دفاع دست فرمانده را تقویت می\u200cکند.",
     BRACER_STATS},
    {"horse", u"اسب",
     u"اسبی در رده %s که سرعت و ظرفیت جابه\u200cجایی فرمانده و لشکر همراهش را افزایش می\u200cدهد.",
     HORSE_STATS},
    {"shield", u"سپر", u"سپری در رده %s که دفاع فرمانده را در برابر تمام انواع نیرو تقویت می\u200cکند.",
     SHIELD_STATS},
};

} // namespace

CommanderItemTable GameData::_build_commander_items() {
    CommanderItemTable items;
    // Seven slots times nine tiers reserves room for 63 items.
    items.reserve(std::size(COMMANDER_SLOT_INFO) * COMMANDER_TIER_COUNT);
    for (const CommanderSlotInfo &info : COMMANDER_SLOT_INFO) {
        const QString slot = QString::fromLatin1(info.slot);
        const QString item_name = QString::fromUtf16(info.item_name);
        const QString description_template = QString::fromUtf16(info.description_template);
        // With tiers in the inner loop, the items of a slot are inserted together:
        // `armor_simple_soldier` comes tenth, right after `helmet_diamond`.
        for (int tier = 0; tier < COMMANDER_TIER_COUNT; ++tier) {
            const QString tier_key = QString::fromLatin1(COMMANDER_TIER_KEYS[tier]);
            const QString tier_name = QString::fromUtf16(COMMANDER_TIER_NAMES[tier]);
            CommanderItem item;
            item.name = item_name + u' ' + tier_name;
            // replace() edits in place, so it works on a copy and the template keeps its `%s` for
            // the next tier.
            item.description = QString(description_template).replace(u"%s"_qs, tier_name);
            item.slot = slot;
            item.gold_cost = COMMANDER_TIER_GOLD_COST[tier];
            item.rarity = tier_key;
            for (const SlotStat &stat : info.stats)
                if (stat.per_tier[tier] != 0)
                    item.stats.insert({QString::fromLatin1(stat.stat), stat.per_tier[tier]});
            // The card picture sits in an `icons` folder below the slot, such as
            // `helmet/icons/king.png`; the overlay is `helmet/king.png`.
            item.image = QStringLiteral("Assets/Images/Commander/Items/%1/icons/%2.png").arg(slot, tier_key);
            item.overlay = QStringLiteral("Assets/Images/Commander/Items/%1/%2.png").arg(slot, tier_key);
            // Tier keys may contain underscores but slot keys do not, so in `boots_great_hero` the
            // slot ends at the first one.
            items.insert({slot + u'_' + tier_key, std::move(item)});
        }
    }
    return items;
}
