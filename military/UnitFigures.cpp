/*
 * Turns game state into the texts and numbers that the unit widgets show, without creating any
 * widget. The star row's figures are computed from plain numbers, while the stats grid is read
 * from the game state and rule data passed in. Nothing is kept between calls, so the figures have
 * to be asked for again after a change.
 */
#include "military/UnitFigures.h"

#include "rules/GameConstants.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <cmath>
#include <cstdio>

namespace {

const QColor XP_PURPLE = QColor::fromRgbF(0.55f, 0.30f, 0.80f);

} // namespace

// With 3200 XP of 3000 and no lock, the bar stops at 3000, the label reads "3000 / 3000" and the
// button is on.
StarRowFigures StarRowFigures::of(int stars, qint64 experience, qint64 required, bool locked) {
    StarRowFigures row;
    row.complete = stars >= GameConstants::UNIT_MAX_STAR;
    // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead of a
    // value.
    row.maximum = std::max<qint64>(required, 1);
    row.shown = row.complete ? 1 : std::min(std::max<qint64>(experience, 0), required);
    row.label =
        row.complete ? QStringLiteral("حداکثر") : QStringLiteral("%1 / %2").arg(row.shown).arg(required);
    row.button = row.complete ? QStringLiteral("کامل") : QStringLiteral("ارتقا");
    row.enabled = !locked && !row.complete && experience >= required;
    return row;
}

QString unit_figure_text(double value) {
    // Infinity and NaN would otherwise be printed as words.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    QString shown = QString::fromLatin1(text);
    // The two decimals guarantee a point, which stops the loop: 100 goes from "100.00" through
    // "100." to "100", keeping its own zeros.
    while (shown.endsWith(u'0'))
        shown.chop(1);
    if (shown.endsWith(u'.'))
        shown.chop(1);
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    return shown == u"-0" ? QStringLiteral("0") : shown;
}

std::vector<UnitStatCell> unit_stat_cells(const GameManager &gm, const GameData &data,
                                          const QString &unit_id) {
    const UnitEffectiveData unit = gm.unit_effective_data(unit_id);
    // Speed, food and the spy figures come from this base row; attack, defences and loot come from
    // the effective data.
    const UnitDefinition &row = unit.base;
    const auto amount = [](double value) { return GameManager::format_resource_amount(value); };
    std::vector<UnitStatCell> cells;
    if (row.is_spy) {
        cells = {
            {QStringLiteral("قدرت جاسوسی"), QString::number(row.spy_power), {}},
            {QStringLiteral("قدرت ضدجاسوسی"), QString::number(row.counter_spy_power), {}},
            {QStringLiteral("سرعت"), QString::number(row.speed), {}},
            {QStringLiteral("قدرت جنگی"), QStringLiteral("0"), {}},
            {QStringLiteral("مصرف غذا"), amount(row.food_consume), {}},
        };
    } else {
        char power[64];
        std::snprintf(power, sizeof power, "%.1f", data.unit_power_out_of_100(unit_id));
        // The fear of a row that has one, else its shock, raised by the weapon.
        const double fear = row.fear > 0.0 ? row.fear : unit.shock;
        cells = {
            {QStringLiteral("قدرت"), QString::fromLatin1(power), {}},
            {QStringLiteral("حمله"), unit_figure_text(unit.attack), {}},
            {QStringLiteral("دفاع پیاده"), unit_figure_text(unit.def_inf), {}},
            {QStringLiteral("دفاع کماندار"), unit_figure_text(unit.def_arch), {}},
            {QStringLiteral("دفاع سواره"), unit_figure_text(unit.def_cav), {}},
            {QStringLiteral("رعب"), unit_figure_text(fear), {}},
            {QStringLiteral("سرعت"), QString::number(row.speed), {}},
            {QStringLiteral("ظرفیت غنیمت"), amount(unit.loot), {}},
            {QStringLiteral("مصرف غذا"), amount(row.food_consume), {}},
        };
    }
    cells.push_back({QStringLiteral("XP ساخت هر واحد"),
                     QStringLiteral("+%1 XP").arg(gm.unit_training_xp_value(unit_id)), XP_PURPLE});
    return cells;
}
