/*
 * Builds the store's modal and keeps its card grid in step with the mode, the sign-in state and
 * the cached offers. Opening puts up a backdrop with panel, mode row and scrolling grid, sizes
 * them, fills the grid from what is already at hand and then starts a market fetch whose answer
 * fills it again. Mode changes and finished trades come back to the same refill, which drops the
 * cards and creates new ones, while a resize only moves existing cards into another number of
 * columns. The widget members are guarded pointers that go null with their widgets, so the methods
 * test them before use.
 */
#include "commerce/CommanderStore.h"

#include "commerce/CommanderMarketText.h"
#include "commerce/CommanderTab.h"
#include "kit/CloseButton.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/QuietFill.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

namespace Text = CommanderMarketText;

// Ties a mode key to the object name under which its button is found again and to its caption.
struct ModeButton {
    const char *mode;
    const char *name;
    QString text;
};

// Built on the first call and shared after that. Opening names the buttons from this table and
// _set_commander_store_mode finds them by the same names, so both must go on reading it.
const std::vector<ModeButton> &mode_buttons() {
    static const std::vector<ModeButton> buttons{
        {Text::MODE_SYSTEM, "SystemModeButton", QStringLiteral("فروشگاه سیستم")},
        {Text::MODE_MARKET, "MarketModeButton", QStringLiteral("بازار بازیکنان")},
        {Text::MODE_SELL, "SellModeButton", QStringLiteral("فروش تجهیزات من")},
    };
    return buttons;
}

// Hides at once but leaves the deletion to the event loop, so a widget can be dropped from inside
// its own click handler. Null is accepted, which lets callers pass a guarded pointer unchecked.
void drop(QWidget *widget) {
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

} // namespace

CommanderStore::CommanderStore(MainContext &context, CommanderTab &tab, QObject *parent)
    : QObject(parent), m_context(context), m_tab(tab) {
    setObjectName(QStringLiteral("CommanderStore"));
}

void CommanderStore::_open_commander_store() {
    // Opening again replaces the present modal instead of stacking a second one on it.
    drop(m_modal);
    QWidget *root = m_context.screen_root();
    if (!root)
        return;
    auto *backdrop = new ModalBackdrop(root, QColor(0, 0, 0, 150));
    backdrop->setObjectName(QStringLiteral("CommanderStoreModal"));
    connect(backdrop, &ModalBackdrop::pressed, this, &CommanderStore::_close_commander_store);
    // The panel is placed by hand and not by a layout of the backdrop, so it has to hear of the
    // backdrop's resizes through eventFilter.
    backdrop->installEventFilter(this);
    m_modal = backdrop;

    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    // A press on the panel's own ground stays there instead of reaching
    // the backdrop, which would take it for a press outside.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    m_panel = panel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setDirection(QBoxLayout::RightToLeft);
    auto *title = new QLabel(QStringLiteral("بازار تجهیزات فرمانده"), panel);
    title->setObjectName(QStringLiteral("StoreTitle"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    title->setWordWrap(true);
    m_context._apply_heading_font(title);
    header->addWidget(title, 1);
    auto *close = new CloseButton(m_context, panel);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, &CommanderStore::_close_commander_store);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto *modes = new QBoxLayout(QBoxLayout::RightToLeft);
    m_mode_row = modes;
    modes->setSpacing(8);
    auto *group = new QButtonGroup(panel);
    group->setExclusive(true);
    for (const ModeButton &mode : mode_buttons()) {
        auto *button = new QPushButton(mode.text, panel);
        button->setObjectName(QString::fromLatin1(mode.name));
        button->setCheckable(true);
        // m_mode belongs to the store and not to the modal, so a reopened store comes up in the
        // mode it was left in.
        button->setChecked(m_mode == QLatin1StringView(mode.mode));
        button->setMinimumHeight(44);
        MainContext::_apply_gold_button_theme(button);
        group->addButton(button);
        const QString key = QString::fromLatin1(mode.mode);
        connect(button, &QPushButton::clicked, this, [this, key] { _set_commander_store_mode(key); });
        modes->addWidget(button, 1);
    }
    column->addLayout(modes);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("CommanderStoreGrid"));
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    m_grid_body = body;
    column->addWidget(MobileScroll::new_see_through_list(body, QStringLiteral("CommanderStoreScroll"),
                                                         MobileScroll::DEAD_ZONE),
                      1);

    m_context.add_overlay(backdrop, LayerHost::COMMANDER_STORE);
    // Placing comes before filling, so that the column count already suits the panel's width when
    // the first cards are laid out. The fill shows the cached offers; the fetch replaces them once
    // its answer is in.
    place_panel();
    _refresh_commander_store_content();
    _fetch_commander_market();
}

