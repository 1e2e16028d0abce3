/*
 * Derives a card's wording and badge colour from the report record alone. The name and id lookups
 * share one fallback order, and the button text builds on the shown name.
 */
#include "mail/ReportCardText.h"

#include "state/records/BattleReport.h"

namespace {

// The parts run from 0 to 1, so 0.52 comes to about 133 of 255.
QColor pill(double r, double g, double b) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
}

} // namespace

bool report_is_attack(const BattleReport &report) {
    return report.side == QLatin1String("attack");
}

ReportOutcomeBadge report_outcome_badge(const BattleReport &report) {
    if (report.kind == QLatin1String("spy"))
        return {QStringLiteral("جاسوسی"), pill(0.08, 0.45, 0.72)};
    const bool attack = report_is_attack(report);
    if (report.victory)
        return {attack ? QStringLiteral("پیروزی") : QStringLiteral("دفاع پیروز"), pill(0.08, 0.52, 0.18)};
    return {attack ? QStringLiteral("شکست") : QStringLiteral("شکست دفاع"), pill(0.72, 0.12, 0.12)};
}

QString report_other_side_name(const BattleReport &report) {
    if (!report.target_name.isEmpty())
        return report.target_name;
    // value_or turns an unset name into "", so callers need a single emptiness test for unset and
    // blank alike.
    return (report_is_attack(report) ? report.defender_name : report.attacker_name).value_or(QString());
}

QString report_other_side_id(const BattleReport &report) {
    if (!report.target_id.isEmpty())
        return report.target_id;
    return (report_is_attack(report) ? report.defender_id : report.attacker_id).value_or(QString());
}

QString report_shown_name(const BattleReport &report) {
    const QString name = report_other_side_name(report);
    return name.isEmpty() ? QStringLiteral("دهکده") : name;
}

QString report_name_button_text(const BattleReport &report) {
    return (report_is_attack(report) ? QStringLiteral("به ") : QStringLiteral("از طرف ")) +
           report_shown_name(report);
}
