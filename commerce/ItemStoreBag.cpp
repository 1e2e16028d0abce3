// The store's two sections of what the player holds: the bag of owned
// items and running effects, and the spoils warehouse.
#include "commerce/ItemStore.h"

#include "commerce/ItemStoreWidgets.h"

#include "kit/ListLabels.h"
#include "kit/MainContext.h"
#include "kit/ProfileRows.h"
#include "kit/Typography.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace ItemStoreWidgets;

namespace {

// The families whose items have pictures; an item of any other family the
// server sends is shown without one.
constexpr const char *PICTURED_FAMILIES[] = {"build_speed",      "training_speed", "research_speed",
                                             "production_speed", "healing_speed",  "march_speed",
                                             "shield",           "relocation",     "extra_worker"};

// An exact, case-sensitive match against the nine ids above. Callers build an icon path after this
// says yes, so a new family needs its id added here as well as its picture.
bool has_pictures(const QString &family_id) {
    return std::any_of(std::begin(PICTURED_FAMILIES), std::end(PICTURED_FAMILIES),
                       [&](const char *id) { return family_id == QLatin1String(id); });
}

// The warehouse shows every resource with the picture of the middle pack.
constexpr int WAREHOUSE_PICTURE_TIER = 3;

} // namespace

// Fills `body` from top to bottom: running boosts, shield state, ready extra workers, then the
// owned items. It reads the inventory and catalog already held by the store and makes no call, so
// it shows whatever the last answer left there.
void ItemStore::_build_item_store_bag(QVBoxLayout *body) {
    const InventoryState &inventory = item_store_inventory;
    const ShopCatalog &catalog = item_store_catalog;
    const std::vector<ActiveBoost> boosts = inventory.active_buffs();
    const bool narrow = is_narrow_screen(m_root);
    // With nothing running, the title goes too, so no bare heading is left. Boosts of one family
    // arrive already summed: two running at 0.1 and 0.2 give one row reading 30 percent with a
    // count of 2.
    if (!boosts.empty()) {
        body->addWidget(
            _create_profile_section_title(m_main, QStringLiteral("تقویت‌های فعال")));
        for (const ActiveBoost &boost : boosts)
            body->addWidget(store_stat_row(
                catalog.family_label(boost.family_id),
                QStringLiteral("+%1٪ (%2 آیتم)").arg(whole_percent(boost.bonus)).arg(boost.count), narrow));
    }
    // A shield both up and cooling down is up: that is what protects now.
    if (inventory.shield_active())
        body->addWidget(store_stat_row(QStringLiteral("سپر دفاعی"), QStringLiteral("فعال"), narrow));
    else if (inventory.shield_on_cooldown())
        body->addWidget(store_stat_row(QStringLiteral("سپر دفاعی"),
                                       QStringLiteral("در دوره‌ی استراحت"), narrow));
    // A missing count reads as 0, so the row is left out for players without charges.
    if (const qint64 charges = inventory.extra_worker_charges(); charges > 0)
        body->addWidget(
            store_stat_row(QStringLiteral("کارگر اضافه آماده"), QString::number(charges), narrow));

    // This heading is added before the check for items, so an empty bag still shows it, with the
    // note beneath.
    body->addWidget(_create_profile_section_title(m_main, QStringLiteral("آیتم‌های من")));
    if (!inventory.has_consumables()) {
        body->addWidget(_create_empty_army_label(QStringLiteral("هنوز آیتمی ندارید.")));
        return;
    }
    // Not centred: the tiles pack against the right edge, and a short last row lines up with the
    // ones above. The warehouse passes true instead.
    RtlFlowLayout *grid = nullptr;
    body->addWidget(new_card_flow(QStringLiteral("BagGrid"), false, &grid));
    // The tier number is turned back into text because the catalog keys its labels by text: tier 2
    // looks up "2", which the built-in catalog shows as "II". An id or tier the catalog lacks
    // appears as itself.
    for (const OwnedItem &item : inventory.consumables())
        grid->addWidget(_create_bag_item_tile(item.family_id, item.tier, item.count,
                                              catalog.family_label(item.family_id),
                                              catalog.tier_label(QString::number(item.tier))));
}

