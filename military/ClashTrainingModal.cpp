/*
 * Builds and runs the modal in which units are trained: a strip of queue cards above a grid of
 * troop cards. A press acts on GameManager first and, when signed in, is repeated to the server
 * through m_requests; the answers come back through take_answer, which refreshes the strip.
 * _process_clash_training_modal is the frame step that turns holds into repeats, drives the drag
 * and moves the progress sweep. Since the strip's widgets may be rebuilt in the middle of a press,
 * holds are remembered by index or unit id rather than by widget.
 */
#include "military/ClashTrainingModal.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Overlay.h"
#include "kit/PictureCache.h"
#include "kit/RetiredControls.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "military/CardScale.h"
#include "military/RadialSweep.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Under this id the queue view can mix entries of several buildings. Cancelling and moving then
// translate a card's position into the entry's own building and index before asking the server.
const QString CAMP = QStringLiteral("CampGround");
const QString CATAPULT = QStringLiteral("catapult");
const QString SIEGE_RESEARCH = QStringLiteral("M10");
const QColor AMBER = Theme::rgb(1.0, 0.78, 0.35);
const QColor SHORT_RED = Theme::rgb(1.0, 0.35, 0.35);
const QColor RED_BUTTON = Theme::rgb(0.72, 0.14, 0.10);
const QColor CARD_FILL = Theme::rgb(0.20, 0.14, 0.08);
const QColor CARD_BORDER = Theme::rgb(0.62, 0.48, 0.26);
const QColor PRESSED_FILL = Theme::rgb(0.32, 0.24, 0.14);
const QColor PRESSED_BORDER = Theme::rgb(1.0, 0.88, 0.45);
constexpr int HEADER_ROOM = 78;
constexpr int QUEUE_CARD = 96;
constexpr int TROOP_CARD_WIDTH = 168;
constexpr int TROOP_CARD_HEIGHT = 208;
constexpr int STAGE = 160;
// Room above the queue cards for a lifted card floating over its place.
constexpr int LIFT_ROOM = 20;
// Property by which eventFilter recognises a queue card and sends its mouse events to the reorder
// code.
constexpr const char *QUEUE_CARD_MARK = "clash_queue_card";

// Binds the settle without overshoot, leaving a function of the start value alone, as the card's
// release expects.
CardTween::Curve troop_card_release(double from) {
    return CardTween::troop_card_release(from, false);
}

void set_red_button(QPushButton *button) {
    ControlTheme::set_style(button, ThemeRecord::StyleRole::normal,
                            StyleBox::flat(RED_BUTTON, Theme::rgb(0.45, 0.06, 0.04), 1, 6));
    ControlTheme::set_style(button, ThemeRecord::StyleRole::pressed,
                            StyleBox::flat(RED_BUTTON.darker(130), Theme::rgb(0.45, 0.06, 0.04), 1, 6));
    ControlTheme::set_style(button, ThemeRecord::StyleRole::hover,
                            StyleBox::flat(RED_BUTTON.lighter(115), Theme::rgb(0.45, 0.06, 0.04), 1, 6));
    Theme::set_text_colour(button, Theme::rgb(1.0, 1.0, 1.0));
}

void set_card_look(QPushButton *card, bool pressed) {
    const QColor fill = pressed ? PRESSED_FILL : CARD_FILL;
    const QColor border = pressed ? PRESSED_BORDER : CARD_BORDER;
    // All four roles get the same look, so the colours follow the argument and not the button's
    // own hover or pressed state.
    for (auto role : {ThemeRecord::StyleRole::normal, ThemeRecord::StyleRole::hover,
                      ThemeRecord::StyleRole::pressed, ThemeRecord::StyleRole::disabled})
        ControlTheme::set_style(card, role, StyleBox::flat(fill, border, 2, 10));
}

QLabel *text_label(const QString &text, const QColor &colour, int size) {
    auto *label = new QLabel(text);
    // Plain text, so a name or message that contains markup characters is shown as written. The
    // label has no parent yet; the layout or widget it is put into takes it over.
    label->setTextFormat(Qt::PlainText);
    Theme::set_text_colour(label, colour);
    Typography::set_text_size(label, size);
    return label;
}

// The card's parts leave its presses to the card.
void pass_presses(QWidget *part) {
    part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

// primary_button_held asks for the button's current state instead of following events. That lets
// the frame step notice a release which no widget received.
ClashTrainingModal::ClashTrainingModal(MainContext &main, std::function<void(const QString &)> show_unit_info,
                                       QObject *parent)
    : QObject(parent),
      primary_button_held([] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }),
      m_main(main), m_show_unit_info(std::move(show_unit_info)) {
    setObjectName(QStringLiteral("ClashTraining"));
}

TrainingQueue ClashTrainingModal::queue_view() {
    // The queue may be null, which callers see as an empty one. It is returned by value, so a view
    // taken before a local change still shows the entries as they were.
    const std::shared_ptr<TrainingQueue> queue =
        m_main.game_manager().get_building_training_queue(m_building_id);
    return queue ? *queue : TrainingQueue{};
}

QString ClashTrainingModal::title_text() const {
    GameManager &gm = m_main.game_manager();
    // A negative level is shown as 0. The building's name has a general word to fall back on when
    // the row or its name is absent.
    const int level = std::max(0, gm.building_level(m_building_id));
    if (m_building_id == CAMP)
        return QStringLiteral("آموزش همگانی نیروها: اردوگاه (سطح %1)").arg(level);
    const BuildingDefinition *row = m_main.game_data().find_building(m_building_id);
    const QString name = row && !row->name.isEmpty() ? row->name : QStringLiteral("پایگاه");
    return QStringLiteral("ساخت نیرو: ") + name + QStringLiteral(" (سطح %1)").arg(level);
}

