/*
 * Turns items and listings into the cards of the grid. One common builder makes the frame,
 * picture, texts and the two buttons, and connects only the info button; the three others choose
 * subtitle, caption and state, and connect the action button to the trade that fits. Cards are
 * returned without a parent, so the caller has to adopt them, as the refill does through add_card.
 * The two listing cards read the game state unchecked and rely on the refill having tested it
 * first.
 */
#include "commerce/CommanderStore.h"

#include "commerce/CommanderCardParts.h"
#include "commerce/CommanderMarketText.h"
#include "commerce/CommanderTab.h"
#include "commerce/CommanderTabText.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/Theme.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace Text = CommanderMarketText;

// The card's ground: purple while its action can be taken, grey when not.
const QColor CARD_PURPLE = Theme::rgb(0.36, 0.22, 0.48);
const QColor CARD_PURPLE_EDGE = Theme::rgb(0.78, 0.62, 0.3);
const QColor CARD_GREY = Theme::rgb(0.42, 0.42, 0.44);
const QColor CARD_GREY_EDGE = Theme::rgb(0.6, 0.6, 0.6);
const QColor CARD_TEXT = Theme::rgb(0.98, 0.95, 0.88);
const QColor CARD_SUBTITLE = Theme::rgb(0.9, 0.85, 0.74);

// Plain text only, since item names and seller names are data and must not be read as markup.
QLabel *card_text(QWidget *card, const QString &text, const char *name, const QColor &colour) {
    auto *label = new WrapLabel(text, card);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    ControlTheme::set_colour(label, ThemeRecord::ColourRole::font_color, colour);
    return label;
}

} // namespace

// With action_disabled the card is grey, its picture fainter and its button off. A caller that
// only waits for an answer switches the returned button off instead, and the card keeps its purple
// ground.
CommanderStore::ActionCard CommanderStore::_create_store_action_card(const CommanderItem &item,
                                                                     const QString &item_id,
                                                                     const QString &subtitle_text,
                                                                     const QString &action_text,
                                                                     bool action_disabled) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("CommanderStoreCard"));
    // All cards share one object name, so this property is what tells which item a card shows.
    card->setProperty("commander_item_id", item_id);
    ControlTheme::set_style(card, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(action_disabled ? CARD_GREY : CARD_PURPLE,
                                           action_disabled ? CARD_GREY_EDGE : CARD_PURPLE_EDGE, 1, 8));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    const auto [background, border] = CommanderCardParts::item_rarity_colours(item);
    layout->addWidget(CommanderCardParts::picture_frame(m_context,
                                                        CommanderCardParts::card_picture_path(item),
                                                        background, &border, 84, action_disabled ? 0.6 : 1.0),
                      0, Qt::AlignHCenter);
    layout->addWidget(card_text(card, item.name.isEmpty() ? item_id : item.name, "ItemName", CARD_TEXT));
    // No label at all for an empty subtitle, as an empty one would still take up spacing.
    if (!subtitle_text.isEmpty())
        layout->addWidget(card_text(card, subtitle_text, "ItemSubtitle", CARD_SUBTITLE));
    // Pushes the buttons to the bottom edge, so they line up across a row whose cards have texts
    // of different length.
    layout->addStretch(1);

    auto *buttons = new QWidget(card);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *action = new QPushButton(action_text, buttons);
    action->setObjectName(QStringLiteral("ItemAction"));
    action->setMinimumHeight(44);
    action->setEnabled(!action_disabled);
    MainContext::_apply_gold_button_theme(action);
    auto *info = new QPushButton(QStringLiteral("i"), buttons);
    info->setObjectName(QStringLiteral("ItemInfo"));
    info->setFixedSize(44, 44);
    MainContext::_apply_gold_button_theme(info);
    // The id is captured by value, because the caller's string may be gone by the time of the
    // click.
    connect(info, &QPushButton::clicked, this, [this, item_id] { m_tab._show_commander_item_info(item_id); });
    row->addWidget(action, 1);
    row->addWidget(info);
    layout->addWidget(buttons);
    // A drag that starts on a card still scrolls the grid.
    for (QWidget *control : std::initializer_list<QWidget *>{card, action, info})
        MobileScroll::set_touch_mode(control, MobileScroll::TouchMode::pass);
    return {card, action};
}

