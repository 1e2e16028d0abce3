/*
 * Carries out what the store's buttons ask for: listing, buying and withdrawing through the online
 * client, and buying or selling directly in the local village state. The three online coroutines
 * share one shape: refuse an id that is already pending, mark it, await the answer, unmark it and
 * hand the result to after_write, which brings state and views up to date. The popup collects a
 * price and passes it to the listing coroutine. The local trades make their checks before they
 * touch the inventory, since no step is rolled back.
 */
#include "commerce/CommanderStore.h"

#include "commerce/CommanderMarketText.h"
#include "commerce/CommanderTab.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/ModalBackdrop.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString PURCHASED = QStringLiteral("تجهیز با موفقیت خریداری شد.");
const QString TOO_LITTLE_GOLD = QStringLiteral("طلای کافی برای خرید این تجهیز ندارید.");

// Stands in for an id when matching local listings. Two rows equal in all three fields are
// interchangeable, and the first one found is taken.
bool same_row(const CommanderMarketListing &a, const CommanderMarketListing &b) {
    return a.item_id == b.item_id && a.seller == b.seller && a.price == b.price;
}

// A light box with a gold edge that warms while the field is being typed in.
void style_price_field(QLineEdit *field) {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    const QMargins room(10, 6, 10, 6);
    const QColor fill = Theme::rgb(0.98, 0.95, 0.88);
    const QColor edge = Theme::colour(Theme::Role::gold_dark);
    ThemeRecord record;
    record.set_style(S::normal, StyleBox::flat(fill, edge, 2, 8, room));
    record.set_style(S::focus, StyleBox::flat(fill, Theme::colour(Theme::Role::gold), 2, 8, room));
    record.set_colour(C::font_color, Theme::colour(Theme::Role::ink));
    record.set_colour(C::caret_color, Theme::colour(Theme::Role::ink));
    ControlTheme::set_record(field, record);
}

} // namespace

void CommanderStore::close_list_popup() {
    if (m_list_popup) {
        m_list_popup->hide();
        m_list_popup->deleteLater();
    }
    // Set to null without waiting for the deferred deletion, so that a second confirm arriving
    // before it finds no popup and does nothing.
    m_list_popup = nullptr;
    m_price_field = nullptr;
}