void CommanderStore::_close_commander_store() {
    m_context._block_followup_touch();
    // The popup is a child of the screen root and not of this modal, so it would stay up if it
    // were not closed here.
    close_list_popup();
    drop(m_modal);
    // The deletion is deferred, so the guarded pointer would still hold the hidden modal for a
    // while and a refill would take the store for open.
    m_modal = nullptr;
}

bool CommanderStore::eventFilter(QObject *watched, QEvent *event) {
    // Events of a backdrop that has been closed no longer match, as m_modal is null by then. The
    // resize is only observed and still goes its normal way.
    if (watched == m_modal.data() && event->type() == QEvent::Resize)
        place_panel();
    return QObject::eventFilter(watched, event);
}

void CommanderStore::place_panel() {
    if (!m_modal || !m_panel)
        return;
    const QWidget *margins = m_context.margin_container;
    const int margin_right = margins && margins->layout() ? margins->layout()->contentsMargins().right() : 15;
    m_panel->setGeometry(Text::store_panel_rect(m_modal->size(), margin_right));
    const QMargins inner = m_panel->layout()->contentsMargins();
    const int room = m_panel->width() - inner.left() - inner.right();
    if (m_mode_row) {
        // The three mode buttons side by side where their texts fit, one
        // above another on a phone.
        int needed = m_mode_row->spacing() * (m_mode_row->count() - 1);
        for (int i = 0; i < m_mode_row->count(); ++i)
            if (QWidget *button = m_mode_row->itemAt(i)->widget())
                needed += button->minimumSizeHint().width();
        // With a spacing of 8, three buttons of 120 need 3 * 120 + 2 * 8 = 376: a room of 375
        // stacks them, one of 376 keeps them in a row.
        m_mode_row->setDirection(needed > room ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft);
    }
    const int columns = Text::grid_columns(room);
    // Within the same column count the row layouts stretch the cards by themselves, so only a
    // changed count is worth a new layout.
    if (columns != m_grid_columns) {
        m_grid_columns = columns;
        lay_out_cards();
    }
}

// Works with the store closed too: the mode is kept for the next opening and the refill returns
// early. The buttons are set here as well because the mode can change by a call and not only by a
// click. The refill treats a key other than sell and market as the system store.
void CommanderStore::_set_commander_store_mode(const QString &mode) {
    m_mode = mode;
    if (m_panel)
        for (const ModeButton &button : mode_buttons())
            if (auto *control = m_panel->findChild<QPushButton *>(QString::fromLatin1(button.name)))
                control->setChecked(mode == QLatin1StringView(button.mode));
    _refresh_commander_store_content();
}

void CommanderStore::lay_out_cards() {
    // An empty grid holds its placeholder, which fits any width.
    if (!m_rows || m_cards.isEmpty())
        return;
    // The rows are layouts, not widgets: the cards stay children of the
    // grid's body and only change places.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // takeAt hands over ownership of the item, so each one must be deleted here. Deleting a
        // cell leaves the card it held alive.
        if (QLayout *row = item->layout())
            while (QLayoutItem *cell = row->takeAt(0))
                delete cell;
        delete item;
    }
    QList<QWidget *> cards;
    for (const QPointer<QWidget> &card : std::as_const(m_cards))
        if (card)
            cards << card;
    // Seven cards in three columns give rows starting at 0, 3 and 6, the last with one card and
    // two spacers, so that card keeps a third of the width. The step must be at least 1 for the
    // loop to end.
    for (qsizetype first = 0; first < cards.size(); first += m_grid_columns) {
        auto *row = new QHBoxLayout;
        row->setDirection(QBoxLayout::RightToLeft);
        row->setSpacing(10);
        for (int column = 0; column < m_grid_columns; ++column) {
            if (first + column < cards.size())
                row->addWidget(cards[first + column], 1);
            else
                row->addItem(new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Minimum));
            row->setStretch(column, 1);
        }
        m_rows->addLayout(row);
    }
    // Takes up spare height, so that a few rows stay at the top instead of spreading out.
    m_rows->addStretch(1);
}

