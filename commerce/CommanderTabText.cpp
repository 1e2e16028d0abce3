/*
 * Turns raw commander numbers into the texts, colours and bar values the tab displays, without
 * touching widgets or game state. The results depend on the arguments alone, with times passed in
 * by the caller. Input outside the displayable range is clamped rather than rejected, so the row
 * builders give a usable bar even for zero or negative values. The item lines share their sign and
 * percent formatting with the stats list through delta_text.
 */
#include "commerce/CommanderTabText.h"

#include "kit/DurationText.h"
#include "rules/GameConstants.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace CommanderTabText {

namespace {

// Narrows a 64-bit amount to what a progress bar accepts: -5 becomes 0 and 3000000000 becomes
// 2147483647.
int to_bar(qint64 value) {
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}

} // namespace

bool is_card_tap(QPointF press, QPointF release) {
    return QLineF(press, release).length() <= CARD_TAP_DRAG_THRESHOLD_PX;
}

// With a cost of 100 and 250 XP below the top level, the bar is full at 100, the label reads "250
// / 100" and the upgrade is allowed.
XpRow xp_row(int level, qint64 xp_current, qint64 cost) {
    XpRow row;
    // A cost of 0 is raised to 1 to keep the bar's range valid. At the top level 50 XP therefore
    // reads "50 / 1", and only the level test below stops the upgrade.
    row.required = std::max<qint64>(cost, 1);
    row.bar_maximum = std::max(to_bar(row.required), 1);
    row.bar_value = std::min(to_bar(xp_current), row.bar_maximum);
    row.label = QStringLiteral("%1 / %2").arg(xp_current).arg(row.required);
    row.can_upgrade = level < GameConstants::COMMANDER_MAX_LEVEL && xp_current >= row.required;
    return row;
}

// The limits belong to the higher band: 19 of 100 is red, 20 is amber and 60 is green. The divisor
// is at least 1, so a zero maximum cannot divide by zero.
QColor health_colour(qint64 health, qint64 maximum) {
    const double ratio = double(health) / double(std::max<qint64>(maximum, 1));
    if (ratio < 0.2)
        return rgb(0.82, 0.06, 0.04);
    if (ratio < 0.6)
        return rgb(0.94, 0.68, 0.05);
    return rgb(0.08, 0.68, 0.2);
}

HealthRow health_row(qint64 health, qint64 max_health) {
    HealthRow row;
    // Settled before the health, because the clamp needs an upper bound no lower than 0. Zero
    // health with a zero maximum gives "0 / 1" in red.
    row.maximum = std::max<qint64>(max_health, 1);
    row.health = std::clamp<qint64>(health, 0, row.maximum);
    row.label = QStringLiteral("%1 / %2").arg(row.health).arg(row.maximum);
    row.fill = health_colour(row.health, row.maximum);
    return row;
}

QString revive_text(const QString &status, qint64 revive_at_msec, qint64 now_msec) {
    if (status != u"dead")
        return {};
    const double left_msec = double(revive_at_msec) - double(now_msec);
    // Rounding up keeps the last partial second on display: 1500 ms left counts as 2 seconds, and
    // 0 appears only once the time is reached. A moment already past also gives 0.
    const double seconds = std::max(std::ceil(left_msec / 1000.0), 0.0);
    return QStringLiteral("احیای فرمانده تا ") + DurationText::_format_time(seconds);
}

QColor upgrade_tint(bool pulsing, qint64 msec) {
    if (!pulsing)
        return QColor(255, 255, 255);
    // Maps the sine to 0..1, with one full pulse about every 785 ms. Red stays at 1 while green
    // moves between 0.72 and 1 and blue between 0.35 and 0.8; at msec 0 they are 0.86 and 0.575.
    const double p = (std::sin(0.008 * double(msec)) + 1.0) / 2.0;
    return rgb(1.0, 0.72 + 0.28 * p, 0.35 + 0.45 * p);
}

QString delta_text(qint64 delta, bool is_percent) {
    if (delta == 0)
        return {};
    // Only the plus has to be added, since QString::number already writes the minus.
    const QString sign = delta > 0 ? QStringLiteral("+") : QString();
    return QChar(LEFT_TO_RIGHT_MARK) + sign + QString::number(delta) +
           (is_percent ? QStringLiteral("%") : QString());
}

