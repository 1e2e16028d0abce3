/*
 * Works out the item market's layout, button choices, texts and prices as plain functions of their
 * arguments, with no state between calls. listing_action() picks the case and
 * listing_action_text() words it.
 */
#include "commerce/CommanderMarketText.h"

#include "commerce/CommanderListing.h"

#include <algorithm>
#include <limits>

namespace CommanderMarketText {

// An area of 1000 x 600 with no margin gives left 40, right 1000 - 94 = 906, top 36 and bottom
// 564, so 866 x 528. An area too narrow for the column gets width 0, not a negative one.
QRect store_panel_rect(QSize area, int margin_right) {
    const int left = area.width() * 4 / 100;
    const int right = area.width() - (NAVIGATION_WIDTH + margin_right + 10);
    const int top = area.height() * 6 / 100;
    const int bottom = area.height() * 94 / 100;
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

int grid_columns(int width) {
    // A card needs about this much for "خرید با 99999 طلا" beside its "i".
    constexpr int CARD_WIDTH = 190;
    // 400 px give 2 columns; 100 px divide to 0 and are raised to 1; 950 px would hold 5 and are
    // held at 3.
    return std::clamp(width / CARD_WIDTH, 1, 3);
}

ListingAction listing_action(const CommanderListing &listing, const QString &own_id,
                             const QStringList &inventory) {
    // Without the empty test, a signed-out player would match every offer that names no seller.
    if (!own_id.isEmpty() && own_id == listing.seller_id())
        return ListingAction::cancel;
    if (inventory.contains(listing.item_id()))
        return ListingAction::owned;
    return ListingAction::buy;
}

QString buy_text(qint64 price) {
    return QStringLiteral("خرید با %1 طلا").arg(price);
}

QString listing_action_text(ListingAction action, qint64 price) {
    switch (action) {
    case ListingAction::cancel:
        return QStringLiteral("لغو آگهی");
    case ListingAction::owned:
        return QStringLiteral("خریداری شده");
    case ListingAction::buy:
        break;
    }
    return buy_text(price);
}

QString seller_subtitle(const QString &seller, const QString &fallback) {
    return QStringLiteral("فروشنده: %1").arg(seller.isEmpty() ? fallback : seller);
}

qint64 instant_sale_payout(qint64 gold_cost) {
    // 7 pays 3; 1 halves to 0 and is raised to 1.
    return std::max<qint64>(1, gold_cost / 2);
}

qint64 listing_price_from_text(const QString &text) {
    constexpr qint64 LIMIT = std::numeric_limits<qint32>::max();
    qint64 value = 0;
    bool any_digit = false;
    for (const QChar c : text.trimmed()) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'\u06F0' && u <= u'\u06F9')
            digit = u - u'\u06F0';
        else if (u >= u'\u0660' && u <= u'\u0669')
            digit = u - u'\u0660';
        if (digit < 0) {
            if (!any_digit && (u == u'-' || u == u'\u2212'))
                return 0;
            // Skipped signs do not end the number: "1,250" reads 1250 and "12-5" reads 125.
            continue;
        }
        any_digit = true;
        value = value * 10 + digit;
        // Tested after each digit, so value is at most LIMIT before the next multiplication and
        // qint64 cannot overflow, however long the text.
        if (value > LIMIT)
            return 0;
    }
    return value;
}

QString empty_text(const QString &mode, bool signed_in) {
    if (mode == QLatin1StringView(MODE_SELL))
        return QStringLiteral("تجهیزی برای فروش در اختیار ندارید.");
    if (mode == QLatin1StringView(MODE_MARKET))
        return signed_in ? QStringLiteral("در حال حاضر آگهی فعالی از بازیکنان وجود ندارد.")
                         : QStringLiteral("در حال حاضر آگهی فعالی وجود ندارد.");
    return signed_in ? QStringLiteral("در حال بارگذاری فروشگاه...") : QString();
}

} // namespace CommanderMarketText