// Builds one tile: family name at the top, tier, count and button pushed to the bottom by the
// stretch. The caller resolves both labels; `family_id` and `tier` are what goes back to the
// server.
QFrame *ItemStore::_create_bag_item_tile(const QString &family_id, qint64 tier, qint64 count,
                                         const QString &family_label, const QString &tier_label) {
    QFrame *card = MainContext::_create_art_tile_panel(TILE_SIZE);
    card->setObjectName(QStringLiteral("BagTile"));
    QWidget *face = card_face(card);
    auto *column = static_cast<QVBoxLayout *>(face->layout());
    column->addWidget(card_pill(family_label), 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(card_line(QStringLiteral("رتبه %1").arg(tier_label)));
    QLabel *figure = card_figure(QStringLiteral("×%1").arg(count));
    m_main._apply_heading_font(figure);
    column->addWidget(figure);
    if (family_id == u"march_speed") {
        // Sent with an army, never used from here.
        column->addWidget(card_line(QStringLiteral("هنگام اعزام")));
    } else {
        QPushButton *use = card_button(QStringLiteral("استفاده"));
        column->addWidget(use);
        // The handler holds the button through a QPointer, which turns null if the tile is
        // deleted. The id and tier are copied because the parameters are gone by the time of a
        // click, and `this` as context drops the connection when the store is destroyed.
        QPointer<QPushButton> guard(use);
        connect(use, &QPushButton::clicked, this,
                [this, guard, family_id, tier] { use_from_tile(guard, family_id, tier); });
    }
    if (has_pictures(family_id))
        m_main._add_art_tile_background(card, GameData::item_icon_path(family_id, int(tier)));
    return card;
}

// The arguments are taken by value because the coroutine outlives the click that started it;
// references would dangle after the first suspension.
QCoro::Task<> ItemStore::use_from_tile(QPointer<QPushButton> button, QString family_id, qint64 tier) {
    if (!button || !button->isEnabled())
        co_return;
    // Disabled before the first await, so a second click cannot start another call while this one
    // is pending.
    button->setEnabled(false);
    QPointer<ItemStore> self(this);
    co_await _use_store_item(std::move(family_id), tier);
    // The store or the tile may be gone after the wait, so both are checked. A tile that is still
    // there becomes usable again, also after a failed call, and the player can retry.
    if (self && button)
        button->setEnabled(true);
}

// One server call, then a refresh. On failure the player sees the server's message, or a general
// one when it is empty, and the held inventory is left as it was.
QCoro::Task<> ItemStore::_use_store_item(QString family_id, qint64 tier) {
    QPointer<ItemStore> self(this);
    const ApiResult result = co_await m_main.online_client().use_item(family_id, tier);
    // Without this check, a store destroyed during the call would be used through a dangling
    // `this`.
    if (!self)
        co_return;
    if (!result.ok) {
        m_main._show_simple_message(result.error.isEmpty() ? QStringLiteral("استفاده از آیتم ممکن نشد.")
                                                           : result.error);
        co_return;
    }
    take_village(result);
    // Nothing touches the store after this await, so no second check of `self` is needed here.
    co_await _refresh_item_store_state();
}

void ItemStore::_build_item_store_resources(QVBoxLayout *body) {
    body->addWidget(centred_note(
        QStringLiteral(
            "منابع اینجا امن هستند و غارت نمی‌شوند. برای استفاده "
            "باید "
            "به "
            "انبار شهر منتقل شوند."),
        text_colour()));
    RtlFlowLayout *grid = nullptr;
    body->addWidget(new_card_flow(QStringLiteral("WarehouseGrid"), true, &grid));
    // Each resource gets a tile even when the warehouse holds none of it: an absent amount reads
    // as 0 and its button is drawn disabled.
    for (const char *id : STORE_RESOURCES) {
        const QString resource_id = QString::fromLatin1(id);
        grid->addWidget(
            _create_warehouse_resource_tile(resource_id, item_store_inventory.stored_resource(resource_id)));
    }
}

QFrame *ItemStore::_create_warehouse_resource_tile(const QString &resource_id, qint64 amount) {
    QFrame *card = MainContext::_create_art_tile_panel(TILE_SIZE);
    card->setObjectName(QStringLiteral("WarehouseTile"));
    QWidget *face = card_face(card);
    auto *column = static_cast<QVBoxLayout *>(face->layout());
    column->addWidget(card_pill(resource_name(resource_id)), 0, Qt::AlignHCenter);
    column->addStretch(1);
    QLabel *figure = card_figure(GameManager::format_resource_amount(double(amount)));
    m_main._apply_heading_font(figure);
    column->addWidget(figure);
    QPushButton *move = card_button(QStringLiteral("انتقال به شهر"));
    move->setEnabled(amount > 0);
    column->addWidget(move);
    QPointer<QPushButton> guard(move);
    // The amount is fixed when the tile is drawn, so a press asks to move the whole amount shown,
    // not a part of it.
    connect(move, &QPushButton::clicked, this,
            [this, guard, resource_id, amount] { transfer_from_tile(guard, resource_id, amount); });
    m_main._add_art_tile_background(card,
                                    GameData::resource_pack_icon_path(resource_id, WAREHOUSE_PICTURE_TIER));
    return card;
}

// Works like `use_from_tile`, except that the button's final state depends on the drawn amount.
QCoro::Task<> ItemStore::transfer_from_tile(QPointer<QPushButton> button, QString resource_id,
                                            qint64 amount) {
    if (!button || !button->isEnabled())
        co_return;
    button->setEnabled(false);
    QPointer<ItemStore> self(this);
    co_await _transfer_store_resource(std::move(resource_id), amount);
    // A tile drawn with nothing stays out of play.
    if (self && button)
        button->setEnabled(amount > 0);
}

QCoro::Task<> ItemStore::_transfer_store_resource(QString resource_id, qint64 amount) {
    // Repeats the button's own condition, so a direct caller with zero or less causes no request
    // and no message.
    if (amount <= 0)
        co_return;
    QPointer<ItemStore> self(this);
    const ApiResult result = co_await m_main.online_client().transfer_inventory_resource(resource_id, amount);
    if (!self)
        co_return;
    if (!result.ok) {
        m_main._show_simple_message(result.error.isEmpty() ? QStringLiteral("انتقال انجام نشد.")
                                                           : result.error);
        co_return;
    }
    take_village(result);
    // The message reports what the server says it moved, which may differ from the amount asked
    // for; an answer without "moved" reads as 0.
    const qint64 moved = result.integer_at("moved", 0);
    m_main._show_simple_message(QStringLiteral("%1 واحد به انبار شهر منتقل شد.")
                                    .arg(GameManager::format_resource_amount(double(moved))));
    co_await _refresh_item_store_state();
}