QString value_text(qint64 value, bool is_percent) {
    const QString number = QString::number(value) + (is_percent ? QStringLiteral("%") : QString());
    return value < 0 ? QChar(LEFT_TO_RIGHT_MARK) + number : number;
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The keys serve both as lookup names and, by their ending, to mark percent stats, so renaming one
// affects both.
const std::vector<StatLabel> &stat_rows() {
    static const std::vector<StatLabel> rows{
        {"attack", QStringLiteral("حمله فرمانده")},
        {"defense_cavalry", QStringLiteral("دفاع فرمانده برابر سوار")},
        {"defense_infantry", QStringLiteral("دفاع فرمانده برابر پیاده")},
        {"defense_archer", QStringLiteral("دفاع فرمانده برابر کمان")},
        {"speed", QStringLiteral("سرعت فرمانده")},
        {"capacity", QStringLiteral("ظرفیت")},
        {"shock", QStringLiteral("رعب")},
        {"army_attack_percent", QStringLiteral("درصد حمله لشکر")},
        {"army_defense_cavalry_percent", QStringLiteral("درصد دفاع لشکر برابر سوار")},
        {"army_defense_infantry_percent", QStringLiteral("درصد دفاع لشکر برابر پیاده")},
        {"army_defense_archer_percent", QStringLiteral("درصد دفاع لشکر برابر کمان")},
        {"army_speed_percent", QStringLiteral("درصد سرعت لشکر")},
    };
    return rows;
}

std::vector<ModifierLine> modifier_lines(const CommanderItemStats &stats) {
    static const std::vector<StatLabel> order{
        {"attack", QStringLiteral("حمله")},
        {"defense_cavalry", QStringLiteral("دفاع در برابر سوار")},
        {"defense_infantry", QStringLiteral("دفاع در برابر پیاده")},
        {"defense_archer", QStringLiteral("دفاع در برابر کمان")},
        {"speed", QStringLiteral("سرعت")},
        {"capacity", QStringLiteral("ظرفیت")},
        {"shock", QStringLiteral("رعب")},
        {"army_attack_percent", QStringLiteral("درصد حمله لشکر")},
        {"army_speed_percent", QStringLiteral("درصد سرعت لشکر")},
    };
    std::vector<ModifierLine> lines;
    // Walking the fixed order rather than the item's own map decides the sequence of lines. An
    // item with speed 0 and attack 4 yields the attack line alone.
    for (const StatLabel &row : order) {
        const QString key = QString::fromLatin1(row.key);
        const auto it = stats.find(key);
        if (it == stats.end() || it->second == 0)
            continue;
        lines.push_back(
            {QStringLiteral("%1: %2").arg(row.label, delta_text(it->second, is_percent_stat(key))),
             it->second > 0 ? GAIN_GREEN : LOSS_RED});
    }
    return lines;
}

// Compares the tier with each key exactly, including case, and builds the two colours only for the
// row that matches. Components are fractions from 0 to 1.
std::pair<QColor, QColor> rarity_colours(const QString &rarity) {
    struct Row {
        const char *key;
        double bg[3];
        double border[3];
    };
    static constexpr Row rows[] = {
        {"simple_soldier", {0.82, 0.82, 0.82}, {0.55, 0.55, 0.55}},
        {"experienced_soldier", {0.78, 0.64, 0.42}, {0.55, 0.4, 0.22}},
        {"army_commander", {0.75, 0.8, 0.86}, {0.45, 0.55, 0.65}},
        {"general", {0.55, 0.68, 0.88}, {0.3, 0.42, 0.65}},
        {"great_hero", {0.42, 0.78, 0.55}, {0.18, 0.5, 0.28}},
        {"king", {0.94, 0.7, 0.16}, {0.72, 0.5, 0.06}},
        {"dragon", {0.32, 0.16, 0.14}, {0.8, 0.25, 0.12}},
        {"simorgh", {0.55, 0.28, 0.75}, {0.32, 0.12, 0.5}},
        {"diamond", {0.82, 0.94, 1.0}, {0.45, 0.75, 0.95}},
    };
    for (const Row &row : rows)
        if (rarity == QLatin1StringView(row.key))
            return {rgb(row.bg[0], row.bg[1], row.bg[2]), rgb(row.border[0], row.border[1], row.border[2])};
    return {rgb(0.72, 0.9, 1.0), rgb(0.3, 0.62, 0.82)};
}

} // namespace CommanderTabText