void ClashTrainingModal::_open_clash_training_modal(const QString &building_id) {
    m_main._close_building_action_menu();
    if (m_main.upgrade_modal)
        m_main.upgrade_modal->hide();
    // The old window is deleted later rather than at once, so a signal from one of its own widgets
    // can still run to its end.
    if (m_modal) {
        m_modal->hide();
        m_modal->deleteLater();
    }
    m_building_id = building_id;
    // Holds, indexes and the drag belong to the previous window's cards. Left in place, the next
    // frame step would apply them to the queue of the building opened now.
    m_hold_unit_id.clear();
    m_troop_hold.stop();
    m_minus_hold.stop();
    m_minus_hold_idx = -1;
    m_pointer_down = false;
    m_pressed_queue_idx = -1;
    m_reorder_press_timer = 0.0;
    m_reorder_mode = false;
    m_reorder_start_idx = -1;
    m_dragging_idx = -1;
    m_wheel_rest = 0;

    QWidget *screen = m_main.screen_root();
    auto *root = new PassThroughOverlay(screen);
    root->setObjectName(QStringLiteral("ClashTrainingModal"));
    m_modal = root;
    m_main.modals.clash_training_modal = root;
    auto *root_column = new QVBoxLayout(root);
    // The header with the stocks stays in sight and in reach above.
    root_column->setContentsMargins(0, HEADER_ROOM, 0, 0);
    auto *body = new QWidget;
    root_column->addWidget(body);
    auto *backdrop = new ModalBackdrop(body, QColor(0, 0, 0, 166));
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        m_main._block_followup_touch();
        _close_clash_training_modal();
    });

    auto *panel = new QWidget(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    // The panel is a child of the backdrop. Without this a press on its bare surface would travel
    // up to the backdrop and close the modal.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    head->setDirection(QBoxLayout::RightToLeft);
    auto *title = text_label(title_text(), Theme::colour(Theme::Role::text_dark_brown), 24);
    title->setObjectName(QStringLiteral("Title"));
    title->setMinimumHeight(44);
    title->setWordWrap(true);
    // AlignAbsolute keeps right as right; without it Qt swaps left and right under a right-to-left
    // layout direction.
    title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    head->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setFixedSize(38, 38);
    set_red_button(close);
    connect(close, &QPushButton::clicked, this, [this] {
        m_main._block_followup_touch();
        _close_clash_training_modal();
    });
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    auto *queue_head = new QHBoxLayout;
    queue_head->setDirection(QBoxLayout::RightToLeft);
    queue_head->addWidget(
        text_label(QStringLiteral("صف آموزش نیروها"), Theme::colour(Theme::Role::text_dark_brown), 20));
    QLabel *hint =
        text_label(QStringLiteral("(برای جابجایی، لمس طولانی کنید)"), Theme::rgb(0.40, 0.32, 0.22), 16);
    hint->setWordWrap(true);
    queue_head->addWidget(hint, 1);
    column->addLayout(queue_head);

    auto *strip_body = new QWidget;
    strip_body->setObjectName(QStringLiteral("ClashQueueContainer"));
    auto *strip_layout = new QHBoxLayout(strip_body);
    strip_layout->setContentsMargins(4, 4, 4, 4);
    m_queue_row_holder = strip_layout;
    auto *strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("ClashQueueStrip"));
    strip->setWidget(strip_body);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragged and turned by the wheel; a bar would take the lifted card's room.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFrameShape(QFrame::NoFrame);
    // The panel shows through around the cards.
    strip->viewport()->setAutoFillBackground(false);
    strip_body->setAutoFillBackground(false);
    // 96 for a card, 20 of lift room above it and 4 below inside the row, and twice 4 for the
    // container's margins: 128 px.
    strip->setFixedHeight(QUEUE_CARD + LIFT_ROOM + 4 + 8);
    MobileScroll::set_scroll_deadzone(strip, MobileScroll::DEAD_ZONE);
    // The filter sits on the viewport because that is the widget that gets the wheel and resize
    // events eventFilter looks for.
    strip->viewport()->installEventFilter(this);
    m_strip = strip;
    // The head sits at the right end: the strip keeps its distance from
    // that end while cards come and go on the left.
    QScrollBar *sideways = strip->horizontalScrollBar();
    // Distance from the right end, shared by the two handlers below. At value 200 of 300 the gap
    // is 100; a further card of 96 px and 10 px spacing raises the maximum to 406, and the value
    // is set to 306. With a gap of 0 the strip stays at its right end.
    auto right_gap = std::make_shared<int>(0);
    connect(sideways, &QScrollBar::valueChanged, strip,
            [sideways, right_gap](int value) { *right_gap = sideways->maximum() - value; });
    connect(sideways, &QScrollBar::rangeChanged, strip,
            [sideways, right_gap](int, int maximum) { sideways->setValue(maximum - *right_gap); });
    column->addWidget(strip);

    auto *info = new QHBoxLayout;
    info->setDirection(QBoxLayout::RightToLeft);
    m_total_time_label = text_label(QString(), Theme::colour(Theme::Role::text_dark_brown), 18);
    m_total_time_label->setObjectName(QStringLiteral("ClashQueueTotalTime"));
    // A phone's width takes the clock to a second line rather than under the count.
    m_total_time_label->setWordWrap(true);
    m_count_label = text_label(QString(), Theme::colour(Theme::Role::text_dark_brown), 18);
    m_count_label->setObjectName(QStringLiteral("ClashQueueTotalCount"));
    info->addWidget(m_total_time_label, 1);
    info->addWidget(m_count_label);
    column->addLayout(info);

    QLabel *troops_head = text_label(QStringLiteral("انتخاب نیرو برای آموزش (لمس مداوم = افزایش سریع)"),
                                     Theme::colour(Theme::Role::text_dark_brown), 18);
    troops_head->setWordWrap(true);
    column->addWidget(troops_head);
    m_grid_box = new QWidget;
    m_grid_box->setObjectName(QStringLiteral("ClashTroopsGrid"));
    auto *grid = new QGridLayout(m_grid_box);
    grid->setContentsMargins(4, 4, 4, 16);
    grid->setSpacing(10);
    m_troops_scroll = MobileScroll::new_see_through_list(m_grid_box, QStringLiteral("ClashTroopsScroll"),
                                                         MobileScroll::DEAD_ZONE);
    m_troops_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_troops_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_troops_scroll, 1);

    // 12 px at the sides and the bottom, 6 at the top: the backdrop stays
    // reachable around the panel.
    backdrop->place_centred(panel, QSize(100000, 100000), QSize(24, 18));

    m_main.layers().block_gestures_while_shown(root);
    m_main.add_overlay(root, LayerHost::TRAINING_MODAL);
    // Fills the cards before the first layout pass, when the list may not have its real width yet.
    // grid_columns then estimates from the modal's width, and the queued call below builds the
    // grid again.
    _refresh_clash_training_modal_ui();
    // root is the context object, so the call is dropped if the modal has been deleted by then.
    QTimer::singleShot(0, root, [this, root] {
        MobileScroll::configure_all_mobile_scrolls(root);
        // The columns follow the list's width once it is laid out.
        _refresh_clash_troops_grid();
    });
}

