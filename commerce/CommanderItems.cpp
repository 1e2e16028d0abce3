/*
 * Builds the commander's inventory cards and answers the input on them. A card carries its item id
 * as a property; eventFilter() finds the card by it and passes presses to on_card_input(), which
 * previews the item on a tap, while the card's buttons equip, buy or open the detail overlay.
 * Equipping goes through the server when signed in and changes the local state otherwise, and both
 * ways end in a rebuild of the list. m_equip_in_flight ties the two together: it bars a second
 * request and keeps cards built meanwhile disabled.
 */
#include "commerce/CommanderTab.h"

#include "commerce/CommanderCardParts.h"
#include "commerce/CommanderStore.h"
#include "commerce/CommanderTabText.h"
#include "kit/CloseButton.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/merges/CommanderMerge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTouchEvent>
#include <QVBoxLayout>

namespace {

const char *PRESS_PROPERTY = "commander_card_press";
const char *ITEM_PROPERTY = "commander_item_id";

// Empties the layout of a list, which must have one. takeAt() hands the item over, so it is
// deleted here, but its widget only gets deleteLater(): a rebuild can start from the click of a
// button inside that very card. Hiding it first takes the old card off the screen before the event
// loop deletes it.
void clear_list(QWidget *list) {
    QLayout *layout = list->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

void CommanderTab::_refresh_commander_inventory() {
    GameManager &gm = m_context.game_manager();
    if (!m_inventory_list || !gm.state)
        return;
    clear_list(m_inventory_list);
    const QStringList &inventory = gm.state->village.commander.inventory;
    if (inventory.isEmpty()) {
        auto *empty =
            new QLabel(QStringLiteral("هنوز تجهیزی برای فرمانده خریداری نشده است."), m_inventory_list);
        empty->setObjectName(QStringLiteral("EmptyInventoryLabel"));
        empty->setWordWrap(true);
        empty->setAlignment(Qt::AlignCenter);
        m_inventory_list->layout()->addWidget(empty);
        return;
    }
    for (const QString &item_id : inventory)
        m_inventory_list->layout()->addWidget(_create_commander_item_card(item_id, false));
}

// Builds one card, without a parent, for the caller to place in a layout. gm.state is read
// unchecked, so it must exist before the call. shop_item chooses the main button: buy, or a
// disabled "owned" label, when true; equip or take off when false.
QWidget *CommanderTab::_create_commander_item_card(const QString &item_id, bool shop_item) {
    GameManager &gm = m_context.game_manager();
    const CommanderItem &item = m_context.game_data().commander_item(item_id);
    const CommanderState &commander = gm.state->village.commander;

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("CommanderItemCard"));
    card->setProperty(ITEM_PROPERTY, item_id);
    MainContext::_apply_compact_gold_bar_theme(card);
    auto *layout = new QVBoxLayout(card);
    layout->setSpacing(6);
    const auto [background, border] = CommanderCardParts::item_rarity_colours(item);
    layout->addWidget(CommanderCardParts::picture_frame(
                          m_context, CommanderCardParts::card_picture_path(item), background, &border, 96),
                      0, Qt::AlignHCenter);

    auto *name = new QLabel(item.name.isEmpty() ? item_id : item.name, card);
    name->setObjectName(QStringLiteral("ItemName"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    // Measured once per width: a store opens with a card for every item.
    auto *description = new WrapLabel(item.description, card);
    description->setObjectName(QStringLiteral("ItemDescription"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    layout->addWidget(description);

    auto *buttons = new QWidget(card);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto *action = new QPushButton(buttons);
    action->setObjectName(QStringLiteral("ItemAction"));
    MainContext::_apply_gold_button_theme(action);
    if (shop_item) {
        if (commander.inventory.contains(item_id)) {
            action->setText(QStringLiteral("خریداری شده"));
            action->setEnabled(false);
        } else {
            action->setText(QStringLiteral("خرید با %1 طلا").arg(item.gold_cost));
            // The lambdas copy item_id, since the reference they are made from need not outlive
            // this call.
            connect(action, &QPushButton::clicked, this, [this, item_id] { _buy_commander_item(item_id); });
        }
    } else {
        const auto worn = commander.equipped.find(item.slot);
        // The end() test has to precede worn->second, as nothing may be worn in this slot. An item
        // without a slot never counts as worn.
        const bool is_worn =
            !item.slot.isEmpty() && worn != commander.equipped.end() && worn->second == item_id;
        action->setText(is_worn ? QStringLiteral("برداشتن تجهیز") : QStringLiteral("تجهیز"));
        // A list rebuilt while a request is under way gets disabled buttons too, not just the
        // cards that were there when it began.
        action->setEnabled(!m_equip_in_flight);
        connect(action, &QPushButton::clicked, this, [this, item_id] { _equip_commander_item(item_id); });
    }
    auto *info = new QPushButton(QStringLiteral("i"), buttons);
    info->setObjectName(QStringLiteral("ItemInfo"));
    MainContext::_apply_gold_button_theme(info);
    connect(info, &QPushButton::clicked, this, [this, item_id] { _show_commander_item_info(item_id); });
    row->addWidget(action, 1);
    row->addWidget(info);
    layout->addWidget(buttons);

    // Presses pass through to the list around, so a drag from a card scrolls.
    for (QWidget *control : std::initializer_list<QWidget *>{card, action, info}) {
        MobileScroll::set_touch_mode(control, MobileScroll::TouchMode::pass);
        // The buttons are watched as well as the card, because a press that a button accepts does
        // not travel on to its parent.
        control->installEventFilter(this);
    }
    card->setAttribute(Qt::WA_AcceptTouchEvents);
    return card;
}

// Sorts events by the watched object: the page and the management area only trigger a new layout
// and let the event go on, the overlay and the cards may consume it. Testing control before each
// comparison matters, because a failed cast gives null, which would equal a pointer that is empty
// at the time.
bool CommanderTab::eventFilter(QObject *watched, QEvent *event) {
    auto *control = qobject_cast<QWidget *>(watched);
    if (control && control == m_page.data()) {
        if (event->type() == QEvent::Resize)
            fit_columns();
        return QObject::eventFilter(watched, event);
    }
    if (control && control == m_management.data()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
            clear_events_button();
        return QObject::eventFilter(watched, event);
    }
    if (control && control == m_item_info.data())
        return on_info_input(control, event) || QObject::eventFilter(watched, event);
    QWidget *card = control;
    // The watched object may be a button inside the card, so this climbs the parents to the widget
    // that holds the item id.
    while (card && !card->property(ITEM_PROPERTY).isValid())
        card = card->parentWidget();
    if (!card)
        return QObject::eventFilter(watched, event);
    return on_card_input(card, event) || QObject::eventFilter(watched, event);
}

// Joins a press and its release into a tap. The press position is kept on the card in the card's
// own coordinates, so it does not matter whether the card or one of its buttons was watched, and a
// card that scrolled along with the finger is measured against itself. Only a completed tap
// returns true; presses, drags and other events go on to the widget.
bool CommanderTab::on_card_input(QWidget *card, QEvent *event) {
    std::optional<QPointF> global;
    bool press = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        global = mouse->globalPosition();
        press = event->type() == QEvent::MouseButtonPress;
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        global = touch->points().first().globalPosition();
        press = event->type() == QEvent::TouchBegin;
        break;
    }
    default:
        return false;
    }
    const QPointF local = card->mapFromGlobal(*global);
    if (press) {
        card->setProperty(PRESS_PROPERTY, local);
        return false;
    }
    const QVariant pressed = card->property(PRESS_PROPERTY);
    // Forgotten after each release, so that an old press is never paired with a later one. A
    // release with no press on record is measured from its own position, as no movement.
    card->setProperty(PRESS_PROPERTY, QVariant());
    const QPointF from = pressed.isValid() ? pressed.toPointF() : local;
    if (!CommanderTabText::is_card_tap(from, local))
        return false;
    // A release over a button belongs to that button and must not preview the item as well; this
    // holds for a disabled button too.
    for (QPushButton *button : card->findChildren<QPushButton *>())
        if (button->rect().contains(button->mapFromGlobal(*global).toPoint()))
            return false;
    _preview_commander_item_stats(card->property(ITEM_PROPERTY).toString());
    return true;
}

// Closes the detail overlay on a left press or touch outside its panel. The panel is a direct
// child of dim, so its geometry() and the event position share one coordinate system and need no
// mapping.
bool CommanderTab::on_info_input(QWidget *dim, QEvent *event) {
    QPointF position;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        position = mouse->position();
    } else if (event->type() == QEvent::TouchBegin) {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        position = touch->points().first().position();
    } else {
        return false;
    }
    QWidget *panel = dim->findChild<QWidget *>(QStringLiteral("Panel"));
    if (panel && panel->geometry().contains(position.toPoint()))
        return false;
    m_context._block_followup_touch();
    dim->hide();
    // Deleted later, not at once: dim is the widget whose event is being handled right now.
    dim->deleteLater();
    return true;
}

// Shows one overlay at a time: an earlier one is deleted before the new one is built. Closing
// happens through the button here or through on_info_input().
void CommanderTab::_show_commander_item_info(const QString &item_id) {
    if (m_item_info)
        delete m_item_info.data();
    const CommanderItem &item = m_context.game_data().commander_item(item_id);
    auto *dim = new QWidget;
    dim->setObjectName(QStringLiteral("CommanderItemInfo"));
    ControlTheme::set_style(dim, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(QColor(0, 0, 0, 150), QColor(0, 0, 0, 0), 0, 0));
    auto *outer = new QVBoxLayout(dim);
    auto *panel = new QWidget(dim);
    panel->setObjectName(QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(panel);
    panel->setMinimumWidth(280);
    panel->setMaximumWidth(420);
    outer->addWidget(panel, 0, Qt::AlignCenter);
    auto *layout = new QVBoxLayout(panel);
    // The kit's close button: a finger's size on a phone, like the store's.
    auto *close = new CloseButton(m_context, panel);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, dim, [dim] { dim->deleteLater(); });
    layout->addWidget(close, 0, Qt::AlignLeft);
    const QColor background = CommanderCardParts::item_rarity_colours(item).first;
    layout->addWidget(CommanderCardParts::picture_frame(m_context, item.image, background, nullptr, 128), 0,
                      Qt::AlignHCenter);
    auto *name = new QLabel(item.name.isEmpty() ? item_id : item.name, panel);
    name->setObjectName(QStringLiteral("ItemName"));
    name->setAlignment(Qt::AlignCenter);
    m_context._apply_heading_font(name);
    layout->addWidget(name);
    auto *description = new QLabel(item.description, panel);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    layout->addWidget(description);
    for (const CommanderTabText::ModifierLine &line : CommanderTabText::modifier_lines(item.stats)) {
        auto *label = new QLabel(line.text, panel);
        label->setObjectName(QStringLiteral("ModifierLine"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setLayoutDirection(Qt::RightToLeft);
        ControlTheme::set_colour(label, ThemeRecord::ColourRole::font_color, line.colour);
        layout->addWidget(label);
    }
    dim->setAttribute(Qt::WA_AcceptTouchEvents);
    // The filter alone is not enough: eventFilter() recognises the overlay by m_item_info, so both
    // are set before it is shown on the layer.
    dim->installEventFilter(this);
    m_item_info = dim;
    m_context.add_overlay(dim, LayerHost::STORES);
    dim->setGeometry(m_context.screen_root()->rect());
}

// Toggles an item. item_id is taken by value because the coroutine outlives the click, and the
// button that held the string may be gone by the time the answer arrives. Signed out, the slot map
// is changed directly: pressing the item worn in a slot erases the entry, pressing another one
// replaces it.
QCoro::Task<void> CommanderTab::_equip_commander_item(QString item_id) {
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    if (!gm.state)
        co_return;
    if (context.is_authenticated()) {
        // A second press would toggle the item back: one request at a time.
        if (m_equip_in_flight)
            co_return;
        // The tab can be destroyed during the wait, so self is tested before any member is touched
        // again.
        QPointer<CommanderTab> self(this);
        m_equip_in_flight = true;
        if (m_inventory_list)
            for (QPushButton *button :
                 m_inventory_list->findChildren<QPushButton *>(QStringLiteral("ItemAction")))
                button->setEnabled(false);
        OnlineClient &client = context.online_client();
        const ApiResult result = co_await client.equip_commander_item(item_id);
        if (!self)
            co_return;
        // Cleared before the refreshes below, or the rebuilt buttons would come out disabled. The
        // failure path rebuilds the list for the same reason: its buttons were switched off above.
        m_equip_in_flight = false;
        if (!result.ok) {
            context._show_simple_message(result.error.isEmpty() ? QStringLiteral("عملیات ناموفق بود.")
                                                                : result.error);
            _refresh_commander_inventory();
            co_return;
        }
        if (client.store_village_if_present(result)) {
            gm.apply_online_village(client.account(), client.village());
            const nlohmann::ordered_json &village = result.data_object()["village"];
            // Runs after apply_online_village(), so that the equipment in the answer has the last
            // word on the local commander.
            if (village.is_object() && village.contains("commander") && gm.state)
                CommanderMerge::take_answer_equipped(gm.state->village.commander, village["commander"]);
        }
    } else {
        const QString slot = context.game_data().commander_item(item_id).slot;
        if (slot.isEmpty())
            co_return;
        auto &equipped = gm.state->village.commander.equipped;
        const auto worn = equipped.find(slot);
        if (worn != equipped.end() && worn->second == item_id)
            equipped.erase(slot);
        else
            equipped[slot] = item_id;
    }
    // Reached only after a change went through; a failed request returns earlier and leaves the
    // preview as it was.
    m_preview_item_id.clear();
    _refresh_commander_inventory();
    _refresh_commander_portrait();
    _refresh_commander_stats();
}

// The order guards the gold: an item already owned is turned away before spend_gold(), and the
// item is added only once the payment succeeded. At a cost of 300 that spend_gold() refuses, the
// message appears and the inventory stays unchanged.
void CommanderTab::_buy_commander_item(const QString &item_id) {
    GameManager &gm = m_context.game_manager();
    if (!gm.state || gm.state->village.commander.inventory.contains(item_id))
        return;
    const qint64 cost = m_context.game_data().commander_item(item_id).gold_cost;
    if (!gm.spend_gold(cost)) {
        m_context._show_simple_message(QStringLiteral("طلای کافی برای خرید این تجهیز ندارید."));
        return;
    }
    gm.state->village.commander.inventory.append(item_id);
    m_context._update_top_bar();
    _refresh_commander_ui();
    m_store->_refresh_commander_store_content();
    m_context._show_simple_message(QStringLiteral("تجهیز با موفقیت خریداری شد."));
}
