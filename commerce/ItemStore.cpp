/*
 * Runs the item store overlay with its three sections: shop, bag and resource stock. The section,
 * gold, catalog and inventory are held in members, and the widgets are redrawn from them. Opening
 * draws at once from what is held; when signed in, a background task then fetches the catalog and
 * inventory and redraws. A purchase goes from a tile to a confirm dialog, then to the server, and
 * ends with a new inventory fetch. Building creates the frame, while refreshing replaces only the
 * body; each can call the other, so the conditions between them matter.
 */
#include "commerce/ItemStore.h"

#include "commerce/ItemStoreWidgets.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/ProfileRows.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace ItemStoreWidgets;

namespace {

using Json = nlohmann::ordered_json;

constexpr int SCROLL_DEAD_ZONE = 10;
constexpr double PANEL_INSET = 0.06;
constexpr int TAB_TEXT_SIZE = 15;
const QColor DIM = Theme::rgb(0.0, 0.0, 0.0, 0.6);

// Catalog keys are text, while the purchase calls take a number. A key of "3" gives 3; "3a" or an
// empty key gives 0.
qint64 whole_tier(const QString &key) {
    bool whole = false;
    const qint64 tier = key.toLongLong(&whole);
    return whole ? tier : 0;
}

// A price, in plain whole numbers.
QString price_text(qint64 gold) {
    return QStringLiteral("%1 طلا").arg(gold);
}

// A balance, in the store's short form of amounts (1200 reads 1.2k).
QString balance_text(qint64 gold) {
    return QStringLiteral("%1 طلا").arg(GameManager::format_resource_amount(double(gold)));
}

} // namespace

ItemStore::ItemStore(MainContext &main, QObject *parent)
    : QObject(parent), m_main(main), m_root(main.screen_root()) {
    setObjectName(QStringLiteral("ItemStore"));
}

// Owned by the screen root through Qt's parent link, so the caller keeps the pointer without
// deleting it.
ItemStore *ItemStore::install(MainContext &main) {
    return new ItemStore(main, main.screen_root());
}

// Hidden counts as closed even though the widget may still exist, since close() defers the
// deletion.
bool ItemStore::is_open() const {
    const QPointer<QWidget> &modal = m_main.modals.item_store_modal;
    return modal && !modal->isHidden();
}

void ItemStore::close() {
    if (QWidget *modal = m_main.modals.item_store_modal) {
        // Its own button may be what closes it.
        modal->hide();
        modal->deleteLater();
    }
    // The deferred deletion would clear this pointer only later; emptying it now leaves the slot
    // ready for the next overlay.
    m_main.modals.item_store_modal = nullptr;
}

QString ItemStore::resource_name(const QString &resource_id) const {
    return m_main.game_data().resource_name(resource_id);
}

void ItemStore::_open_item_store(const QString &section) {
    close();
    // Set before building, because both the checked tab and the choice of body are read from it.
    item_store_section = section;
    const GameManager &gm = m_main.game_manager();
    // A first figure from the local village, 0 without a state. When signed in, the inventory
    // reply can overwrite it moments later.
    item_store_gold = gm.state ? gm.state->village.gold : 0;
    // The built-in catalog fills in only while none is held, so one fetched earlier is kept from
    // one opening to the next.
    if (item_store_catalog.empty())
        item_store_catalog = _get_default_item_catalog();
    _build_item_store();
    // The task is not awaited. QCoro starts it right away, and it carries on after this method
    // returns, so the overlay does not wait for the network.
    if (m_main.is_authenticated())
        _sync_item_store_online();
}

// True means the request succeeded, not that something changed. A successful reply holding just a
// gold of 500 sets the gold, keeps the inventory and returns true.
bool ItemStore::take_inventory(const ApiResult &result) {
    if (!result.ok)
        return false;
    // An answer that leaves a key out says nothing about it: what the
    // store showed stays.
    const Json &data = result.data_object();
    const auto inventory = data.find("inventory");
    if (inventory != data.end() && inventory->is_object())
        item_store_inventory = InventoryState(*inventory);
    const auto gold = data.find("gold");
    if (gold != data.end()) {
        // A gold value that does not yield an integer is passed over, and the old figure stays.
        if (const std::optional<qint64> figure = json_integer(*gold))
            item_store_gold = *figure;
    }
    return true;
}