void ClashTrainingModal::_close_clash_training_modal() {
    // A card held up as the modal goes is dropped where it is.
    _clash_end_reorder();
    // Recruits made here but not yet sent have to go out now, because no release of a troop card
    // will follow to send them.
    _clash_flush_pending_network_recruits();
    m_hold_unit_id.clear();
    m_troop_hold.stop();
    m_minus_hold.stop();
    m_minus_hold_idx = -1;
    m_pointer_down = false;
    // The answer may still come; the next modal's cards need not wait for it.
    m_moves_waiting = 0;
    // Numbers the openings. A move still waiting at the close keeps the old number, so its late
    // answer leaves the next modal's count of waiting moves alone.
    ++m_opening;
    m_queue_cards.clear();
    m_queue_card_units.clear();
    m_queue_row = nullptr;
    if (m_modal) {
        m_modal->hide();
        // The widget lives on until the event loop deletes it; without a name it can no longer be
        // found as the open modal.
        m_modal->setObjectName(QString());
        m_modal->deleteLater();
    }
    m_modal = nullptr;
    m_main.modals.clash_training_modal = nullptr;
}

void ClashTrainingModal::_refresh_clash_training_modal_ui() {
    _refresh_clash_queue_ui();
    _refresh_clash_troops_grid();
}

// Brings the strip in line with the queue in one of two ways. If the same units stand in the same
// places, just the quantity labels are rewritten and the widgets stay, which leaves a press or a
// hold undisturbed. Otherwise, or when forced, the whole row is built anew.
void ClashTrainingModal::_refresh_clash_queue_ui(bool force_rebuild) {
    if (!m_modal || !m_queue_row_holder)
        return;
    // The player's arrangement stands until the drop.
    if (m_reorder_mode && !force_rebuild)
        return;
    const TrainingQueue queue = queue_view();
    m_count_label->setText(ClashTrainingRules::queue_count_text(queue));
    // Filled here too, so the line is never blank before the first frame.
    m_total_time_label->setText(
        ClashTrainingRules::queue_time_text(queue, m_main.game_manager().game_now_msec()));
    // Going from A x3, B x1 to A x4, B x1 keeps the cards; losing B changes the size and rebuilds.
    // An empty queue is never the same, so that the message about it gets built.
    bool same = !force_rebuild && !queue.empty() && m_queue_cards.size() == queue.size();
    for (std::size_t i = 0; same && i < queue.size(); ++i)
        same = m_queue_cards[i] && m_queue_card_units[i] == queue[i].unit_id;
    if (same) {
        // A quantity of zero or less is shown as x1, as build_queue_card does.
        for (std::size_t i = 0; i < queue.size(); ++i)
            if (auto *label = m_queue_cards[i]->findChild<QLabel *>(QStringLiteral("ClashQtyLabel")))
                label->setText(QStringLiteral("x%1").arg(queue[i].quantity > 0 ? queue[i].quantity : 1));
        return;
    }
    // A minus held through the rebuild looks held on the card now under the finger.
    QPointer<QWidget> held_minus;
    if (m_minus_hold_idx >= 0 && m_minus_hold_idx < qsizetype(m_queue_cards.size()) &&
        m_queue_cards[std::size_t(m_minus_hold_idx)])
        held_minus = m_queue_cards[std::size_t(m_minus_hold_idx)]->findChild<QPushButton *>(
            QStringLiteral("ClashMinusButton"));
    // Freed later: a press on a minus button may be what rebuilds the row.
    if (m_queue_row) {
        m_queue_row->hide();
        // Detached at once although the deletion waits, so the old and the new row never share the
        // strip.
        m_queue_row->setParent(nullptr);
        m_queue_row->deleteLater();
    }
    m_queue_cards.clear();
    m_queue_card_units.clear();
    // The sweep is a child of the old head card. build_queue_card sets it again for a new head;
    // with an empty queue it stays null, which queue_progress_step checks.
    m_sweep = nullptr;
    m_queue_row = new QWidget;
    m_queue_row->setObjectName(QStringLiteral("ClashQueueRow"));
    auto *row = new QHBoxLayout(m_queue_row);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(4, LIFT_ROOM, 4, 4);
    row->setSpacing(10);
    if (queue.empty()) {
        auto *empty = text_label(
            QStringLiteral("صف ساخت خالی است. روی کارت‌های زیر بزنید."),
            Theme::rgb(0.40, 0.32, 0.22), 18);
        empty->setObjectName(QStringLiteral("ClashQueueEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        row->addWidget(empty, 1);
    } else {
        for (std::size_t i = 0; i < queue.size(); ++i) {
            QWidget *card = build_queue_card(queue[i], qsizetype(i), i == 0);
            row->addWidget(card);
            m_queue_cards.emplace_back(card);
            m_queue_card_units.push_back(queue[i].unit_id);
        }
        // The stretch takes the spare width on the left, so a few cards stay packed at the right
        // end. It comes last, which keeps a card's layout index equal to its index in
        // m_queue_cards, as swap_cards needs.
        row->addStretch(1);
    }
    m_queue_row_holder->addWidget(m_queue_row);
    // The old row is merely scheduled for deletion, so the old minus button and its look can still
    // be read here and handed to the button now at the same index.
    const CardScale *held_look = CardScale::find(held_minus);
    if (held_look && m_minus_hold_idx >= 0 && m_minus_hold_idx < qsizetype(m_queue_cards.size()))
        held_look->carry_to(m_queue_cards[std::size_t(m_minus_hold_idx)]->findChild<QPushButton *>(
            QStringLiteral("ClashMinusButton")));
}

QWidget *ClashTrainingModal::build_queue_card(const TrainingQueueEntry &entry, qsizetype index, bool head) {
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("ClashQueueCard"));
    card->setProperty("unit_id", entry.unit_id);
    card->setFixedSize(QUEUE_CARD, QUEUE_CARD);
    // Set before the filter is installed: without the mark, eventFilter would not treat this
    // widget as a queue card.
    card->setProperty(QUEUE_CARD_MARK, true);
    card->installEventFilter(this);
    ControlTheme::set_style(card, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(CARD_FILL, CARD_BORDER, 2, 8));
    auto *picture = new TextureRect(card);
    picture->setGeometry(0, 0, QUEUE_CARD, QUEUE_CARD);
    const QString path = GameData::unit_icon_path(entry.unit_id);
    if (m_main.asset_exists(path))
        picture->set_texture(PictureCache::load(path));
    // Progress belongs to the front entry, so its card alone carries a sweep. It begins at the
    // current smoothed value, or each rebuild would make it start again from zero.
    if (head) {
        auto *sweep = new RadialSweep(card);
        sweep->setObjectName(QStringLiteral("ClashRadialSweep"));
        sweep->setGeometry(0, 0, QUEUE_CARD, QUEUE_CARD);
        sweep->set_progress_frac(m_smooth_progress);
        m_sweep = sweep;
    }
    auto *badge = new QWidget(card);
    badge->setObjectName(QStringLiteral("ClashQtyBadge"));
    badge->setGeometry(0, QUEUE_CARD - 24, QUEUE_CARD, 24);
    ControlTheme::set_style(badge, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(0.0, 0.0, 0.0, 0.6), QColor(0, 0, 0, 0), 0, 0));
    auto *badge_row = new QHBoxLayout(badge);
    badge_row->setContentsMargins(0, 0, 0, 0);
    auto *quantity = text_label(QStringLiteral("x%1").arg(entry.quantity > 0 ? entry.quantity : 1),
                                Theme::rgb(1.0, 1.0, 1.0), 16);
    quantity->setObjectName(QStringLiteral("ClashQtyLabel"));
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setLayoutDirection(Qt::LeftToRight);
    badge_row->addWidget(quantity);

    auto *minus = new QPushButton(QStringLiteral("-"), card);
    minus->setObjectName(QStringLiteral("ClashMinusButton"));
    minus->setGeometry(QUEUE_CARD - 24, 0, 24, 24);
    set_red_button(minus);
    minus->raise();
    // The connections are tied to this object, which outlives a single card, so the handlers hold
    // the widgets through pointers that turn null on deletion.
    QPointer<QWidget> self(card);
    QPointer<QPushButton> button(minus);
    connect(minus, &QPushButton::pressed, this, [this, self, button, index] {
        if (button)
            CardScale::of(button)->press(CardTween::queue_minus_press);
        // The index from build time may be out of date after cards have traded places. The present
        // position is used when the card is still listed, and the old index just as a fallback.
        const qsizetype listed = queue_card_position(self);
        _clash_on_minus_down(listed >= 0 ? listed : index);
    });
    connect(minus, &QPushButton::released, this, [this, button] {
        // A button hidden under the finger by a rebuild says it was
        // released; the hold goes on until the finger lifts.
        if (!button || !button->isVisible())
            return;
        CardScale::of(button)->release(CardTween::queue_minus_release);
        _clash_on_minus_up();
    });
    return card;
}

