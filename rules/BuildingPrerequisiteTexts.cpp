#include "rules/BuildingPrerequisiteTexts.h"

#include <QStringList>

#include <algorithm>
#include <array>

// These sentences are both shown and parsed by the prerequisite check, which
// matches display names written with plain spaces. So, unlike the rest of the
// game's Persian text, they carry no half spaces.

namespace {

constexpr QStringView TOWN_HALL = u"تالار شهر";
constexpr QStringView START_OF_GAME = u"شروع بازی";
constexpr QStringView AT_LEAST_ONE = u"حداقل یک ";
constexpr QStringView CLAUSE_SEPARATOR = u"؛ ";

constexpr std::array<QStringView, 20> TOWN_HALL_SENTENCES = {
    u"شروع بازی",
    u"حداقل یک مزرعه 1، چوب بری 1، معدن آهن 1 و معدن خاک رس 1",
    u"انبار 1، انبار غذا 1 و اردوگاه 1",
    u"حداقل یک مزرعه 2، چوب بری 2، معدن آهن 2 و معدن خاک رس 2",
    u"سربازخانه 3 و برج دیده بانی 2",
    u"آتشکده 3 و سفارتخانه 1",
    u"سرای دانش 3 و اسلحه سازی 2",
    u"اصطبل 3 و دیوار 5",
    u"بازار 4 و دواخانه 3",
    u"انبار 8 و انبار غذا 8",
    u"حداقل یک ساختمان تولیدی از هر منبع سطح 10 و سفارتخانه 5",
    u"دیوان سایه ها 3 و مخفیگاه 6",
    u"سربازخانه 10، کماندارخانه 8 و اصطبل 8",
    u"اسلحه سازی 8، نجاری 8، ذوب آهن 8 و آجرپزی 8",
    u"دیوار 12 و برج دیده بانی 10",
    u"سرای دانش 12 و آتشکده 12",
    u"بازار 12 و سفارتخانه 12",
    u"دواخانه 12 و مخفیگاه 12",
    u"حداقل یک ساختمان تولیدی از هر منبع سطح 17، انبار 16 و انبار غذا 16",
    u"سربازخانه 15، کماندارخانه 15، اصطبل 15، دیوار 15 و سرای دانش 15",
};

struct FieldKind {
    QStringView id;
    QStringView name;
};

constexpr std::array<FieldKind, 4> FIELD_KINDS = {{
    {u"farm", u"مزرعه"},
    {u"lumber_mill", u"چوب بری"},
    {u"iron_mine", u"معدن آهن"},
    {u"clay_pit", u"معدن خاک رس"},
}};

// The three fields the warehouse asks for, one plot of each.
constexpr std::array<QStringView, 3> WAREHOUSE_FIELDS = {u"چوب بری", u"معدن آهن", u"معدن خاک رس"};

struct Item {
    QStringView name;
    int level = 0;
};

// A clause that grows with the level: the higher of `floor` and
// ceil(L * percent / 100). A floor of 0 means the ceiling alone.
struct Clause {
    QStringView name;
    int floor = 0;
    int percent = 0;
    bool at_least_one = false;
};

struct BuildingRule {
    QStringView id;
    QStringView name;
    int town_hall_level; // needed for level 1
    std::array<Item, 2> first_items;
    std::array<Clause, 2> clauses;
    // The warehouse's one clause asks for a plot of each of the three other
    // fields at ceil(L * percent / 100); 0 where the building has no such clause.
    int each_field_percent = 0;
};

constexpr std::array<BuildingRule, 20> RULES = {{
    {u"HouseOfKnowledge", u"سرای دانش", 5, {{{u"آتشکده", 3}}}, {{{u"آتشکده", 3, 60}}}},
    {u"archery_range",
     u"کماندارخانه",
     5,
     {{{u"سربازخانه", 3}, {u"نجاری", 2}}},
     {{{u"سربازخانه", 3, 55}, {u"نجاری", 2, 65}}}},
    {u"Bricklaying", u"آجرپزی", 3, {{{u"معدن خاک رس", 3}, {u"انبار", 2}}}, {{{u"معدن خاک رس", 3, 70, true}}}},
    {u"Wall", u"دیوار", 4, {{{u"آجرپزی", 2}}}, {{{u"آجرپزی", 2, 60}}}},
    {u"Embassy", u"سفارتخانه", 5, {}, {}},
    {u"stable",
     u"اصطبل",
     7,
     {{{u"سربازخانه", 5}, {u"مزرعه", 5}}},
     {{{u"سربازخانه", 5, 60}, {u"مزرعه", 5, 60, true}}}},
    {u"barracks", u"سربازخانه", 3, {{{u"اردوگاه", 2}}}, {{{u"اردوگاه", 2, 75}}}},
    {u"Temple", u"آتشکده", 4, {}, {}},
    {u"CampGround", u"اردوگاه", 2, {}, {{{u"انبار", 0, 40}}}},
    {u"Hideout", u"مخفیگاه", 4, {{{u"انبار", 3}}}, {{{u"انبار", 3, 70}}}},
    {u"Marketplace",
     u"بازار",
     6,
     {{{u"انبار", 4}, {u"سفارتخانه", 2}}},
     {{{u"انبار", 4, 60}, {u"سفارتخانه", 2, 50}}}},
    {u"WatchTower", u"برج دیده بانی", 4, {{{u"اردوگاه", 3}}}, {{{u"دیوار", 0, 50}, {u"اردوگاه", 3, 40}}}},
    {u"Warehouse", u"انبار", 2, {}, {}, 50},
    {u"Carpentry", u"نجاری", 3, {{{u"چوب بری", 3}, {u"انبار", 2}}}, {{{u"چوب بری", 3, 70, true}}}},
    {u"Smelter", u"ذوب آهن", 3, {{{u"معدن آهن", 3}, {u"انبار", 2}}}, {{{u"معدن آهن", 3, 70, true}}}},
    {u"Mill",
     u"آسیاب",
     3,
     {{{u"مزرعه", 3}, {u"انبار غذا", 2}}},
     {{{u"مزرعه", 3, 70, true}, {u"انبار غذا", 2, 40}}}},
    {u"CourtOfShadows",
     u"دیوان سایه ها",
     8,
     {{{u"برج دیده بانی", 5}, {u"مخفیگاه", 4}}},
     {{{u"برج دیده بانی", 5, 100}, {u"مخفیگاه", 4, 80}}}},
    {u"FoodWarehouse", u"انبار غذا", 2, {}, {{{u"مزرعه", 0, 75, true}}}},
    {u"Hospital",
     u"دواخانه",
     6,
     {{{u"آتشکده", 4}, {u"انبار غذا", 4}}},
     {{{u"آتشکده", 4, 70}, {u"انبار غذا", 4, 40}}}},
    {u"Armory",
     u"اسلحه سازی",
     6,
     {{{u"سربازخانه", 4}, {u"ذوب آهن", 3}}},
     {{{u"ذوب آهن", 3, 70}, {u"سربازخانه", 4, 40}}}},
}};

// Joins texts and views; QString has no + for views in this Qt.
template <class... Parts> QString concat(const Parts &...parts) {
    QString out;
    (out.append(parts), ...);
    return out;
}

QString item(QStringView name, int level) {
    return concat(name, QChar(u' '), QString::number(level));
}

// One item alone, two joined by " و ", more with "، " and " و " before the last.
QString join_items(const QStringList &items) {
    if (items.size() <= 1)
        return items.value(0);
    return concat(items.mid(0, items.size() - 1).join(QStringView(u"، ")), QStringView(u" و "), items.back());
}

// Ceiling of level * percent / 100 in whole numbers, so that exact products
// such as 0.55 x 20 = 11 do not pick up a floating-point excess.
int ceil_share(int level, int percent) {
    return (level * percent + 99) / 100;
}

QString field_sentence(const FieldKind &field, int level) {
    if (level == 1)
        return concat(START_OF_GAME, CLAUSE_SEPARATOR, QStringView(u"هر چهار "), field.name,
                      QStringView(u" شرایط یکسان دارند"));
    return concat(item(TOWN_HALL, level), QStringView(u" و سطح "), QString::number(level - 1),
                  QStringView(u" همان ساختمان"), CLAUSE_SEPARATOR,
                  QStringView(u"شرط برای هر چهار ساختمان یکسان است"));
}

QString first_level_sentence(const BuildingRule &rule) {
    QStringList items{item(TOWN_HALL, rule.town_hall_level)};
    for (const Item &first : rule.first_items)
        if (!first.name.isEmpty())
            items.append(item(first.name, first.level));
    return join_items(items);
}

QString upgrade_sentence(const BuildingRule &rule, int level) {
    QStringList clauses{item(TOWN_HALL, std::max(rule.town_hall_level, level)), item(rule.name, level - 1)};
    if (rule.each_field_percent > 0) {
        const int needed = ceil_share(level, rule.each_field_percent);
        QStringList fields;
        for (const QStringView field : WAREHOUSE_FIELDS)
            fields.append(item(field, needed));
        clauses.append(concat(AT_LEAST_ONE, join_items(fields)));
    }
    for (const Clause &clause : rule.clauses) {
        if (clause.name.isEmpty())
            continue;
        const int needed = std::max(clause.floor, ceil_share(level, clause.percent));
        clauses.append(concat(clause.at_least_one ? AT_LEAST_ONE : QStringView(), item(clause.name, needed)));
    }
    return clauses.join(CLAUSE_SEPARATOR);
}

} // namespace

QString building_prerequisite_sentence(QStringView building_id, int level) {
    if (level < 1)
        return {};
    if (building_id == u"town_hall")
        return level <= int(TOWN_HALL_SENTENCES.size()) ? TOWN_HALL_SENTENCES[level - 1].toString()
                                                        : QString();
    for (const FieldKind &field : FIELD_KINDS)
        if (building_id == field.id)
            return field_sentence(field, level);
    for (const BuildingRule &rule : RULES)
        if (building_id == rule.id)
            return level == 1 ? first_level_sentence(rule) : upgrade_sentence(rule, level);
    return {};
}