// The client stores the village from the reply first, and the game then takes both account and
// village from the client. In the other order the game would be given the client's previous data.
void ItemStore::take_village(const ApiResult &result) {
    OnlineClient &client = m_main.online_client();
    if (client.store_village_if_present(result))
        m_main.game_manager().apply_online_village(client.account(), client.village());
}

// Fetches the catalog, then the inventory, one after the other. A failed catalog request does not
// stop the second one, and the body is redrawn once at the end, not after each reply.
QCoro::Task<> ItemStore::_sync_item_store_online() {
    QPointer<ItemStore> self(this);
    OnlineClient &client = m_main.online_client();
    const ApiResult catalog = co_await client.fetch_shop_catalog();
    // Tested after each wait, since the store can be destroyed during either one and the code
    // below uses its members.
    if (!self)
        co_return;
    bool changed = false;
    if (catalog.ok) {
        const Json &record = catalog.object_at("catalog");
        // An empty or absent record keeps the catalog already held, so the shop is not blanked.
        if (!record.empty()) {
            item_store_catalog = ShopCatalog(record);
            changed = true;
        }
    }
    const ApiResult inventory = co_await client.fetch_inventory();
    if (!self)
        co_return;
    // The call stands on the left on purpose: with `changed` first, the short circuit would skip
    // it whenever the catalog had been replaced, and the inventory would be lost.
    changed = take_inventory(inventory) || changed;
    // The refresh builds the overlay when it finds it closed, so without this test a late reply
    // would reopen a store the player had shut. The fetched data stays in the members either way.
    if (changed && is_open())
        _refresh_item_store_content();
}

// Used after a purchase. Unlike the opening sync it leaves the catalog alone and redraws an open
// store even if the fetch failed, using the values already held.
QCoro::Task<> ItemStore::_refresh_item_store_state() {
    QPointer<ItemStore> self(this);
    const ApiResult inventory = co_await m_main.online_client().fetch_inventory();
    if (!self)
        co_return;
    take_inventory(inventory);
    if (is_open())
        _refresh_item_store_content();
}

