/*
 * Builds the text of spy reports as label and value lines, without changing the records it reads.
 * The body puts the troop summary on one line of its own and cuts the stock to whole numbers.
 */
#include "state/reports/SpyReportText.h"

#include "state/core/MissionShares.h"
#include "state/core/TroopSum.h"

#include <QStringList>

#include <cmath>

namespace SpyReportText {

namespace {

// The fraction is cut, not rounded, so a stock of 10.9 is shown as 10.
QString whole_amount(double amount) {
    return QString::number(to_troops(std::trunc(amount)));
}

} // namespace

QString loss_lines(const QString &prefix, const SpySideResult &side) {
    return prefix + QStringLiteral(" کشته: ") + QString::number(side.totals.dead) + u'\n' + prefix +
           QStringLiteral(" مجروح: ") + QString::number(side.totals.wounded);
}

QString _spy_report_body(const UnitTable &units, const TroopCounts &troops,
                         const std::optional<ResourceAmounts> &resources) {
    // Without resources the four lines are still written, so the body keeps the same seven lines
    // in either case.
    const ResourceAmounts stock = resources.value_or(ResourceAmounts{});
    const QStringList lines{
        QStringLiteral("تعداد کل نیروها: ") + QString::number(MissionShares::head_count(troops)),
        QStringLiteral("ترکیب نیروها: ") + _troop_summary(units, troops),
        QStringLiteral("چوب: ") + whole_amount(stock.wood),
        QStringLiteral("خشت: ") + whole_amount(stock.clay),
        QStringLiteral("آهن: ") + whole_amount(stock.iron),
        QStringLiteral("گندم: ") + whole_amount(stock.food),
        QStringLiteral("فرمانده: فرمانده\u200cای در دهکده حضور ندارد"),
    };
    return lines.join(u'\n');
}

QString _troop_summary(const UnitTable &units, const TroopCounts &troops) {
    QStringList parts;
    for (const auto &[unit_id, count] : troops) {
        // Skipped here, before the join, so an empty entry leaves no stray separator behind.
        if (count <= 0)
            continue;
        const auto unit = units.find(unit_id);
        const QString name = unit == units.end() ? unit_id : unit->second.name;
        parts.append(name + QStringLiteral(": ") + QString::number(count));
    }
    // The parts are joined without a line break, because a break would split the summary into
    // several rows of the report.
    return parts.isEmpty() ? QStringLiteral("بدون نیرو") : parts.join(QStringLiteral("، "));
}

} // namespace SpyReportText
