/*
 * Shows an overlay of gold packages and credits the one the player picks. Opening it, through a
 * hook on the main context, removes any earlier overlay, builds a new one and records it in a
 * shared modal slot, which closing, the balance update and the outside-press filter then read. A
 * card's button starts a coroutine that gets the gold from the server or adds it to the local
 * game. Afterwards it refreshes the top bar and, if the overlay is still up, the balance label,
 * which it finds by object name.
 */
#include "commerce/GoldStore.h"

#include "commerce/ItemStore.h"
#include "commerce/ItemStoreWidgets.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTouchEvent>
#include <QVBoxLayout>

using namespace ItemStoreWidgets;

namespace {

constexpr int SCROLL_DEAD_ZONE = 10;
constexpr double PANEL_INSET = 0.06;
const QSize LEAST_PANEL(320, 480);
const QColor DIM = Theme::rgb(0.0, 0.0, 0.0, 0.6);

QString gold_amount(qint64 gold) {
    return GameManager::format_resource_amount(double(gold));
}

// Without a loaded state the balance reads 0, so the store can be opened before a game exists.
qint64 village_gold(const GameManager &gm) {
    return gm.state ? gm.state->village.gold : 0;
}

} // namespace

GoldStore::GoldStore(MainContext &main, ItemStore *item_store, QObject *parent)
    : QObject(parent), m_main(main), m_item_store(item_store), m_root(main.screen_root()) {
    setObjectName(QStringLiteral("GoldStore"));
}

// The screen root becomes the store's Qt parent and deletes it, so the caller must not delete the
// returned pointer.
GoldStore *GoldStore::install(MainContext &main, ItemStore *item_store) {
    auto *store = new GoldStore(main, item_store, main.screen_root());
    // The hook can outlive the store. The guard turns null when the store is destroyed, and
    // calling the hook then does nothing.
    QPointer<GoldStore> guard(store);
    main.hooks.open_gold_store = [guard] {
        if (guard)
            guard->_open_gold_store();
    };
    return store;
}

// A hidden overlay counts as closed, because closing hides it at once while its deletion waits for
// the event loop.
bool GoldStore::is_open() const {
    const QPointer<QWidget> &modal = m_main.modals.gold_store_modal;
    return modal && !modal->isHidden();
}

void GoldStore::_close_gold_store() {
    if (QWidget *modal = m_main.modals.gold_store_modal) {
        modal->hide();
        // Closing can be triggered from a click on a button inside this overlay or from its own
        // event filter. Deleting it on the spot would destroy an object whose code is still on the
        // call stack.
        modal->deleteLater();
    }
    m_main.modals.gold_store_modal = nullptr;
}

void GoldStore::_open_gold_store() {
    // Closing first keeps a second opening from stacking overlays. It comes before the root check,
    // so the slot is left empty even when nothing new can be built.
    _close_gold_store();
    if (!m_root)
        return;
    auto *backdrop = new ModalBackdrop(m_root, DIM);
    backdrop->setObjectName(QStringLiteral("GoldStoreModal"));
    m_main.modals.gold_store_modal = backdrop;

    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(panel);
    m_panel = panel;
    // Outside presses are caught at the backdrop, so the filter goes there and not on the panel;
    // m_panel is what the filter measures them against.
    backdrop->installEventFilter(this);
    auto *content = new QVBoxLayout(panel);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);

    auto *header = new QWidget;
    auto *header_row = new QHBoxLayout(header);
    header_row->setDirection(QBoxLayout::RightToLeft);
    header_row->setContentsMargins(0, 0, 0, 0);
    QLabel *title = text_label(QStringLiteral("خرید طلا"), title_colour(), Typography::HEADING_TEXT_SIZE);
    title->setObjectName(QStringLiteral("GoldStoreTitle"));
    m_main._apply_heading_font(title);
    header_row->addWidget(title, 1);
    auto *close_button = new QPushButton(QStringLiteral("بستن"));
    close_button->setObjectName(QStringLiteral("GoldStoreClose"));
    MainContext::_apply_gold_button_theme(close_button);
    connect(close_button, &QPushButton::clicked, this, &GoldStore::_close_gold_store);
    header_row->addWidget(close_button);
    content->addWidget(header);

    auto *balance_row_widget = new QWidget;
    auto *balance_row = new QHBoxLayout(balance_row_widget);
    balance_row->setDirection(QBoxLayout::RightToLeft);
    balance_row->setContentsMargins(0, 0, 0, 0);
    // Wrapped: "موجودی شما: 3.1k طلا" after a grant leaves a phone's row no
    // room for the button's whole title otherwise.
    QLabel *balance =
        centred_note(QStringLiteral("موجودی: %1 طلا").arg(gold_amount(village_gold(m_main.game_manager()))),
                     Theme::colour(Theme::Role::text_near_black));
    balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balance->setObjectName(QStringLiteral("GoldBalanceLabel"));
    balance_row->addWidget(balance, 1);
    auto *to_items = new QPushButton(QStringLiteral("فروشگاه آیتم و انبار غنایم"));
    to_items->setObjectName(QStringLiteral("GoldStoreItemStoreButton"));
    MainContext::_apply_gold_button_theme(to_items);
    // The gold overlay goes away before the item store opens, so the two are not stacked. If the
    // item store no longer exists, the button still closes this one.
    connect(to_items, &QPushButton::clicked, this, [this] {
        _close_gold_store();
        if (m_item_store)
            m_item_store->_open_item_store(QString::fromLatin1(ItemStore::SHOP));
    });
    balance_row->addWidget(to_items);
    content->addWidget(balance_row_widget);

    content->addWidget(centred_note(
        QStringLiteral(
            "بسته‌های زیر برای آزمایش و تقویت پادشاهی در دسترس "
            "هستند."),
        text_colour()));

    RtlFlowLayout *grid = nullptr;
    QWidget *cards = new_card_flow(QStringLiteral("GoldPackageGrid"), true, &grid);
    for (const GoldPackage &package : PACKAGES)
        grid->addWidget(_create_gold_package_card(package));
    auto *body = new QWidget;
    auto *body_column = new QVBoxLayout(body);
    body_column->setContentsMargins(0, 0, 0, 0);
    body_column->addWidget(cards);
    body_column->addStretch(1);
    content->addWidget(
        MobileScroll::new_see_through_list(body, QStringLiteral("GoldStoreScroll"), SCROLL_DEAD_ZONE), 1);

    new InsetFit(backdrop, panel, PANEL_INSET, LEAST_PANEL);
    m_main.add_overlay(backdrop, LayerHost::STORES);
    // Runs after the cards and rows are in place, since it is applied to the branch below the
    // backdrop.
    m_main._apply_typography_to_branch(backdrop);
}