void ItemStore::_refresh_item_store_content() {
    // With no open overlay or no body there is nothing to update, so the frame is built instead;
    // that build calls back here to fill the body.
    if (!is_open() || !item_store_body) {
        _build_item_store();
        return;
    }
    if (item_store_gold_label)
        item_store_gold_label->setText(balance_text(item_store_gold));
    for (auto it = item_store_tab_buttons.begin(); it != item_store_tab_buttons.end(); ++it) {
        // A click on the tab already chosen would switch it off, as checkable buttons toggle.
        // Setting each state from the section turns it back on. Qt does not emit clicked for
        // setChecked, so this does not loop into the tab handlers.
        if (it.value())
            it.value()->setChecked(it.key() == item_store_section);
    }
    auto *body = qobject_cast<QVBoxLayout *>(item_store_body->layout());
    if (!body)
        return;
    // Taking index 0 until null empties the layout, including the trailing stretch, which has no
    // widget. Deleting a layout item does not delete its widget, so the two are disposed of
    // separately; hiding keeps old rows from showing until their deferred deletion.
    while (QLayoutItem *item = body->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // A section id that is neither of the two tested here shows the shop.
    if (item_store_section == QLatin1String(BAG))
        _build_item_store_bag(body);
    else if (item_store_section == QLatin1String(RESOURCES))
        _build_item_store_resources(body);
    else
        _build_item_store_shop(body);
    // Takes up the spare height so that short sections stay at the top. It is added anew because
    // the loop above removed the last one.
    body->addStretch(1);
    // The new rows did not exist when the overlay was first styled, so the text and scroll
    // settings are applied again on each refresh.
    m_main._apply_typography_to_branch(item_store_body);
    m_main._configure_mobile_scroll_branch(item_store_body);
}

// Builds the frame from scratch: header, tabs and an empty scrolling body. The member pointers to
// the gold label, tabs and body are set along the way, and the refresh near the end depends on
// them.
void ItemStore::_build_item_store() {
    close();
    // Drops the entries for the old overlay's buttons, and does so even if the missing root stops
    // the build just below.
    item_store_tab_buttons.clear();
    if (!m_root)
        return;
    auto *backdrop = new ModalBackdrop(m_root, DIM);
    backdrop->setObjectName(QStringLiteral("ItemStoreModal"));
    m_main.modals.item_store_modal = backdrop;

    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *content = new QVBoxLayout(panel);
    // The panel's box keeps its own margins.
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("ItemStoreHeader"));
    auto *header_row = new QHBoxLayout(header);
    header_row->setDirection(QBoxLayout::RightToLeft);
    header_row->setContentsMargins(0, 0, 0, 0);
    QLabel *title =
        text_label(QStringLiteral("فروشگاه و انبار"), title_colour(), Typography::HEADING_TEXT_SIZE);
    title->setObjectName(QStringLiteral("ItemStoreTitle"));
    m_main._apply_heading_font(title);
    header_row->addWidget(title, 1);
    QLabel *gold = text_label(balance_text(item_store_gold), Theme::colour(Theme::Role::text_near_black));
    gold->setObjectName(QStringLiteral("ItemStoreGoldLabel"));
    item_store_gold_label = gold;
    header_row->addWidget(gold);
    auto *close_button = new QPushButton(QStringLiteral("بستن"));
    close_button->setObjectName(QStringLiteral("ItemStoreClose"));
    MainContext::_apply_gold_button_theme(close_button);
    connect(close_button, &QPushButton::clicked, this, [this] { close(); });
    header_row->addWidget(close_button);
    content->addWidget(header);

    auto *tabs = new QWidget;
    tabs->setObjectName(QStringLiteral("ItemStoreTabs"));
    auto *tab_row = new QHBoxLayout(tabs);
    tab_row->setDirection(QBoxLayout::RightToLeft);
    tab_row->setContentsMargins(0, 0, 0, 0);
    tab_row->setSpacing(6);
    const std::pair<const char *, QString> sections[] = {
        {SHOP, QStringLiteral("فروشگاه آیتم")},
        {BAG, QStringLiteral("آیتم‌های من")},
        {RESOURCES, QStringLiteral("انبار غنایم")},
    };
    for (const auto &[id, text] : sections) {
        auto *tab = new QPushButton(text);
        tab->setObjectName(QStringLiteral("ItemStoreTab_%1").arg(QLatin1String(id)));
        tab->setCheckable(true);
        tab->setChecked(item_store_section == QLatin1String(id));
        MainContext::_apply_gold_button_theme(tab);
        // Three tabs share a phone's width.
        Typography::set_text_size(tab, TAB_TEXT_SIZE);
        // An ignored width makes the layout disregard how long each title is; with equal stretch
        // the tabs then come out equally wide.
        tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const QString section = QString::fromLatin1(id);
        connect(tab, &QPushButton::clicked, this, [this, section] {
            item_store_section = section;
            _refresh_item_store_content();
        });
        tab_row->addWidget(tab, 1);
        item_store_tab_buttons.insert(section, tab);
    }
    content->addWidget(tabs);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("ItemStoreBody"));
    auto *body_column = new QVBoxLayout(body);
    body_column->setContentsMargins(0, 0, 0, 0);
    body_column->setSpacing(8);
    item_store_body = body;
    content->addWidget(
        MobileScroll::new_see_through_list(body, QStringLiteral("ItemStoreScroll"), SCROLL_DEAD_ZONE), 1);

    new InsetFit(backdrop, panel, PANEL_INSET);
    m_main.add_overlay(backdrop, LayerHost::STORES);
    // Only a showing overlay is filled. If it were still hidden, the refresh would see a closed
    // store and build again, and the two methods would call each other without end.
    if (is_open())
        _refresh_item_store_content();
    m_main._apply_typography_to_branch(backdrop);
}

