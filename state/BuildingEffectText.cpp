/*
 * Composes the text that tells what a building does at its level and what the next level brings.
 * building_effect_text starts from the building's description and appends one block: production
 * figures, a booster's percentages, or the lines building_block picks by id. The helpers above it
 * work out and format single figures, mostly in pairs of now and next. Several formulas are
 * written out here, so a change to the game's rules does not reach these lines by itself.
 */
#include "state/BuildingEffectText.h"

#include "rules/BuildingTuning.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/village/Temple.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using Lines = QStringList;

// "%.1f" through snprintf, so 0.25 and the like round as every other
// one-decimal figure of the game does.
QString one_decimal(double value) {
    // A figure too long for the buffer is cut short by snprintf, not written past its end.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return QString::fromLatin1(buffer);
}

QString amount(double value) {
    return GameManager::format_resource_amount(value);
}

// An id missing from the table is shown as it is instead of leaving a gap in the line.
QString resource_name(const GameData &data, const QString &resource_id) {
    const auto it = data.RES_INFO().find(resource_id);
    return it == data.RES_INFO().end() ? resource_id : it->second.name;
}

// The total after the step is today's total plus this building's gain. With 100 now, 120 after and
// 500 for the village, the lines read 100, 120, +20, 500 and 520. When next equals level the gain
// is 0 and the two totals agree.
Lines production_block(const GameManager &gm, const QString &building_id, const QString &resource_id,
                       int level, int next) {
    const QString name = resource_name(gm.data(), resource_id);
    const double now = gm.building_production_per_hour(building_id, level);
    const double after = gm.building_production_per_hour(building_id, next);
    const double total = gm.resource_production_per_hour_display(resource_id);
    const auto line = [&name](const char16_t *format, double value) {
        // Both values go in with one arg call, so a percent sign in a name is not taken for a
        // place marker.
        return QString::fromUtf16(format).arg(amount(value), name);
    };
    return {
        line(u"تولید فعلی این ساختمان: %1 %2 در ساعت", now),
        line(u"تولید پس از ارتقا: %1 %2 در ساعت", after),
        line(u"افزایش تولید: +%1 %2 در ساعت", after - now),
        line(u"مجموع تولید دهکده: %1 %2 در ساعت", total),
        line(u"مجموع پس از ارتقا: %1 %2 در ساعت", total + after - now),
    };
}

// The booster's percent counts per level: 5 percent at level 3 reads 15.0 now and 20.0 next.
Lines booster_block(const GameManager &gm, const ProductionBoosterInfo &booster, int level, int next) {
    return {
        QStringLiteral("افزایش فعلی تولید %1: +%2٪")
            .arg(resource_name(gm.data(), booster.resource), one_decimal(level * booster.percent)),
        QStringLiteral("افزایش در سطح بعد: +%1٪").arg(one_decimal(next * booster.percent)),
    };
}

// A pair of lines: the figure now, then at the next level.
Lines pair(const QString &now_format, const QString &now, const QString &next_format, const QString &next) {
    return {now_format.arg(now), next_format.arg(next)};
}

// Rounds instead of cutting: 0.29 times 100 comes out just under 29 in floating point and would
// otherwise read 28. A half goes away from zero, so 0.125 gives 13.
int percent_of(double share) {
    return static_cast<int>(std::lround(share * 100.0));
}

// Grows faster than the level: 300 at level 1 and 2400 at level 4, since 4 to the power 1.5 is 8.
// Level 0 and below hold nobody.
double captive_capacity(int level) {
    return level <= 0 ? 0.0 : std::round(300.0 * std::pow(double(level), 1.5));
}

// Level 1 sees 5.0, level 3 sees 6.0, or 8.0 with the research. Level 0 would still give 4.5, so
// the caller has to write 0.0 for an unbuilt tower itself.
double watch_radius(int level, bool has_i2) {
    return 5.0 + 0.5 * (level - 1) + (has_i2 ? 2.0 : 0.0);
}

// Comes to half of level times (level - 1), capped at 60: 0.0 at level 1, 10.0 at level 5, and at
// level 12 the 66 is cut to 60.0. The max keeps level 0 from yielding a negative zero, which would
// print as "-0.0".
double spy_training_reduction(int level) {
    return std::min(0.005 * level * std::max(level - 1, 0) * 100.0, 60.0);
}