QWidget *CommanderStore::_create_market_listing_card(const CommanderListing &listing, const QString &own_id) {
    const QString item_id = listing.item_id();
    const CommanderItem &item = m_context.game_data().commander_item(item_id);
    // This one decision sets the caption, the ground and the handler: cancel and buy each get
    // their own, while an owned item gets a disabled button and no handler.
    const Text::ListingAction kind =
        Text::listing_action(listing, own_id, m_context.game_manager().state->village.commander.inventory);
    const ActionCard made = _create_store_action_card(
        item, item_id, Text::seller_subtitle(listing.seller_name(), QStringLiteral("بازی")),
        Text::listing_action_text(kind, listing.price()), kind == Text::ListingAction::owned);
    const QString id = listing.id();
    QPushButton *action = made.action;
    if (kind == Text::ListingAction::cancel) {
        // A refill can happen while the withdrawal is still unanswered, so the new button takes
        // its state from the pending set.
        action->setEnabled(!m_pending_cancels.contains(id));
        connect(action, &QPushButton::clicked, this, [this, id, action] {
            // Switched off at once, because the coroutine marks the id but does not rebuild the
            // cards before it waits. The button is the sender of this click, so the raw pointer is
            // valid here.
            action->setEnabled(false);
            _cancel_commander_listing(id);
        });
    } else if (kind == Text::ListingAction::buy) {
        action->setEnabled(!m_pending_buys.contains(id));
        connect(action, &QPushButton::clicked, this, [this, id, action] {
            action->setEnabled(false);
            _buy_commander_listing(id);
        });
    }
    return made.card;
}

QWidget *CommanderStore::_create_local_market_listing_card(const CommanderMarketListing &listing) {
    const CommanderItem &item = m_context.game_data().commander_item(listing.item_id);
    const bool owned = m_context.game_manager().state->village.commander.inventory.contains(listing.item_id);
    const ActionCard made = _create_store_action_card(
        item, listing.item_id, Text::seller_subtitle(listing.seller, QStringLiteral("بازیکن")),
        owned ? QStringLiteral("خریداری شده") : Text::buy_text(listing.price), owned);
    // The whole listing is captured by value, since the record's list can change while the card is
    // up. An owned item gets no handler.
    if (!owned)
        connect(made.action, &QPushButton::clicked, this, [this, listing] { _buy_market_listing(listing); });
    return made.card;
}

QWidget *CommanderStore::_create_sell_item_card(const QString &item_id) {
    const GameData &data = m_context.game_data();
    const CommanderItem &item = data.commander_item(item_id);
    const bool known = data.has_commander_item(item_id);
    // Signed in, the button opens the price popup and the item stays in the inventory for now;
    // signed out, the click sells it on the spot.
    if (m_context.is_authenticated()) {
        // The same rule as in the popup, so that the card and the popup name the same minimum.
        const qint64 minimum = known ? item.gold_cost : 1;
        const ActionCard made =
            _create_store_action_card(item, item_id, QStringLiteral("حداقل قیمت آگهی: %1 طلا").arg(minimum),
                                      QStringLiteral("قرار دادن در فروشگاه"));
        // Off only while this item's listing awaits its answer.
        made.action->setEnabled(!m_pending_lists.contains(item_id));
        connect(made.action, &QPushButton::clicked, this,
                [this, item_id] { _show_list_for_sale_popup(item_id); });
        return made.card;
    }
    // An item missing from the table counts as costing 0. The payout is worked out once and
    // captured, so the gold credited is the amount used for the caption.
    const qint64 payout = Text::instant_sale_payout(known ? item.gold_cost : 0);
    const ActionCard made = _create_store_action_card(
        item, item_id, QStringLiteral("فروش فوری تجهیز و دریافت طلا"),
        QStringLiteral("فروش %1 طلا").arg(CommanderTabText::delta_text(payout, false)));
    connect(made.action, &QPushButton::clicked, this,
            [this, item_id, payout] { _sell_commander_item(item_id, payout); });
    return made.card;
}