// A viewport of 50 px or less counts as not laid out yet, and the modal's width less 36 stands in:
// 400 gives 364. m_modal must not be null then, so callers check it first.
int ClashTrainingModal::grid_columns() const {
    const int list_width = m_troops_scroll ? m_troops_scroll->viewport()->width() : 0;
    const int width = list_width > 50 ? list_width : m_modal->width() - 36;
    return ClashTrainingRules::troop_grid_columns(width);
}

// A list resized to another column count gets its grid again.
bool ClashTrainingModal::eventFilter(QObject *watched, QEvent *event) {
    // What the reorder code does not take still goes to the base class, so an unarmed move or a
    // plain release runs its usual course.
    if (auto *card = qobject_cast<QWidget *>(watched); card && card->property(QUEUE_CARD_MARK).toBool())
        return _clash_on_queue_card_input(event, card) || QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel && m_strip && watched == m_strip->viewport()) {
        scroll_by_wheel(static_cast<QWheelEvent *>(event), m_strip->horizontalScrollBar(), true);
        return true;
    }
    if (event->type() == QEvent::Wheel && m_troops_scroll && watched == m_troops_scroll->viewport()) {
        scroll_by_wheel(static_cast<QWheelEvent *>(event), m_troops_scroll->verticalScrollBar(), false);
        return true;
    }
    // The rebuild is queued because replacing the cards inside the resize would alter the very
    // layout being resized. Resizes that keep the column count cost nothing more than this
    // comparison.
    if (event->type() == QEvent::Resize && m_troops_scroll && watched == m_troops_scroll->viewport() &&
        m_modal && grid_columns() != m_grid_columns)
        QTimer::singleShot(0, this, [this] {
            // Checked again, since several resizes may have queued a call before the first one
            // ran, and the modal may have been closed in between.
            if (m_modal && grid_columns() != m_grid_columns)
                _refresh_clash_troops_grid();
        });
    return QObject::eventFilter(watched, event);
}

