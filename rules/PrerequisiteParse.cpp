/*
 * Turns a prerequisite sentence into numbers the rules can compare: one level for the clause about
 * every resource, and a list of building checks. The parser searches the sentence for the clause
 * first, then for each display name, and keeps a hit only if a number follows it. Each check
 * stores its index in the fixed name table, through which the evaluation later finds the building
 * ids. The table and the id arrays live as long as the program, so the spans handed out stay
 * valid.
 */
#include "rules/PrerequisiteParse.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace {

constexpr std::array<QStringView, 1> TOWN_HALL_IDS = {u"town_hall"};
constexpr std::array<QStringView, 1> FOOD_WAREHOUSE_IDS = {u"FoodWarehouse"};
constexpr std::array<QStringView, 1> WAREHOUSE_IDS = {u"Warehouse"};
constexpr std::array<QStringView, 1> CAMP_GROUND_IDS = {u"CampGround"};
constexpr std::array<QStringView, 1> BARRACKS_IDS = {u"barracks"};
constexpr std::array<QStringView, 1> ARCHERY_RANGE_IDS = {u"archery_range"};
constexpr std::array<QStringView, 1> STABLE_IDS = {u"stable"};
constexpr std::array<QStringView, 1> TEMPLE_IDS = {u"Temple"};
constexpr std::array<QStringView, 1> HOSPITAL_IDS = {u"Hospital"};
constexpr std::array<QStringView, 1> WATCH_TOWER_IDS = {u"WatchTower"};
constexpr std::array<QStringView, 1> WALL_IDS = {u"Wall"};
constexpr std::array<QStringView, 1> COURT_OF_SHADOWS_IDS = {u"CourtOfShadows"};
constexpr std::array<QStringView, 1> HOUSE_OF_KNOWLEDGE_IDS = {u"HouseOfKnowledge"};
constexpr std::array<QStringView, 1> HIDEOUT_IDS = {u"Hideout"};
constexpr std::array<QStringView, 1> ARMORY_IDS = {u"Armory"};
constexpr std::array<QStringView, 1> CARPENTRY_IDS = {u"Carpentry"};
constexpr std::array<QStringView, 1> SMELTER_IDS = {u"Smelter"};
constexpr std::array<QStringView, 1> BRICKLAYING_IDS = {u"Bricklaying"};
constexpr std::array<QStringView, 1> MILL_IDS = {u"Mill"};
constexpr std::array<QStringView, 1> EMBASSY_IDS = {u"Embassy"};
constexpr std::array<QStringView, 1> MARKETPLACE_IDS = {u"Marketplace"};
constexpr std::array<QStringView, 4> FARM_IDS = {u"farm", u"farm2", u"farm3", u"farm4"};
constexpr std::array<QStringView, 4> LUMBER_MILL_IDS = {u"lumber_mill", u"lumber_mill2", u"lumber_mill3",
                                                        u"lumber_mill4"};
constexpr std::array<QStringView, 4> IRON_MINE_IDS = {u"iron_mine", u"iron_mine2", u"iron_mine3",
                                                      u"iron_mine4"};
constexpr std::array<QStringView, 4> CLAY_PIT_IDS = {u"clay_pit", u"clay_pit2", u"clay_pit3", u"clay_pit4"};

// The four field kinds come last, in the order the "every resource" clause
// walks them.
constexpr std::size_t FIRST_PRODUCTION_GROUP = 21;

// Positions matter: checks store them, and the last four entries must stay the field kinds. A name
// added before the farms, now at index 21, means raising FIRST_PRODUCTION_GROUP with it.
constexpr std::array<PrerequisiteDisplayName, 25> DISPLAY_NAMES = {{
    {u"تالار شهر", TOWN_HALL_IDS},
    {u"انبار غذا", FOOD_WAREHOUSE_IDS},
    {u"انبار", WAREHOUSE_IDS},
    {u"اردوگاه", CAMP_GROUND_IDS},
    {u"سربازخانه", BARRACKS_IDS},
    {u"کماندارخانه", ARCHERY_RANGE_IDS},
    {u"اصطبل", STABLE_IDS},
    {u"آتشکده", TEMPLE_IDS},
    {u"دواخانه", HOSPITAL_IDS},
    {u"برج دیده بانی", WATCH_TOWER_IDS},
    {u"دیوار", WALL_IDS},
    {u"دیوان سایه ها", COURT_OF_SHADOWS_IDS},
    {u"سرای دانش", HOUSE_OF_KNOWLEDGE_IDS},
    {u"مخفیگاه", HIDEOUT_IDS},
    {u"اسلحه سازی", ARMORY_IDS},
    {u"نجاری", CARPENTRY_IDS},
    {u"ذوب آهن", SMELTER_IDS},
    {u"آجرپزی", BRICKLAYING_IDS},
    {u"آسیاب", MILL_IDS},
    {u"سفارتخانه", EMBASSY_IDS},
    {u"بازار", MARKETPLACE_IDS},
    {u"مزرعه", FARM_IDS},
    {u"چوب بری", LUMBER_MILL_IDS},
    {u"معدن آهن", IRON_MINE_IDS},
    {u"معدن خاک رس", CLAY_PIT_IDS},
}};