void CommanderStore::_show_list_for_sale_popup(const QString &item_id) {
    // One popup at a time, because m_price_field and m_list_item_id can describe only one item.
    close_list_popup();
    QWidget *root = m_context.screen_root();
    if (!root)
        return;
    const GameData &data = m_context.game_data();
    const CommanderItem &item = data.commander_item(item_id);
    // An item the table does not know has no cost to go by, so its minimum is 1. The value serves
    // both as the hint and as the price first shown in the field.
    const qint64 minimum = data.has_commander_item(item_id) ? item.gold_cost : 1;

    auto *backdrop = new ModalBackdrop(root, QColor(0, 0, 0, 150));
    backdrop->setObjectName(QStringLiteral("CommanderListForSalePopup"));
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        m_context._block_followup_touch();
        close_list_popup();
    });
    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    // A root 300 wide gives min(320, 260) = 260, so the panel can still fit on a narrow phone;
    // from 360 upwards the minimum stays at 320.
    panel->setMinimumWidth(std::min(320, root->width() - 40));
    panel->setMaximumWidth(460);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);

    auto *heading = new QLabel(
        QStringLiteral("قرار دادن %1 در فروشگاه").arg(item.name.isEmpty() ? item_id : item.name), panel);
    heading->setObjectName(QStringLiteral("ListHeading"));
    // The name or id is data and must show as it is, not be read as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    m_context._apply_heading_font(heading);
    column->addWidget(heading);
    auto *hint =
        new QLabel(QStringLiteral("حداقل قیمت مجاز بر اساس کمیابی این تجهیز: %1 طلا").arg(minimum), panel);
    hint->setObjectName(QStringLiteral("ListHint"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    auto *field = new QLineEdit(QString::number(minimum), panel);
    field->setObjectName(QStringLiteral("PriceField"));
    field->setMinimumHeight(44);
    style_price_field(field);
    column->addWidget(field);
    auto *confirm = new QPushButton(QStringLiteral("ثبت آگهی"), panel);
    confirm->setObjectName(QStringLiteral("ListConfirmButton"));
    confirm->setMinimumHeight(48);
    MainContext::_apply_gold_button_theme(confirm);
    connect(confirm, &QPushButton::clicked, this, &CommanderStore::_confirm_list_commander_item);
    // Enter in the field does the same as the button.
    connect(field, &QLineEdit::returnPressed, this, &CommanderStore::_confirm_list_commander_item);
    column->addWidget(confirm);
    auto *cancel = new QPushButton(QStringLiteral("انصراف"), panel);
    cancel->setObjectName(QStringLiteral("ListCancelButton"));
    cancel->setMinimumHeight(48);
    MainContext::_apply_gold_button_theme(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { close_list_popup(); });
    column->addWidget(cancel);

    auto *centre = new QVBoxLayout(backdrop);
    centre->addWidget(panel, 0, Qt::AlignCenter);
    m_list_popup = backdrop;
    m_price_field = field;
    m_list_item_id = item_id;
    m_context.add_overlay(backdrop, LayerHost::STORES);
}

void CommanderStore::_confirm_list_commander_item() {
    if (!m_list_popup || !m_price_field)
        return;
    const qint64 price = CommanderMarketText::listing_price_from_text(m_price_field->text());
    if (price <= 0) {
        // The popup stays open with the typed text, so the player can correct the price.
        m_price_field->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString item_id = m_list_item_id;
    // Closing clears m_price_field, so the price has to be read before this. The item id is copied
    // because m_list_item_id belongs to whichever popup was opened last.
    close_list_popup();
    // The returned task is not kept: a QCoro task starts at once and runs on without its handle.
    _list_commander_item_for_sale(item_id, price);
}

// The arguments are taken by value here and in the two coroutines below, because they are needed
// across a wait that outlasts the caller; a reference could dangle by then.
QCoro::Task<void> CommanderStore::_list_commander_item_for_sale(QString item_id, qint64 price) {
    // One listing of an item at a time: its button stays off until the answer.
    if (m_pending_lists.contains(item_id))
        co_return;
    QPointer<CommanderStore> self(this);
    m_pending_lists.insert(item_id);
    // The sell card reads m_pending_lists when it is built, so the refill is what switches its
    // button off. Buying and cancelling need none here, as their cards switch the pressed button
    // off themselves.
    _refresh_commander_store_content();
    const ApiResult result = co_await m_context.online_client().list_commander_item_for_sale(item_id, price);
    if (!self)
        co_return;
    m_pending_lists.remove(item_id);
    after_write(result, QStringLiteral("ثبت آگهی انجام نشد."), false);
}

QCoro::Task<void> CommanderStore::_buy_commander_listing(QString listing_id) {
    if (m_pending_buys.contains(listing_id))
        co_return;
    QPointer<CommanderStore> self(this);
    // The mark outlives the card: one built anew while the answer is awaited comes up with its
    // button off.
    m_pending_buys.insert(listing_id);
    const ApiResult result = co_await m_context.online_client().buy_commander_listing(listing_id);
    if (!self)
        co_return;
    m_pending_buys.remove(listing_id);
    // The last argument marks a purchase, the one write whose success is announced.
    after_write(result, QStringLiteral("خرید انجام نشد."), true);
}

QCoro::Task<void> CommanderStore::_cancel_commander_listing(QString listing_id) {
    if (m_pending_cancels.contains(listing_id))
        co_return;
    QPointer<CommanderStore> self(this);
    m_pending_cancels.insert(listing_id);
    const ApiResult result = co_await m_context.online_client().cancel_commander_listing(listing_id);
    if (!self)
        co_return;
    // Unmarked before after_write, whose refill would otherwise build the card with its button
    // still off.
    m_pending_cancels.remove(listing_id);
    after_write(result, QStringLiteral("لغو آگهی انجام نشد."), false);
}

void CommanderStore::after_write(const ApiResult &result, const QString &fallback, bool purchase) {
    if (!result.ok) {
        // The error carried by the answer comes first; the fallback stands in only when that is
        // empty. A failed write leaves the village and the cached offers as they were.
        m_context._show_simple_message(result.error.isEmpty() ? fallback : result.error);
        // The pressed button comes back on.
        _refresh_commander_store_content();
        return;
    }
    OnlineClient &client = m_context.online_client();
    GameManager &gm = m_context.game_manager();
    // The game state is replaced only when the answer brought a village that was stored. The views
    // are refreshed in either case.
    if (client.store_village_if_present(result))
        gm.apply_online_village(client.account(), client.village());
    m_context._update_top_bar();
    m_tab._refresh_commander_inventory();
    m_tab._refresh_commander_portrait();
    m_tab._refresh_commander_stats();
    // The cards read the new inventory at once; the offers follow the fetch.
    _refresh_commander_store_content();
    // Dropped if a fetch is already under way, as that method lets only one run.
    _fetch_commander_market();
    if (purchase)
        m_context._show_simple_message(PURCHASED);
}

void CommanderStore::_buy_market_listing(CommanderMarketListing listing) {
    GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return;
    CommanderState &commander = gm.state->village.commander;
    auto &rows = commander.market_listings;
    // The card holds a copy of the listing, so its row is looked up again. If it has gone since
    // the card was drawn, or the item is already owned, the click does nothing and costs nothing.
    const auto row = std::find_if(rows.begin(), rows.end(), [&listing](const CommanderMarketListing &r) {
        return same_row(r, listing);
    });
    if (row == rows.end() || commander.inventory.contains(listing.item_id))
        return;
    // Comes last of the checks, because success means the gold has been spent.
    if (!gm.spend_gold(listing.price)) {
        m_context._show_simple_message(TOO_LITTLE_GOLD);
        return;
    }
    commander.inventory.append(listing.item_id);
    // The iterator dates from the search above, so market_listings must not be changed between the
    // two.
    rows.erase(row);
    m_context._update_top_bar();
    // A bought item goes into the inventory and is not put on, so portrait and stats need no
    // refresh here, unlike after a sale.
    m_tab._refresh_commander_inventory();
    _refresh_commander_store_content();
    m_context._show_simple_message(PURCHASED);
}

void CommanderStore::_sell_commander_item(const QString &item_id, qint64 sell_price) {
    GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return;
    CommanderState &commander = gm.state->village.commander;
    const qsizetype index = commander.inventory.indexOf(item_id);
    if (index < 0)
        return;
    // item_id may refer to the inventory's own entry, which removeAt destroys; the copy keeps the
    // id for the steps below.
    const QString sold = item_id;
    commander.inventory.removeAt(index);
    const QString slot = m_context.game_data().commander_item(sold).slot;
    const auto worn = commander.equipped.find(slot);
    // A sold item that is being worn is taken off as well, or the commander would go on wearing
    // what is no longer owned. Another item in the same slot stays.
    if (!slot.isEmpty() && worn != commander.equipped.end() && worn->second == sold)
        commander.equipped.erase(slot);
    // The amount is the caller's: the card has worked it out and shown it on its button.
    gm.add_gold(sell_price);
    m_context._update_top_bar();
    m_tab._refresh_commander_inventory();
    m_tab._refresh_commander_portrait();
    m_tab._refresh_commander_stats();
    _refresh_commander_store_content();
}