// Lays out one grid for each item family, then one for each store resource. The same package list
// serves every resource: with 4 packages, each resource gets 4 tiles.
void ItemStore::_build_item_store_shop(QVBoxLayout *body) {
    const ShopCatalog &catalog = item_store_catalog;
    for (const auto &[family_id, family] : catalog.families()) {
        body->addWidget(_create_profile_section_title(m_main, family.label(family_id)));
        RtlFlowLayout *grid = nullptr;
        body->addWidget(new_card_flow(QStringLiteral("ItemGrid_%1").arg(family_id), false, &grid));
        for (const auto &[tier_key, tier] : family.tiers())
            grid->addWidget(_create_item_shop_tile(family_id, family, tier_key, tier));
    }
    body->addWidget(_create_profile_section_title(m_main, QStringLiteral("بسته‌های منابع")));
    const auto packages = catalog.resource_packages();
    for (const char *id : STORE_RESOURCES) {
        const QString resource_id = QString::fromLatin1(id);
        QLabel *heading = text_label(QStringLiteral("بسته‌های %1").arg(resource_name(resource_id)),
                                     text_colour(), Typography::HEADING_TEXT_SIZE);
        heading->setObjectName(QStringLiteral("PackageHeading"));
        // Without the absolute flag Qt mirrors a right alignment in a right-to-left layout, and
        // the heading would end up on the left.
        heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
        body->addWidget(heading);
        RtlFlowLayout *grid = nullptr;
        body->addWidget(new_card_flow(QStringLiteral("PackageGrid_%1").arg(resource_id), false, &grid));
        for (const auto &[key, package] : packages)
            grid->addWidget(_create_resource_package_tile(resource_id, key, package));
    }
}

