/*
 * Turns a reward band into a pair of ranks and those into a title with its colour. band_range
 * fills in the ranks the record lacks, so band_title can choose by the numbers alone.
 */
#include "commerce/LeaderboardRules.h"

#include "commerce/LiveOpsPalette.h"

namespace LeaderboardRules {

namespace {

const QColor SILVER_TITLE = Theme::rgb(0.85, 0.88, 0.92);
const QColor BRONZE_TITLE = Theme::rgb(0.82, 0.55, 0.32);

QString ranks(const QString &glyph, const BandRange &range) {
    return QStringLiteral("%1 رتبه‌های %2 تا %3")
        .arg(glyph, QString::number(range.first), QString::number(range.last));
}

} // namespace

BandRange band_range(const LiveOpsRankReward &band) {
    BandRange range;
    range.first = band.has("rank") ? band.rank() : 1;
    range.last = band.has("rank_to") ? band.rank_to() : range.first;
    return range;
}

BandTitle band_title(const BandRange &range) {
    if (range.first == 1 && range.last == 1)
        return {QStringLiteral("👑 رتبه ۱ (قهرمان بزرگ امپراتوری)"), LiveOpsPalette::COLOR_GOLD_BRIGHT};
    if (range.first == 2)
        return {range.last > 2 ? ranks(QStringLiteral("🥈"), range) : QStringLiteral("🥈 رتبه ۲"),
                SILVER_TITLE};
    if (range.first == 4)
        return {ranks(QStringLiteral("🥉"), range), BRONZE_TITLE};
    // Bands from 3, 5 or 11 end up here, and so does 1 to 3, as the crown needs both ends to be 1.
    return {ranks(QStringLiteral("\U0001F396\uFE0F"), range), LiveOpsPalette::COLOR_TEXT_LIGHT};
}

} // namespace LeaderboardRules