void ClashTrainingModal::_refresh_clash_troops_grid() {
    if (!m_modal || !m_grid_box)
        return;
    auto *grid = qobject_cast<QGridLayout *>(m_grid_box->layout());
    empty_layout(grid);
    // Must be at least 1, as the loop divides by it. It is kept in m_grid_columns for eventFilter
    // to compare with on a resize.
    const int columns = grid_columns();
    m_grid_columns = columns;
    GameManager &gm = m_main.game_manager();
    // The rules receive building levels and names as functions, which read the game state while
    // the loop runs. A building without a definition gives an empty name.
    const ClashTrainingRules::LockInputs in{
        m_building_id, [&gm](const QString &id) { return gm.building_level(id); },
        [this](const QString &id) {
            const BuildingDefinition *row = m_main.game_data().find_building(id);
            return row ? row->name : QString();
        },
        gm.has_research(SIEGE_RESEARCH)};
    // Counts listed troops only, so skipped ones leave no gaps. With 3 columns, index 3 goes to
    // row 1, column 2, and index 4 to row 1, column 1.
    int index = 0;
    for (const auto &[unit_id, unit] : m_main.game_data().UNITS()) {
        if (!ClashTrainingRules::troop_listed(unit, m_building_id))
            continue;
        const ClashTrainingRules::TroopLock lock = ClashTrainingRules::troop_lock(unit_id, unit, in);
        // Right to left: the first card in the rightmost column.
        grid->addWidget(build_troop_card(unit_id, lock.locked, lock.text), index / columns,
                        columns - 1 - index % columns);
        ++index;
    }
    grid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

QWidget *ClashTrainingModal::build_troop_card(const QString &unit_id, bool locked, const QString &lock_text) {
    const GameData &data = m_main.game_data();
    // May be null for an unknown id; the card then shows the id as its name and a cost of zero.
    const UnitDefinition *unit = data.find_unit(unit_id);
    auto *card = new QPushButton;
    card->setObjectName(QStringLiteral("ClashTroopCard"));
    card->setProperty("unit_id", unit_id);
    card->setProperty("locked", locked);
    card->setFixedSize(TROOP_CARD_WIDTH, TROOP_CARD_HEIGHT);
    set_card_look(card, false);

    auto *stage = new QWidget(card);
    stage->setGeometry((TROOP_CARD_WIDTH - STAGE) / 2, 4, STAGE, STAGE);
    // The attribute covers the stage's children as well, so picture, name and lock cover all leave
    // the press to the card. The info button is a child of the card itself and keeps its own
    // clicks.
    pass_presses(stage);
    auto *picture = new TextureRect(stage);
    picture->setGeometry(0, 0, STAGE, STAGE);
    const QString path = GameData::unit_icon_path(unit_id);
    if (m_main.asset_exists(path))
        picture->set_texture(PictureCache::load(path));
    auto *name = text_label(QString(), Theme::rgb(1.0, 0.95, 0.85), 15);
    name->setObjectName(QStringLiteral("UnitName"));
    const QString full_name = unit ? unit->name : unit_id;
    // 108 px of text and 4 px of padding on each side make up the 116 px limit set below. The
    // tooltip holds the name in full.
    name->setText(name->fontMetrics().elidedText(full_name, Qt::ElideRight, 108));
    name->setToolTip(full_name);
    ControlTheme::set_style(
        name, ThemeRecord::StyleRole::normal,
        StyleBox::flat(Theme::rgb(0.0, 0.0, 0.0, 0.6), QColor(0, 0, 0, 0), 0, 6, QMargins(4, 1, 4, 1)));
    name->setAutoFillBackground(false);
    name->adjustSize();
    name->setMaximumWidth(116);
    name->move(STAGE - std::min(116, name->width()) - 4, 4);
    if (locked) {
        auto *cover = new QLabel(lock_text, stage);
        cover->setObjectName(QStringLiteral("LockCover"));
        cover->setGeometry(0, 0, STAGE, STAGE);
        cover->setAlignment(Qt::AlignCenter);
        cover->setWordWrap(true);
        ControlTheme::set_style(cover, ThemeRecord::StyleRole::normal,
                                StyleBox::flat(Theme::rgb(0.0, 0.0, 0.0, 0.82), QColor(0, 0, 0, 0), 0, 0));
        Theme::set_text_colour(cover, AMBER);
        Typography::set_text_size(cover, 18);
    }
    // Joins the stage after the lock cover and is raised above it, so a locked troop's name can
    // still be read.
    name->setParent(stage);
    name->raise();

    auto *info = new QPushButton(QStringLiteral("i"), card);
    info->setObjectName(QStringLiteral("InfoButton"));
    info->setGeometry((TROOP_CARD_WIDTH - STAGE) / 2 + 4, 8, 28, 28);
    const QColor blue = Theme::rgb(0.16, 0.40, 0.78);
    ControlTheme::set_style(info, ThemeRecord::StyleRole::normal,
                            StyleBox::flat(blue, blue.darker(140), 1, 14));
    ControlTheme::set_style(info, ThemeRecord::StyleRole::pressed,
                            StyleBox::flat(blue.darker(130), blue.darker(140), 1, 14));
    Theme::set_text_colour(info, Theme::rgb(1.0, 1.0, 1.0));
    info->raise();
    // Ends any troop hold and sends the pending recruits before the unit's details are shown, so
    // no repeat goes on behind them.
    connect(info, &QPushButton::clicked, this, [this, unit_id] {
        _clash_on_troop_up();
        if (m_show_unit_info)
            m_show_unit_info(unit_id);
    });

    auto *costs = new QWidget(card);
    costs->setGeometry(4, STAGE + 8, TROOP_CARD_WIDTH - 8, TROOP_CARD_HEIGHT - STAGE - 12);
    pass_presses(costs);
    auto *cost_row = new QHBoxLayout(costs);
    cost_row->setDirection(QBoxLayout::RightToLeft);
    cost_row->setContentsMargins(0, 0, 0, 0);
    cost_row->setSpacing(2);
    const ResourceAmounts &stock = m_main.game_manager().state->village.resources;
    const ResourceAmounts cost = unit ? unit->cost : ResourceAmounts{};
    // In each pair the cost comes first and the village's stock second; the loop below relies on
    // that order.
    const std::pair<QString, std::pair<double, double>> columns[] = {
        {QStringLiteral("wood"), {cost.wood, stock.wood}},
        {QStringLiteral("clay"), {cost.clay, stock.clay}},
        {QStringLiteral("iron"), {cost.iron, stock.iron}},
        {QStringLiteral("food"), {cost.food, stock.food}},
    };
    for (const auto &[resource, amounts] : columns) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(0);
        auto *icon = new TextureRect;
        icon->setFixedSize(16, 16);
        const QString icon_path = MainContext::resource_icon_path(resource);
        if (m_main.asset_exists(icon_path))
            icon->set_texture(PictureCache::load(icon_path));
        cell->addWidget(icon, 0, Qt::AlignHCenter);
        // A stock equal to the cost counts as enough, in line with _clash_recruit_one_unit, which
        // refuses only below it. Short resources are shown in red.
        auto *amount =
            text_label(GameManager::format_resource_amount(amounts.first),
                       amounts.second >= amounts.first ? Theme::rgb(1.0, 1.0, 1.0) : SHORT_RED, 13);
        amount->setObjectName(QStringLiteral("Cost_") + resource);
        amount->setAlignment(Qt::AlignCenter);
        cell->addWidget(amount);
        cost_row->addLayout(cell, 1);
    }

    QPointer<QPushButton> self(card);
    // Connected to pressed and not to clicked: the first unit is recruited as the finger lands,
    // and the repeats run while it stays down.
    connect(card, &QPushButton::pressed, this, [this, self, unit_id, locked] {
        if (self) {
            set_card_look(self, true);
            CardScale::of(self)->press(CardTween::troop_card_press);
        }
        _clash_on_troop_down(unit_id, locked);
    });
    connect(card, &QPushButton::released, this, [this, self] {
        if (self) {
            set_card_look(self, false);
            CardScale::of(self)->release(troop_card_release);
        }
        _clash_on_troop_up();
    });
    return card;
}