QFrame *GoldStore::_create_gold_package_card(const GoldPackage &package) {
    QFrame *card = MainContext::_create_art_tile_panel(ItemStore::TILE_SIZE);
    card->setObjectName(QStringLiteral("GoldPackageCard"));
    QWidget *face = card_face(card);
    // The unchecked cast relies on card_face giving its widget a QVBoxLayout; with another layout
    // type, using the result would be undefined.
    auto *column = static_cast<QVBoxLayout *>(face->layout());
    column->addWidget(card_pill(QStringLiteral("بسته طلا")), 0, Qt::AlignHCenter);
    column->addStretch(1);
    QLabel *figure = card_figure(QStringLiteral("%1 طلا").arg(gold_amount(package.gold)));
    m_main._apply_heading_font(figure);
    column->addWidget(figure);
    QPushButton *buy = card_button(QString::fromUtf16(package.price));
    column->addWidget(buy);
    // Copied so that the click handler holds the number itself and does not depend on the caller's
    // package reference staying alive.
    const qint64 gold = package.gold;
    connect(buy, &QPushButton::clicked, this, [this, gold] { _purchase_test_gold(gold); });
    m_main._add_art_tile_background(card, GameData::gold_pack_icon_path(package.gold));
    return card;
}

QCoro::Task<> GoldStore::_purchase_test_gold(qint64 amount) {
    // The store may be destroyed while the request is pending. The pointer lives in the
    // coroutine's frame, so it can be tested after the wait before any member is touched.
    QPointer<GoldStore> self(this);
    GameManager &gm = m_main.game_manager();
    if (m_main.is_authenticated()) {
        OnlineClient &client = m_main.online_client();
        const ApiResult result = co_await client.purchase_test_gold(amount);
        if (!self)
            co_return;
        // A failed request credits nothing and leaves the balance as it was. The server's own
        // error text is preferred, with a general one when it is empty.
        if (!result.ok) {
            m_main._show_simple_message(result.error.isEmpty() ? QStringLiteral("خرید طلا انجام نشد.")
                                                               : result.error);
            co_return;
        }
        // The amount is not added locally here: the village sent back by the server replaces the
        // local one, so its gold figure stands. A reply without a village leaves the local one
        // alone.
        if (client.store_village_if_present(result))
            gm.apply_online_village(client.account(), client.village());
    } else {
        gm.add_gold(amount);
    }
    m_main._update_top_bar();
    // The player may have closed the store during the wait, or closed and reopened it. Looking the
    // label up in the current overlay avoids holding a pointer to one already deleted.
    if (is_open()) {
        if (auto *balance =
                m_main.modals.gold_store_modal->findChild<QLabel *>(QStringLiteral("GoldBalanceLabel")))
            balance->setText(QStringLiteral("موجودی شما: %1 طلا").arg(gold_amount(village_gold(gm))));
    }
    m_main._show_simple_message(QStringLiteral("%1 طلا به حساب آزمایشی اضافه شد.").arg(gold_amount(amount)));
}

bool GoldStore::eventFilter(QObject *watched, QEvent *event) {
    // An earlier backdrop still waiting for deletion no longer matches the slot, so its late
    // events pass through untouched.
    if (watched == m_main.modals.gold_store_modal)
        return _on_gold_store_input(event, m_panel);
    return false;
}

// The position is relative to the backdrop, and the panel's geometry is given in its parent's
// coordinates, which is the same backdrop, so the two compare without mapping. A null panel makes
// every accepted press count as outside.
bool GoldStore::_on_gold_store_input(QEvent *event, QWidget *panel) {
    QPoint position;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        position = press->position().toPoint();
        break;
    }
    case QEvent::TouchBegin: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // Reading the first point of an empty list would be invalid, so a touch without points is
        // passed on.
        if (touch->points().isEmpty())
            return false;
        position = touch->points().first().position().toPoint();
        break;
    }
    default:
        return false;
    }
    // A press on the panel's own controls comes up here too, when they let
    // it through: only one outside the panel closes the store.
    if (panel && panel->geometry().contains(position))
        return false;
    _close_gold_store();
    event->accept();
    return true;
}