QFrame *ItemStore::_create_item_shop_tile(const QString &family_id, const StoreItemFamily &family,
                                          const QString &tier_key, const StoreItemTier &tier) {
    QFrame *card = MainContext::_create_art_tile_panel(TILE_SIZE);
    card->setObjectName(QStringLiteral("ItemTile"));
    QWidget *face = card_face(card);
    auto *column = static_cast<QVBoxLayout *>(face->layout());
    const QString tier_label = item_store_catalog.tier_label(tier_key);
    column->addWidget(card_pill(QStringLiteral("رتبه %1").arg(tier_label)), 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Bonus and duration are both optional; a tier lacking one gets a tile without that line, not
    // a zero.
    if (const std::optional<double> bonus = tier.bonus()) {
        QLabel *figure = card_figure(QStringLiteral("+%1٪").arg(whole_percent(*bonus)));
        m_main._apply_heading_font(figure);
        column->addWidget(figure);
    }
    if (const std::optional<double> duration = tier.duration())
        column->addWidget(card_line(DurationText::_format_time(*duration)));
    const qint64 gold = tier.gold();
    QPushButton *buy = card_button(price_text(gold));
    column->addWidget(buy);
    const QString item_label = QStringLiteral("%1 (رتبه %2)").arg(family.label(family_id), tier_label);
    const qint64 tier_number = whole_tier(tier_key);
    // The captures are copies, not references to the family or tier. The sync can replace the
    // catalog while this tile is still on screen, and references into the old one would then
    // dangle.
    connect(buy, &QPushButton::clicked, this, [this, family_id, tier_number, item_label, gold] {
        _confirm_purchase_store_item(family_id, tier_number, item_label, gold);
    });
    m_main._add_art_tile_background(card, GameData::item_icon_path(family_id, int(tier_number)));
    return card;
}

QFrame *ItemStore::_create_resource_package_tile(const QString &resource_id, const QString &package_key,
                                                 const ResourcePackage &package) {
    QFrame *card = MainContext::_create_art_tile_panel(TILE_SIZE);
    card->setObjectName(QStringLiteral("PackageTile"));
    QWidget *face = card_face(card);
    auto *column = static_cast<QVBoxLayout *>(face->layout());
    const QString name = resource_name(resource_id);
    column->addWidget(card_pill(name), 0, Qt::AlignHCenter);
    column->addStretch(1);
    const QString amount = GameManager::format_resource_amount(double(package.amount()));
    QLabel *figure = card_figure(amount);
    m_main._apply_heading_font(figure);
    column->addWidget(figure);
    const qint64 gold = package.gold();
    QPushButton *buy = card_button(price_text(gold));
    column->addWidget(buy);
    // Joins the short amount and the resource name, so 1200 reads as 1.2k followed by the name.
    // The confirm question and the success toast both use this text.
    const QString package_label = QStringLiteral("%1 %2").arg(amount, name);
    const qint64 tier = whole_tier(package_key);
    connect(buy, &QPushButton::clicked, this, [this, resource_id, tier, package_label, gold] {
        _confirm_purchase_store_resources(resource_id, tier, package_label, gold);
    });
    m_main._add_art_tile_background(card, GameData::resource_pack_icon_path(resource_id, int(tier)));
    return card;
}

// The price appears only in the question. The purchase itself passes on the family and tier, while
// the label travels along for the toast.
void ItemStore::_confirm_purchase_store_item(const QString &family_id, qint64 tier, const QString &item_label,
                                             qint64 gold_cost) {
    QPointer<ItemStore> self(this);
    m_main._show_confirm_dialog(QStringLiteral("خرید %1 به قیمت %2 طلا؟").arg(item_label).arg(gold_cost),
                                [self, family_id, tier, item_label] {
                                    if (self)
                                        self->_purchase_store_item(family_id, tier, item_label);
                                });
}

void ItemStore::_confirm_purchase_store_resources(const QString &resource_id, qint64 tier,
                                                  const QString &package_label, qint64 gold_cost) {
    // The dialog may still be answered after the store is gone; the weak pointer makes the answer
    // do nothing then.
    QPointer<ItemStore> self(this);
    m_main._show_confirm_dialog(QStringLiteral("خرید %1 به قیمت %2 طلا؟").arg(package_label).arg(gold_cost),
                                [self, resource_id, tier, package_label] {
                                    if (self)
                                        self->_purchase_store_resources(resource_id, tier, package_label);
                                });
}

namespace {

// An empty label gives the bare message, without a leading space where the name would be.
QString bought_text(const QString &label) {
    return label.isEmpty() ? QStringLiteral("خریداری شد") : QStringLiteral("%1 خریداری شد").arg(label);
}

} // namespace

// The texts are taken by value because the coroutine outlives the call that starts it. Its frame
// keeps the copies through the wait, where references could point to strings already destroyed.
QCoro::Task<> ItemStore::_purchase_store_item(QString family_id, qint64 tier, QString item_label) {
    QPointer<ItemStore> self(this);
    const ApiResult result = co_await m_main.online_client().buy_item(family_id, tier);
    if (!self)
        co_return;
    // A refused purchase shows the server's reason, or a general text if there is none, and skips
    // the refetch, so the displayed gold and items stay as they were.
    if (!result.ok) {
        m_main._show_simple_message(result.error.isEmpty() ? QStringLiteral("خرید انجام نشد.")
                                                           : result.error);
        co_return;
    }
    m_main._show_success_toast(bought_text(item_label));
    // The toast comes first, so the purchase is confirmed even if this fetch fails. No member is
    // used after this wait, so no further check of the store is needed.
    co_await _refresh_item_store_state();
}

// Follows the same steps as the item purchase, with the resource and package tier sent to the
// server instead. Gold is not deducted locally; the new figure comes from the inventory reply.
QCoro::Task<> ItemStore::_purchase_store_resources(QString resource_id, qint64 tier, QString package_label) {
    QPointer<ItemStore> self(this);
    const ApiResult result = co_await m_main.online_client().buy_resource_package(resource_id, tier);
    if (!self)
        co_return;
    if (!result.ok) {
        m_main._show_simple_message(result.error.isEmpty() ? QStringLiteral("خرید انجام نشد.")
                                                           : result.error);
        co_return;
    }
    m_main._show_success_toast(bought_text(package_label));
    co_await _refresh_item_store_state();
}