// Names the first condition not met, in this order: building not built, its level too low,
// research lacking for the catapult. A unit that needs level 3 with its building at 2 gets the
// level text with 3; a required level of 0 counts as 1.
QString ClashTrainingModal::locked_message(const QString &unit_id) const {
    const GameData &data = m_main.game_data();
    const UnitDefinition *unit = data.find_unit(unit_id);
    if (!unit)
        return QStringLiteral("این نیرو هنوز باز نشده است.");
    GameManager &gm = m_main.game_manager();
    const int level = gm.building_level(unit->building);
    const BuildingDefinition *row = data.find_building(unit->building);
    const QString name = row && !row->name.isEmpty() ? row->name : QStringLiteral("ساختمان مربوطه");
    if (level <= 0)
        return QStringLiteral("این نیرو نیاز به ساخت %1 دارد.").arg(name);
    const int required = std::max(1, unit->req_level);
    if (level < required)
        return QStringLiteral("این نیرو نیاز به %1 سطح %2 دارد.").arg(name).arg(required);
    if (unit_id == CATAPULT && !gm.has_research(SIEGE_RESEARCH))
        return QStringLiteral("ساخت منجنیق نیاز به پژوهش مهندسی محاصره (M10) دارد.");
    return QStringLiteral("این نیرو هنوز باز نشده است.");
}

void ClashTrainingModal::_clash_on_troop_down(const QString &unit_id, bool is_locked) {
    // A locked troop gets its message and returns before the hold is armed, so keeping the finger
    // down does not repeat it.
    if (is_locked) {
        m_main._show_simple_message(locked_message(unit_id));
        return;
    }
    // The hold is armed before the first recruit, and the frame step repeats it for
    // m_hold_unit_id. Only this first try may show a message. If it fails, the hold runs on until
    // its first due repeat fails too and ends it quietly.
    m_pointer_down = true;
    m_hold_unit_id = unit_id;
    m_troop_hold.start();
    _clash_recruit_one_unit(unit_id, true);
}

void ClashTrainingModal::_clash_on_troop_up() {
    m_pointer_down = false;
    m_hold_unit_id.clear();
    m_troop_hold.stop();
    // The release is what sends: units gathered during a hold leave as one count per unit type
    // instead of one request each.
    _clash_flush_pending_network_recruits();
}

bool ClashTrainingModal::_clash_recruit_one_unit(const QString &unit_id, bool show_popup_on_fail) {
    const UnitDefinition *unit = m_main.game_data().find_unit(unit_id);
    if (!unit)
        return false;
    GameManager &gm = m_main.game_manager();
    const ResourceAmounts &stock = gm.state->village.resources;
    // Tested ahead of the local start so that a shortage can be named. Repeats from a hold pass no
    // flag and get a plain false, which stops them.
    if (stock.wood < unit->cost.wood || stock.clay < unit->cost.clay || stock.iron < unit->cost.iron ||
        stock.food < unit->cost.food) {
        if (show_popup_on_fail)
            m_main._show_simple_message(QStringLiteral("منابع کافی برای ساخت %1 وجود ندارد!")
                                            .arg(unit->name.isEmpty() ? QStringLiteral("نیرو") : unit->name));
        return false;
    }
    // Nothing is counted for the server unless the local start went through; otherwise units would
    // be asked for that were never queued here.
    if (!gm.start_unit_training(m_building_id, unit_id, 1))
        return false;
    m_main._update_top_bar();
    _refresh_clash_queue_ui();
    // One entry per unit type, in the order of first presses: A, A, B, A becomes A 3, B 1.
    auto found =
        std::find_if(m_pending.begin(), m_pending.end(), [&](const auto &p) { return p.first == unit_id; });
    if (found == m_pending.end())
        m_pending.emplace_back(unit_id, 1);
    else
        ++found->second;
    return true;
}