// The units of this building that the step from `level` to `next` unlocks.
Lines unlock_line(const GameData &data, const QString &building_id, int level, int next) {
    QStringList names;
    for (const auto &[unit_id, unit] : data.UNITS()) {
        // A unit with no required level counts as needing level 1, so it is named on the step from
        // 0 to 1.
        const int required = unit.req_level > 0 ? unit.req_level : 1;
        // The lower bound is strict: going from 3 to 4 names only the units that need 4. At the
        // top level next equals level, so nothing passes and the line is left out.
        if (unit.building == building_id && required > level && required <= next)
            names.append(unit.name);
    }
    if (names.isEmpty())
        return {};
    return {QStringLiteral("نیروهای آزادشونده در سطح بعد: ") + names.join(QStringLiteral("، "))};
}

// The cut in training time is 1.5 percent per level, so level 4 reads 6.0 and then 7.5. Only the
// first line differs between the buildings; a step that unlocks no unit adds nothing after the
// pair.
Lines training_block(const GameData &data, const QString &building_id, const QString &first_line, int level,
                     int next) {
    Lines lines = pair(first_line, one_decimal(1.5 * level),
                       QStringLiteral("کاهش زمان آموزش در سطح بعد: %1٪"), one_decimal(1.5 * next));
    lines.append(unlock_line(data, building_id, level, next));
    return lines;
}