void CommanderStore::add_card(QWidget *card) {
    // Every column as wide as the others, whatever the card's texts ask.
    QSizePolicy policy = card->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    card->setSizePolicy(policy);
    // The card arrives without a parent; from here on the grid's body owns it. It gets its place
    // only when lay_out_cards runs.
    card->setParent(m_grid_body);
    m_cards << card;
}

// The label is not entered in m_cards, so a change of columns leaves it alone; the next refill
// removes it through its layout item.
void CommanderStore::add_placeholder(const QString &text) {
    auto *label = new QLabel(text, m_grid_body);
    label->setObjectName(QStringLiteral("EmptyStoreLabel"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(80);
    m_rows->addWidget(label);
    m_rows->addStretch(1);
}

// Empty when the account is not an object or has no id.
QString CommanderStore::own_account_id() {
    const nlohmann::ordered_json &account = m_context.online_client().account();
    if (!account.is_object())
        return QString();
    const auto id = account.find("id");
    return id == account.end() ? QString() : json_id_text(*id);
}

void CommanderStore::_refresh_commander_store_content() {
    GameManager &gm = m_context.game_manager();
    if (!m_modal || !m_rows || !gm.state)
        return;
    // A refill can be started by a click on one of these very cards, as in a local sale, so they
    // must outlive the handler that is running.
    for (const QPointer<QWidget> &card : std::as_const(m_cards))
        drop(card);
    m_cards.clear();
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QLayout *row = item->layout())
            while (QLayoutItem *cell = row->takeAt(0))
                delete cell;
        // Only the placeholder is found here, since a row of cards is a layout and has no widget
        // of its own.
        drop(item->widget());
        delete item;
    }
    QuietFill quiet(m_context, m_grid_body);
    const bool signed_in = m_context.is_authenticated();
    const CommanderState &commander = gm.state->village.commander;
    if (m_mode == QLatin1StringView(Text::MODE_SELL)) {
        for (const QString &item_id : commander.inventory)
            add_card(_create_sell_item_card(item_id));
    } else if (signed_in) {
        // Signed in, the system store and the players' market are two halves of the same fetched
        // list, so switching between them needs no new request.
        const bool system = m_mode != QLatin1StringView(Text::MODE_MARKET);
        const QString own_id = own_account_id();
        for (const CommanderListing &listing : m_listings)
            if (listing.is_system() == system)
                add_card(_create_market_listing_card(listing, own_id));
    } else if (m_mode == QLatin1StringView(Text::MODE_MARKET)) {
        for (const CommanderMarketListing &listing : commander.market_listings)
            add_card(_create_local_market_listing_card(listing));
    } else {
        for (const auto &[item_id, item] : m_context.game_data().COMMANDER_ITEMS())
            add_card(m_tab._create_commander_item_card(item_id, true));
    }
    if (m_cards.isEmpty())
        add_placeholder(Text::empty_text(m_mode, signed_in));
    else
        lay_out_cards();
}

QCoro::Task<void> CommanderStore::_fetch_commander_market() {
    if (!m_context.is_authenticated() || m_loading)
        co_return;
    // The store can be destroyed while the request is out, so no member may be touched after the
    // wait until this pointer has been tested.
    QPointer<CommanderStore> self(this);
    OnlineClient &client = m_context.online_client();
    m_loading = true;
    const ApiResult result = co_await client.fetch_commander_market();
    if (!self)
        co_return;
    // Cleared before the result is judged, or a failed fetch would block every later one.
    m_loading = false;
    // A failure leaves the cached offers; an answer of an earlier session
    // is no longer this player's market.
    if (!result.ok || !client.is_current_session(result))
        co_return;
    m_listings = CommanderListing::listings_of(result.data_object());
    // With the store closed meanwhile this does nothing, but the new offers stay cached for the
    // next opening.
    _refresh_commander_store_content();
}