// Common end of the recruit, cancel and move requests. A success applies the server's village if
// the answer carries one. A failure shows the error and, unless a live refresh is already running,
// makes the next one due. In both cases the top bar and the strip are refreshed.
void ClashTrainingModal::take_answer(const ApiResult &result) {
    OnlineClient &client = m_main.online_client();
    if (result.ok) {
        if (client.store_village_if_present(result))
            m_main.game_manager().apply_online_village(client.account(), client.village());
    } else {
        m_main._show_simple_message(result.error.isEmpty() ? QStringLiteral("Training failed")
                                                           : result.error);
        // The units paid for here are not the server's: its live data puts
        // the village back as it is.
        if (!m_main.refresh.online_live_refresh_in_progress)
            m_main.refresh.online_live_refresh_elapsed = 999.0;
    }
    m_main._update_top_bar();
    // A card in the finger keeps its place: the drop rebuilds the strip.
    _refresh_clash_queue_ui(!m_reorder_mode);
}

void ClashTrainingModal::_clash_flush_pending_network_recruits() {
    if (m_pending.empty())
        return;
    // Signed out there is no server to tell, so the counts are dropped rather than kept for a
    // later sign-in.
    if (!m_main.is_authenticated()) {
        m_pending.clear();
        return;
    }
    // The counts stay open to new presses until the line reaches them, so
    // a unit pressed again while a request waits goes out in one request.
    if (m_flush_queued)
        return;
    // At most one recruit request stands in line at a time. With A 3 and B 1 pending, A goes first
    // and its answer starts the request for B.
    m_flush_queued = true;
    QPointer<ClashTrainingModal> self(this);
    const GameData &data = m_main.game_data();
    auto next = std::make_shared<std::pair<QString, qint64>>();
    m_requests.push(
        [this, self, &data, next]() -> QCoro::Task<ApiResult> {
            if (!self || m_pending.empty()) {
                // If the list was emptied before its turn, the request ends as a success without
                // calling the server, and take_answer has no error to show.
                ApiResult nothing;
                nothing.ok = true;
                co_return nothing;
            }
            *next = m_pending.front();
            // Taken out when the request starts and not when it was queued, so presses made up to
            // this moment are part of the count. Later ones open a new entry.
            m_pending.erase(m_pending.begin());
            const UnitDefinition *unit = data.find_unit(next->first);
            // The unit's own building is sent, because the camp's modal recruits units that belong
            // to other buildings. The modal's building serves only for an unknown unit.
            const QString building = unit ? unit->building : m_building_id;
            co_return co_await m_main.online_client().start_training(building, next->first, next->second);
        },
        [this, self](const ApiResult &result) {
            if (!self)
                return;
            // Cleared before the flush below, which would otherwise return at once and leave later
            // presses unsent.
            m_flush_queued = false;
            take_answer(result);
            // Whatever was pressed while this request waited goes next.
            _clash_flush_pending_network_recruits();
        });
}

// Takes units off the entry at the given place of the shown queue. The local step uses that place
// as it is, while the server gets the building and index worked out beforehand.
void ClashTrainingModal::_clash_cancel_queue_item(qsizetype idx, qint64 quantity) {
    // The server's address of the entry, before the local step changes it.
    QString building = m_building_id;
    qsizetype index = idx;
    if (m_building_id == CAMP) {
        const TrainingQueue view = queue_view();
        if (idx >= 0 && idx < qsizetype(view.size())) {
            // In the camp the third card may be the first entry of another building, so building
            // and index come from the entry itself. An entry without a building counts as the
            // camp's own, and a negative index is raised to 0.
            const TrainingQueueEntry &entry = view[std::size_t(idx)];
            building = entry.building_id.isEmpty() ? CAMP : entry.building_id;
            index = std::max<qsizetype>(entry.orig_idx, 0);
        }
    }
    if (m_main.game_manager().cancel_training_entry(m_building_id, idx, quantity)) {
        m_main._update_top_bar();
        _refresh_clash_queue_ui();
    }
    if (!m_main.is_authenticated())
        return;
    QPointer<ClashTrainingModal> self(this);
    m_requests.push(
        [this, building, quantity, index]() -> QCoro::Task<ApiResult> {
            co_return co_await m_main.online_client().cancel_training(building, quantity, index);
        },
        [this, self](const ApiResult &result) {
            if (self)
                take_answer(result);
        });
}

// Moves an entry locally and then on the server. The drag has already swapped the cards on screen,
// so every way out, refusals included, rebuilds the strip by force from the queue.
bool ClashTrainingModal::_clash_move_queue_item(qsizetype from, qsizetype to) {
    if (from == to || from < 0 || to < 0) {
        _refresh_clash_queue_ui(true);
        return false;
    }
    QString building = m_building_id;
    qsizetype server_from = from;
    qsizetype server_to = to;
    // In the combined view two entries can trade places only within one building. If the camp
    // shows A, B, A, moving place 2 to place 0 is sent as a move from 1 to 0 in A's own queue.
    if (m_building_id == CAMP) {
        const TrainingQueue view = queue_view();
        if (from >= qsizetype(view.size()) || to >= qsizetype(view.size()) ||
            view[std::size_t(from)].building_id != view[std::size_t(to)].building_id) {
            _refresh_clash_queue_ui(true);
            return false;
        }
        building = view[std::size_t(from)].building_id;
        server_from = view[std::size_t(from)].orig_idx;
        server_to = view[std::size_t(to)].orig_idx;
    }
    // The local call takes the places as shown, not the server's indexes worked out above.
    const bool moved = m_main.game_manager().reorder_training_queue(m_building_id, from, to);
    _refresh_clash_queue_ui(true);
    if (!moved || !m_main.is_authenticated())
        return moved;
    QPointer<ClashTrainingModal> self(this);
    // Queue cards take no presses until the server has the order; a modal
    // closed meanwhile forgot the count, and a new one keeps its own.
    ++m_moves_waiting;
    const int opening = m_opening;
    m_requests.push(
        [this, building, server_from, server_to]() -> QCoro::Task<ApiResult> {
            co_return co_await m_main.online_client().reorder_training(building, server_from, server_to);
        },
        [this, self, opening](const ApiResult &result) {
            if (!self)
                return;
            // An answer from an earlier opening must not lower this count, or the new modal's
            // cards would take presses while its own move is still waiting.
            if (opening == m_opening)
                m_moves_waiting = std::max(0, m_moves_waiting - 1);
            take_answer(result);
        });
    return true;
}