// The block of a building with figures of its own; empty for any other.
Lines building_block(const GameManager &gm, const QString &id, int level, int next) {
    const auto whole = [](qint64 value) { return QString::number(value); };
    // Ids are compared with their exact case, which varies between buildings: "Temple" but
    // "barracks".
    if (id == u"Temple") {
        Lines lines = pair(QStringLiteral("احتمال پذیرش و تبدیل اسرا: %1٪"),
                           whole(percent_of(Temple::temple_conversion_rate(level))),
                           QStringLiteral("احتمال تبدیل در سطح بعد: %1٪"),
                           whole(percent_of(Temple::temple_conversion_rate(next))));
        lines += pair(QStringLiteral("ظرفیت نگهداری اسرا در آتشکده: %1 نفر"), amount(captive_capacity(level)),
                      QStringLiteral("ظرفیت اسرا در سطح بعد: %1 نفر"), amount(captive_capacity(next)));
        return lines;
    }
    if (id == u"WatchTower") {
        const bool has_i2 = gm.has_research(QStringLiteral("I2"));
        return pair(QStringLiteral("شعاع دیدبانی و شناسایی در نقشه: %1 خانه"),
                    one_decimal(level <= 0 ? 0.0 : watch_radius(level, has_i2)),
                    QStringLiteral("شعاع دیدبانی در سطح بعد: %1 خانه"),
                    one_decimal(watch_radius(next, has_i2)));
    }
    if (id == u"CourtOfShadows") {
        Lines lines = pair(QStringLiteral("کاهش زمان آموزش جاسوس‌ها: %1٪"),
                           one_decimal(spy_training_reduction(level)),
                           QStringLiteral("کاهش زمان آموزش در سطح بعد: %1٪"),
                           one_decimal(spy_training_reduction(next)));
        // 15 points per level: level 2 reads 30 and then 45.
        lines += pair(QStringLiteral("قدرت دفاع اطلاعاتی دهکده: +%1"), whole(15 * level),
                      QStringLiteral("دفاع اطلاعاتی در سطح بعد: +%1"), whole(15 * next));
        return lines;
    }
    if (id == u"barracks")
        return training_block(gm.data(), id,
                              QStringLiteral("کاهش زمان آموزش پیاده‌نظام: %1٪"),
                              level, next);
    if (id == u"stable")
        return training_block(gm.data(), id,
                              QStringLiteral("کاهش زمان آموزش سواره‌نظام: %1٪"),
                              level, next);
    if (id == u"archery_range")
        return training_block(gm.data(), id, QStringLiteral("کاهش زمان آموزش تیراندازان: %1٪"), level, next);
    // Both figures stop at 20, so from level 20 on the two lines name the same level.
    if (id == u"Armory")
        return pair(QStringLiteral("حداکثر سطح ارتقای تسلیحات نیروها: سطح %1"), whole(std::min(level, 20)),
                    QStringLiteral("حداکثر ارتقای تسلیحات در سطح بعد: سطح %1"), whole(std::min(next, 20)));
    if (id == u"HouseOfKnowledge") {
        Lines lines =
            pair(QStringLiteral("افزایش سرعت پژوهش‌های علمی: +%1٪"),
                 whole(2 * level), QStringLiteral("افزایش سرعت پژوهش در سطح بعد: +%1٪"), whole(2 * next));
        lines.append(
            QStringLiteral("سطح فناوری و شاخه‌های در دسترس: سطح %1").arg(next));
        return lines;
    }
    if (id == u"Marketplace") {
        Lines lines = pair(QStringLiteral("تعداد تاجران آماده اعزام: %1 نفر"), whole(level),
                           QStringLiteral("تعداد تاجران در سطح بعد: %1 نفر"), whole(next));
        // 500 for each trader, and there is one trader per level: level 3 has 3 traders carrying
        // 1500 together.
        lines += pair(QStringLiteral("ظرفیت کل کاروان بازرگانی: %1 منبع"), amount(500.0 * level),
                      QStringLiteral("ظرفیت کاروان در سطح بعد: %1 منبع"), amount(500.0 * next));
        return lines;
    }
    if (id == u"town_hall")
        return pair(QStringLiteral("کاهش زمان ساخت و ساز کل دهکده: %1٪"), one_decimal(1.5 * level),
                    QStringLiteral("کاهش زمان ساخت در سطح بعد: %1٪"), one_decimal(1.5 * next));
    if (id == u"Embassy")
        return pair(QStringLiteral("ظرفیت پذیرش نیروهای کمکی متحدین: %1 نفر"), amount(100.0 * level),
                    QStringLiteral("ظرفیت پذیرش در سطح بعد: %1 نفر"), amount(100.0 * next));
    // Warehouse and FoodWarehouse read the same capacity curve and differ only in their wording.
    if (id == u"Warehouse")
        return pair(QStringLiteral("ظرفیت فعلی چوب، آهن و رس: %1"),
                    amount(BuildingTuning::storage_capacity(level)), QStringLiteral("ظرفیت سطح بعد: %1"),
                    amount(BuildingTuning::storage_capacity(next)));
    if (id == u"FoodWarehouse")
        return pair(QStringLiteral("ظرفیت فعلی غذا: %1"), amount(BuildingTuning::storage_capacity(level)),
                    QStringLiteral("ظرفیت سطح بعد: %1"), amount(BuildingTuning::storage_capacity(next)));
    // Counted for each resource separately, 250 per level: level 4 protects 1000 of each.
    if (id == u"Hideout")
        return pair(QStringLiteral("حفاظت فعلی از هر منبع: %1"), amount(250.0 * level),
                    QStringLiteral("حفاظت در سطح بعد: %1"), amount(250.0 * next));
    if (id == u"Wall")
        return pair(QStringLiteral("افزایش فعلی دفاع کل: +%1٪"), whole(level),
                    QStringLiteral("افزایش دفاع در سطح بعد: +%1٪"), whole(next));
    if (id == u"CampGround")
        return pair(QStringLiteral("ظرفیت فعلی هر لشکر اعزامی: %1"),
                    GameManager::format_camp_army_capacity_for_level(level),
                    QStringLiteral("ظرفیت در سطح بعد: %1"),
                    GameManager::format_camp_army_capacity_for_level(next));
    if (id == u"Hospital")
        return pair(QStringLiteral("ظرفیت فعلی مجروحان: %1"), gm.format_hospital_capacity_for_level(level),
                    QStringLiteral("ظرفیت در سطح بعد: %1"), gm.format_hospital_capacity_for_level(next));
    // No figures for this id; the caller then adds neither a block nor the blank line before it.
    return {};
}

} // namespace

// An id without a definition starts from an empty text but can still get a booster block or a
// block by id.
QString building_effect_text(const GameManager &gm, const QString &building_id, int level, int max_level) {
    const BuildingDefinition *building = gm.data().find_building(building_id);
    QString text = building ? building->desc : QString();
    // At the top level next equals level, so the lines about the next level repeat the present
    // figures.
    const int next = std::min(level + 1, max_level);
    Lines block;
    // The order decides: a building that produces gets the production block even if it also has
    // booster info, and building_block is asked only when neither applies.
    if (building && building->produces)
        block = production_block(gm, building_id, *building->produces, level, next);
    else if (const std::optional<ProductionBoosterInfo> booster =
                 GameManager::production_booster_info(building_id))
        block = booster_block(gm, *booster, level, next);
    else
        block = building_block(gm, building_id, level, next);
    if (!block.isEmpty())
        text += QStringLiteral("\n\n") + block.join(QLatin1Char('\n'));
    return text;
}