// The phrase ends with the word for level, so the number is expected right behind it.
constexpr QStringView PRODUCTION_CLAUSE = u"ساختمان تولیدی از هر منبع سطح";

// Display names longest first; names of equal length keep the table order,
// so the order of missing items is the same on every call.
const std::array<std::size_t, DISPLAY_NAMES.size()> &names_longest_first() {
    // Sorted once, on the first call, and shared by every later parse. The table itself keeps its
    // order because the indices are sorted instead.
    static const std::array<std::size_t, DISPLAY_NAMES.size()> order = [] {
        std::array<std::size_t, DISPLAY_NAMES.size()> indices{};
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = i;
        std::stable_sort(indices.begin(), indices.end(), [](std::size_t a, std::size_t b) {
            return DISPLAY_NAMES[a].name.size() > DISPLAY_NAMES[b].name.size();
        });
        return indices;
    }();
    return order;
}

struct NumberAfter {
    int value = 0;
    qsizetype end = 0; // just past the last digit
};

// The number that follows `from` after optional white space, if any. A run
// of digits too long for an int reads as the largest int: no level reaches
// it, which is what such a sentence means.
std::optional<NumberAfter> number_after(QStringView text, qsizetype from) {
    qsizetype pos = from;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    const qsizetype digits_start = pos;
    qint64 value = 0;
    // `isDigit` accepts the decimal digits of any script, so Persian digits read like Latin ones:
    // "۱۲" gives 1, then 1 * 10 + 2 = 12.
    while (pos < text.size() && text[pos].isDigit()) {
        // Capping at every step keeps the 64-bit product far from overflow, however long the run
        // of digits is.
        value = std::min<qint64>(value * 10 + text[pos].digitValue(), INT_MAX);
        ++pos;
    }
    // No digit gives no result, which callers can tell apart from a written 0.
    if (pos == digits_start)
        return std::nullopt;
    return NumberAfter{static_cast<int>(value), pos};
}

} // namespace

std::span<const PrerequisiteDisplayName> prerequisite_display_names() {
    return DISPLAY_NAMES;
}

std::span<const PrerequisiteDisplayName> prerequisite_production_groups() {
    return std::span<const PrerequisiteDisplayName>(DISPLAY_NAMES).subspan(FIRST_PRODUCTION_GROUP);
}

ParsedPrerequisite parse_prerequisite(QStringView sentence) {
    ParsedPrerequisite parsed;

    // The first occurrence with a number wins; one without a number is passed over and the search
    // goes on.
    for (qsizetype at = sentence.indexOf(PRODUCTION_CLAUSE); at >= 0;
         at = sentence.indexOf(PRODUCTION_CLAUSE, at + 1)) {
        if (const auto number = number_after(sentence, at + PRODUCTION_CLAUSE.size())) {
            parsed.production_level = number->value;
            break;
        }
    }

    // Checks come out grouped by name, longest first, not in sentence order: "بازار 3، تالار شهر
    // 5" yields the town hall check before the marketplace one. Missing items are listed in that
    // same order.
    for (const std::size_t index : names_longest_first()) {
        const QStringView name = DISPLAY_NAMES[index].name;
        qsizetype at = sentence.indexOf(name);
        while (at >= 0) {
            // Matches aren't cut out of the sentence, so "انبار" is also found within "انبار غذا
            // 2"; it gives no check there because a word, not a number, follows.
            const auto number = number_after(sentence, at + name.size());
            if (number) {
                parsed.checks.push_back({name.toString(), number->value, static_cast<int>(index)});
                // The search resumes behind the number, so a name that occurs again with another
                // number adds a further check.
                at = sentence.indexOf(name, number->end);
            } else {
                at = sentence.indexOf(name, at + 1);
            }
        }
    }
    return parsed;
}