void ClashTrainingModal::_clash_on_minus_down(qsizetype idx) {
    // A minus never lifts its card, nor lets another stay lifted.
    if (m_reorder_mode) {
        // Leaves without a drop, so the lifted card's move is given up and the rebuild puts the
        // cards back in the queue's order.
        leave_reorder();
        _refresh_clash_queue_ui(true);
    }
    m_pressed_queue_idx = -1;
    m_reorder_press_timer = 0.0;
    m_pointer_down = true;
    // Index and hold are set before the first cancel, because that cancel may rebuild the strip,
    // and the rebuild reads m_minus_hold_idx to carry the pressed look to the new button.
    m_minus_hold_idx = idx;
    m_minus_hold.start();
    _clash_cancel_queue_item(idx);
}

void ClashTrainingModal::_clash_on_minus_up() {
    // The button under the finger may be one built after the press.
    if (m_minus_hold_idx >= 0 && m_minus_hold_idx < qsizetype(m_queue_cards.size()) &&
        m_queue_cards[std::size_t(m_minus_hold_idx)])
        if (auto *minus = m_queue_cards[std::size_t(m_minus_hold_idx)]->findChild<QPushButton *>(
                QStringLiteral("ClashMinusButton")))
            if (CardScale *look = CardScale::find(minus))
                look->release(CardTween::queue_minus_release);
    // Both the button's signal and the frame step may end the same hold. After the first call the
    // index is -1, so a second one finds no button to release.
    m_pointer_down = false;
    m_minus_hold.stop();
    m_minus_hold_idx = -1;
}

// One frame of the modal, in a set order: end presses whose button is up, then lift and drag, then
// the due repeats of the two holds, then progress. Presses are ended first so that a finger
// already gone triggers no further recruit or cancel.
void ClashTrainingModal::_process_clash_training_modal(double delta) {
    if (!m_modal || m_modal->isHidden())
        return;
    // A release that never came: the press ends as if it had. A press on a
    // control rebuilt under the finger never hears its release, so the
    // pointer's own state decides, whatever the press flag says.
    if (!(primary_button_held && primary_button_held())) {
        m_pointer_down = false;
        if (m_troop_hold.active()) {
            m_hold_unit_id.clear();
            m_troop_hold.stop();
        }
        if (m_minus_hold.active())
            _clash_on_minus_up();
        // Covers both a lifted card and a press that is merely armed; the first is dropped where
        // it is, the second just disarmed.
        if (m_reorder_mode || m_pressed_queue_idx >= 0)
            _clash_end_reorder();
    }
    if (m_minus_hold.active()) {
        m_pressed_queue_idx = -1;
        m_reorder_press_timer = 0.0;
    }
    // The lift comes before the drag step, so a card lifted in this frame gets its floating pose
    // in the same frame.
    long_press_step(delta);
    drag_step();
    // A long frame can owe several repeats. The hold is tested again before each one, since a
    // failed recruit stops it and the rest must not run.
    for (int due = m_troop_hold.advance(delta); due > 0 && m_troop_hold.active(); --due) {
        if (!_clash_recruit_one_unit(m_hold_unit_id)) {
            m_hold_unit_id.clear();
            m_troop_hold.stop();
            _clash_flush_pending_network_recruits();
        }
    }
    for (int due = m_minus_hold.advance(delta); due > 0 && m_minus_hold.active(); --due) {
        // The queue is read afresh before and after the cancel, as taking an entry's last unit
        // shortens it. With one card at index 0, emptying the queue makes 0 >= 0 and the hold
        // ends. If another card moves into the index, the hold goes on with that one.
        if (m_minus_hold_idx < 0 || m_minus_hold_idx >= qsizetype(queue_view().size())) {
            _clash_on_minus_up();
            break;
        }
        _clash_cancel_queue_item(m_minus_hold_idx);
        if (m_minus_hold_idx >= qsizetype(queue_view().size()))
            _clash_on_minus_up();
    }
    queue_progress_step(delta);
}

void ClashTrainingModal::queue_progress_step(double delta) {
    GameManager &gm = m_main.game_manager();
    const qint64 now = gm.game_now_msec();
    const TrainingQueue queue = queue_view();
    m_total_time_label->setText(ClashTrainingRules::queue_time_text(queue, now));
    if (queue.empty()) {
        // Reset while the queue is empty, so the next unit's sweep begins at zero and not at the
        // last unit's value.
        m_smooth_progress = 0.0;
        if (m_sweep)
            m_sweep->set_progress_frac(0.0);
        return;
    }
    const TrainingQueueEntry &head = queue.front();
    // At least 1, as the progress below divides by it.
    const qint64 length = std::max<qint64>(head.unit_duration, 1);
    // Without a start time the unit counts as starting now, which gives an elapsed time of 0 and
    // an empty sweep.
    const qint64 start = head.current_unit_start > 0 ? head.current_unit_start : now;
    const qint64 elapsed = std::max<qint64>(now - start, 0);
    // Signed in the server trains: a unit past its end asks for the live
    // data at once rather than at the next timed refresh.
    // Once per finished unit: a server slow to clear it must not make every
    // live answer ask for the next.
    if (elapsed >= length && m_main.is_authenticated() && !m_main.refresh.online_live_refresh_in_progress &&
        m_asked_for_start != start + length) {
        // The expected end identifies the unit. A start of 10000 and a length of 5000 ask once
        // under 15000; a next unit that starts at 15000 has 20000 and may ask again.
        m_asked_for_start = start + length;
        m_main.refresh.online_live_refresh_elapsed = 999.0;
    }
    // 3000 of 12000 ms gives 0.25. The clamp holds the sweep at full while a finished unit is
    // still in the queue.
    const double target = std::clamp(double(elapsed) / double(length), 0.0, 1.0);
    // The shown value follows the target through smoothing and is kept between frames, which is
    // also where a rebuilt head card picks it up.
    m_smooth_progress = ClashTrainingRules::smooth_progress(m_smooth_progress, target, delta);
    if (m_sweep)
        m_sweep->set_progress_frac(m_smooth_progress);
}
