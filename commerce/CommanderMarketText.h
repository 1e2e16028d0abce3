#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CommanderListing;

// What the commander item market shows and decides, worked out without
// widgets: the store only copies these into its cards and buttons.
namespace CommanderMarketText {

inline constexpr const char *MODE_SYSTEM = "system";
inline constexpr const char *MODE_MARKET = "market";
inline constexpr const char *MODE_SELL = "sell";

// The store's panel inside an area of `area`: from 4 % of the width to the
// right edge less the navigation column (84 px), the screen's right margin
// and 10 px, so the column stays in sight; 6 % to 94 % of the height.
inline constexpr int NAVIGATION_WIDTH = 84;
QRect store_panel_rect(QSize area, int margin_right);

// How many columns of cards the grid lays out in `width` px: three where a
// card still holds its longest button on one line, fewer on a phone.
int grid_columns(int width);

// What a listing card's button does, by the first case that holds.
enum class ListingAction {
    cancel, // the player's own listing, even of an item the player owns
    owned,  // an item already in the inventory: disabled
    buy,
};
// `own_id` is the signed-in account's id; an empty one owns no listing.
ListingAction listing_action(const CommanderListing &listing, const QString &own_id,
                             const QStringList &inventory);
QString listing_action_text(ListingAction action, qint64 price);
QString buy_text(qint64 price);
// "فروشنده: %s", with `fallback` when no seller is named.
QString seller_subtitle(const QString &seller, const QString &fallback);

// What a signed-out instant sale pays: half the gold cost, cut toward zero,
// never below 1.
qint64 instant_sale_payout(qint64 gold_cost);

// The price typed into the listing popup. Latin, Persian (U+06F0-06F9) and
// Arabic-Indic (U+0660-0669) digits read as their values and other signs
// are skipped; no digits, a minus sign before the first digit or a number
// past 2 147 483 647 read 0, which the popup refuses.
qint64 listing_price_from_text(const QString &text);

// The grid's placeholder when a mode has no cards; "" where it has one
// card per table row.
QString empty_text(const QString &mode, bool signed_in);

} // namespace CommanderMarketText
