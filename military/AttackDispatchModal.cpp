/*
 * Builds the modal that sends an army and keeps its controls in step with the game state. open()
 * stores the target and mission, resets or clamps the selection, drops the earlier widget tree and
 * lets build() make a new one, which _refresh_all_ui() then fills. Choosing another origin goes
 * through open() again on a later turn of the event loop, with the selection kept.
 * update_availability() works out the commander box, the figures and the send button from the
 * selection and the state. The tree is freed with deleteLater(), so pointers are cleared by hand
 * where they must read null at once.
 */
#include "military/AttackDispatchModal.h"

#include "kit/CloseButton.h"
#include "kit/GoldSlider.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStandardItemModel>
#include <QTimer>

#include <cmath>

namespace {

constexpr int TITLE_SIZE = 30;
constexpr int SECTION_SIZE = 20;
// About a space of the section size.
constexpr int SECTION_TEXT_ROOM = 6;
constexpr int FIGURE_SIZE = 19;
constexpr int SEND_SIZE = 24;
constexpr int TRAY_HEIGHT = 112;
// From this width on the options share one row; a phone stacks them.
constexpr int WIDE_OPTIONS_WIDTH = 900;

const QColor TITLE_GOLD = Theme::rgb(0.62, 0.40, 0.06);
const QColor CAPACITY_OVER = Theme::rgb(0.85, 0.16, 0.12);
const QColor CAPACITY_NORMAL = Theme::rgb(0.55, 0.38, 0.10);

// The layout starts without a parent, so the caller must hand it to a widget or another layout,
// which then owns it.
QHBoxLayout *rtl_row(int spacing = 10) {
    auto *row = new QHBoxLayout;
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// Word wrap is settled here by the first text. The figures start empty and get their text later
// through setText(), so they stay on one line, while headings given a text here may wrap.
QLabel *section_label(const QString &text, const QString &name, int size) {
    auto *label = new WrapLabel(text);
    label->setWordWrap(!text.isEmpty());
    // A wrapped right-to-left line that fills the width is drawn shifted
    // left by its trailing space: the room keeps its last letter whole.
    label->setContentsMargins(SECTION_TEXT_ROOM, 0, 0, 0);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    return label;
}

// A null button is passed over, and an equal text is not set again, which spares a new layout when
// update_availability() finds nothing changed.
void set_text_if_changed(QAbstractButton *button, const QString &text) {
    if (button && button->text() != text)
        button->setText(text);
}

void set_text_if_changed(QLabel *label, const QString &text) {
    if (label && label->text() != text)
        label->setText(text);
}

} // namespace

// The default reads the application-wide mouse state, so a release is noticed even when the
// pressed card was rebuilt and never got its release event.
AttackDispatchModal::AttackDispatchModal(MainContext &main, QObject *parent)
    : QObject(parent), main(main),
      primary_button_held([] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }) {
    setObjectName(QStringLiteral("AttackDispatchModal"));
}

// The open modal's root hangs under the screen and goes with it.
AttackDispatchModal::~AttackDispatchModal() = default;

// The camp check comes before anything is changed, so a refused call leaves the stored target, the
// selection and a modal already open as they were.
void AttackDispatchModal::open(const DispatchTarget &target, const QString &mission, bool preserve_origin) {
    GameManager &gm = main.game_manager();
    if (!gm.can_dispatch_army()) {
        main._show_simple_message(
            QStringLiteral("برای اعزام نیرو، حمله، غارت یا جاسوسی ابتدا باید اردوگاه سطح ۱ ساخته شود."));
        return;
    }
    target_village = target;
    mission_type = mission;
    // Decides the title's prefix and which option controls exist, so it has to be set before
    // build().
    m_mission = DispatchMission::of(mission);
    if (!preserve_origin) {
        origin_camp.reset();
        selected_troops.clear();
    } else {
        // The new origin may hold fewer: what it cannot send leaves at once.
        selected_troops.clamp_to(_origin_troops());
    }
    // Goes back to the first formation even when the origin is preserved. build_options() connects
    // its handler only after showing index 0, so no signal would bring this value in line with the
    // new drop-down.
    selected_formation = QString::fromUtf8(FORMATIONS[0].key);
    end_holds();
    // The old tree is hidden at once and deleted later, since the call may come from one of its
    // own controls. Clearing the pointer by hand keeps the old root from being taken for the new
    // one until then.
    if (modal_bg) {
        modal_bg->hide();
        modal_bg->deleteLater();
        modal_bg = nullptr;
    }
    // These are bare addresses that eventFilter() compares. Left in place, one could match a new
    // object that happens to be allocated at the same address.
    m_grid_viewport = nullptr;
    m_title_watch = nullptr;
    // From here a send still waiting from an earlier opening no longer matches, so send_pending()
    // is false and the new send button is not held off by it.
    ++m_open_token;
    build();
    _refresh_all_ui();
}

// The base part is copied in first; if its id or name is empty and a position is known, it is
// replaced by one made from the cell. Rounding is by floor, not by cutting the fraction: a
// position of (3.7, -0.2) gives cell (3, -1), where a plain int cast would give (3, 0).
void AttackDispatchModal::open_camp(const CampTileTarget &tile) {
    DispatchTarget target;
    static_cast<ArmyTarget &>(target) = tile;
    if ((target.id.isEmpty() || target.name.isEmpty()) && target.pos) {
        const QPoint cell(int(std::floor(target.pos->x())), int(std::floor(target.pos->y())));
        static_cast<ArmyTarget &>(target) = ArmyTarget::camp_tile(cell);
    }
    // Set after both assignments of the base part, so the tile's own flag is what open() receives.
    target.is_camp_target = tile.is_camp_target;
    open(target, QStringLiteral("camp"));
}

void AttackDispatchModal::open_camp_support(const WorldCamp &camp) {
    DispatchTarget target;
    static_cast<ArmyTarget &>(target) = ArmyTarget::camp_support(camp);
    if (!target.pos)
        target.pos = QPointF(0.0, 0.0);
    target.is_camp_target = true;
    open(target, QStringLiteral("camp_support"));
}

// May be called when nothing is open: the holds and pointers are cleared before the check on
// modal_bg. The tray and grid pointers are cleared by hand because the widgets live on until the
// event loop deletes them; the other controls' QPointers turn null at that moment.
void AttackDispatchModal::close() {
    end_holds();
    m_grid_viewport = nullptr;
    m_title_watch = nullptr;
    selected_tray_container = nullptr;
    available_grid = nullptr;
    available_scroll_ref = nullptr;
    if (!modal_bg)
        return;
    modal_bg->hide();
    modal_bg->deleteLater();
    modal_bg = nullptr;
}

void AttackDispatchModal::end_holds() {
    add_hold.stop();
    minus_hold.stop();
}

void AttackDispatchModal::build() {
    QWidget *screen = main.screen_root();
    m_screen = screen;
    auto *root = new QWidget(screen);
    root->setObjectName(QStringLiteral("AttackDispatchModalRoot"));
    modal_bg = root;
    // close() leaves this filter on the screen. A resize while nothing is open is harmless because
    // fit_root() returns when modal_bg is null.
    screen->removeEventFilter(this);
    screen->installEventFilter(this);
    fit_root();

    // Integer arithmetic: 255 * 70 / 100 gives an alpha of 178.
    auto *backdrop = new ModalBackdrop(root, QColor(0, 0, 0, 255 * BACKDROP_ALPHA_PERCENT / 100));
    backdrop->setObjectName(QStringLiteral("Backdrop"));
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        main._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        close();
    });
    auto *inset = new QVBoxLayout(backdrop);
    inset->setContentsMargins(12, 6, 12, 12);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel"));
    // A press on the panel is the panel's, never the backdrop's "close".
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    inset->addWidget(panel);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);
    column->addWidget(build_header());
    // build_options() returns null when the mission has no option to show; adding nothing then
    // also avoids an empty line and its spacing.
    if (QWidget *options = build_options())
        column->addWidget(options);

    auto *tray_heading = rtl_row();
    tray_heading->addWidget(
        section_label(QStringLiteral("نیروهای انتخاب‌شده برای اعزام"),
                      QStringLiteral("TrayHeading"), SECTION_SIZE),
        1);
    // Starts empty and is filled by update_availability(). The fixed width policy holds it to the
    // width of its text, and the heading beside it, with stretch 1, takes the rest.
    capacity_label = section_label(QString(), QStringLiteral("CapacityLabel"), FIGURE_SIZE);
    capacity_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    tray_heading->addWidget(capacity_label, 0, Qt::AlignVCenter);
    column->addLayout(tray_heading);

    auto *tray = new QWidget;
    tray->setObjectName(QStringLiteral("SelectedTray"));
    auto *tray_row = new QHBoxLayout(tray);
    tray_row->setDirection(QBoxLayout::RightToLeft);
    tray_row->setContentsMargins(4, 4, 4, 4);
    tray_row->setSpacing(8);
    auto *tray_scroll = new QScrollArea;
    tray_scroll->setObjectName(QStringLiteral("SelectedTrayScroll"));
    // The tray widget grows to fill the scroll area. With the height fixed and the vertical bar
    // off, a selection too wide for the panel scrolls sideways.
    tray_scroll->setWidgetResizable(true);
    tray_scroll->setFrameShape(QFrame::NoFrame);
    tray_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tray_scroll->viewport()->setAutoFillBackground(false);
    tray_scroll->setFixedHeight(TRAY_HEIGHT);
    tray_scroll->setWidget(tray);
    tray->setAutoFillBackground(false);
    column->addWidget(tray_scroll);
    selected_tray_container = tray;

    auto *grid_heading = rtl_row();
    grid_heading->addWidget(
        section_label(QStringLiteral("انتخاب نیروها برای اعزام (لمس مداوم = افزایش سریع)"),
                      QStringLiteral("GridHeading"), SECTION_SIZE),
        1);
    power_label = section_label(QString(), QStringLiteral("PowerLabel"), FIGURE_SIZE);
    power_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    grid_heading->addWidget(power_label, 0, Qt::AlignVCenter);
    column->addLayout(grid_heading);

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("AvailableGrid"));
    auto *grid_layout = new QGridLayout(grid);
    grid_layout->setContentsMargins(10, 6, 10, 6);
    grid_layout->setHorizontalSpacing(GRID_GAP);
    grid_layout->setVerticalSpacing(GRID_GAP);
    auto *scroll =
        MobileScroll::new_see_through_list(grid, QStringLiteral("AvailableScroll"), MobileScroll::DEAD_ZONE);
    // The viewport is watched rather than the screen, because its width is what the cards have to
    // fit into, whatever caused it to change.
    scroll->viewport()->installEventFilter(this);
    m_grid_viewport = scroll->viewport();
    column->addWidget(scroll, 1);
    available_grid = grid;
    available_scroll_ref = scroll;

    send_button = new QPushButton;
    send_button->setObjectName(QStringLiteral("SendButton"));
    MainContext::_apply_gold_button_theme(send_button);
    Typography::set_text_size(send_button, SEND_SIZE);
    send_button->setMinimumHeight(56);
    // The returned QCoro task is dropped here; a send that waits for the server runs on without
    // it, and the opening tokens tell whether its modal is still the one showing.
    connect(send_button, &QPushButton::clicked, this, [this] { _on_send_pressed(); });
    column->addWidget(send_button);

    main.add_overlay(root, LayerHost::DISPATCH_MODAL);
    // The zero timer lets open() finish _refresh_all_ui() first, so the scrolls are configured on
    // the filled tree. With root as context the call is dropped if the root is deleted before it
    // fires.
    QTimer::singleShot(0, root, [root] { MobileScroll::configure_all_mobile_scrolls(root); });
}

QWidget *AttackDispatchModal::build_header() {
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("Header"));
    auto *row = rtl_row();
    header->setLayout(row);
    title_label = new QLabel(m_mission.title_prefix + target_village.shown_name());
    title_label->setObjectName(QStringLiteral("Title"));
    title_label->setTextFormat(Qt::PlainText);
    // Without AlignAbsolute, Qt mirrors AlignRight to the left edge in a right-to-left widget.
    title_label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Theme::set_text_colour(title_label, TITLE_GOLD);
    main._apply_heading_font(title_label);
    Typography::set_text_size(title_label, TITLE_SIZE);
    title_label->setMinimumWidth(0);
    // The Ignored policy keeps a long title from forcing the panel wider than the screen; it takes
    // the width the row has left and wraps within it.
    title_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A long target's name (a camp's cell) takes a second line on a phone
    // rather than losing its end.
    title_label->setWordWrap(true);
    // A QLabel has no clicked signal, so the press is caught in eventFilter() through
    // m_title_watch. For other missions the label lets the mouse through.
    if (m_mission.title_opens_profile) {
        title_label->setCursor(Qt::PointingHandCursor);
        title_label->installEventFilter(this);
        m_title_watch = title_label;
    } else {
        title_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    row->addWidget(title_label, 1);
    auto *close_button = new CloseButton(main);
    close_button->setObjectName(QStringLiteral("CloseButton"));
    connect(close_button, &QPushButton::clicked, this, [this] {
        main._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        close();
    });
    row->addWidget(close_button, 0, Qt::AlignVCenter);
    return header;
}

// Returns null when there is neither a picker, a commander box nor a retreat and formation pair.
// The picker needs a signed-in player and at least one own camp with troops. Otherwise
// m_origin_entries stays empty, and on_origin_chosen() relies on it matching the drop-down.
QWidget *AttackDispatchModal::build_options() {
    GameManager &gm = main.game_manager();
    m_origin_entries.clear();
    const bool picker =
        m_mission.origin_picker && main.is_authenticated() && !_own_camps_with_troops().empty();
    if (picker)
        m_origin_entries = _own_camps_with_troops();
    if (!picker && !m_mission.commander_shown && !m_mission.retreat_and_formation)
        return nullptr;

    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("Options"));
    auto *rows = new QVBoxLayout(options);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    const bool wide = main.screen_root()->width() >= WIDE_OPTIONS_WIDTH;
    QHBoxLayout *row = rtl_row(14);
    rows->addLayout(row);
    // Captures row by reference, so what is added after a call lands in the new line. With all
    // options on a screen 899 wide, the origin and commander share the first line, the retreat
    // slider takes the second and the formation the third; at 900 the calls do nothing and all
    // share one.
    const auto next_row = [&] {
        if (wide)
            return;
        row->addStretch(1);
        row = rtl_row(14);
        rows->addLayout(row);
    };

    if (picker) {
        row->addWidget(
            section_label(QStringLiteral("مبدأ اعزام:"), QStringLiteral("OriginLabel"), FIGURE_SIZE));
        origin_option = new QComboBox;
        origin_option->setObjectName(QStringLiteral("OriginOption"));
        origin_option->addItem(QStringLiteral("دهکده من"));
        // Entry 0 is the village, so camp i of m_origin_entries sits at entry i + 1: a kept origin
        // found at index 1 is shown as entry 2.
        int shown = 0;
        for (size_t i = 0; i < m_origin_entries.size(); ++i) {
            const WorldCamp &camp = *m_origin_entries[i];
            const QPointF pos = camp.pos.value_or(QPointF());
            origin_option->addItem(QStringLiteral("کمپ [%1، %2]").arg(int(pos.x())).arg(int(pos.y())));
            if (origin_camp && origin_camp->id == camp.id)
                shown = int(i) + 1;
        }
        origin_option->setCurrentIndex(shown);
        // activated comes only from the user's choice, not from setCurrentIndex(), so showing the
        // kept origin does not set off another reopening.
        connect(origin_option, &QComboBox::activated, this, &AttackDispatchModal::on_origin_chosen);
        row->addWidget(origin_option);
    }
    if (m_mission.commander_shown) {
        commander_toggle = new QCheckBox(QStringLiteral("اعزام فرمانده همراه لشکر"));
        commander_toggle->setObjectName(QStringLiteral("CommanderToggle"));
        row->addWidget(commander_toggle);
    }
    if (m_mission.retreat_and_formation) {
        next_row();
        retreat_label = section_label(QString(), QStringLiteral("RetreatLabel"), FIGURE_SIZE);
        retreat_slider = new QSlider(Qt::Horizontal);
        retreat_slider->setObjectName(QStringLiteral("RetreatSlider"));
        retreat_slider->setRange(RETREAT_MIN, RETREAT_MAX);
        retreat_slider->setSingleStep(1);
        retreat_slider->setMinimumWidth(140);
        retreat_slider->setMaximumWidth(360);
        _apply_gold_slider_theme(retreat_slider);
        const auto show_retreat = [label = retreat_label](int value) {
            label->setText(QStringLiteral("آستانه عقب‌نشینی: %1%").arg(value));
        };
        connect(retreat_slider, &QSlider::valueChanged, retreat_label, show_retreat);
        retreat_slider->setValue(int(RETREAT_DEFAULT));
        // Called directly because valueChanged is not emitted when the default equals the value
        // the slider already has; the label would then stay empty.
        show_retreat(retreat_slider->value());
        row->addWidget(retreat_label);
        row->addWidget(retreat_slider, 1);

        next_row();
        row->addWidget(
            section_label(QStringLiteral("آرایش:"), QStringLiteral("FormationLabel"), FIGURE_SIZE));
        formation_option = new QComboBox;
        formation_option->setObjectName(QStringLiteral("FormationOption"));
        // Without the research the first formation stays usable. The later ones are marked in
        // their text and disabled in the drop-down's model, so they can be seen but not chosen.
        const bool unlocked = gm.has_research(QString::fromUtf8(FORMATION_RESEARCH));
        for (size_t i = 0; i < FORMATIONS.size(); ++i)
            formation_option->addItem(formation_entry_text(FORMATIONS[i], !unlocked && i > 0));
        if (auto *model = qobject_cast<QStandardItemModel *>(formation_option->model()); model && !unlocked) {
            for (int i = 1; i < model->rowCount(); ++i)
                model->item(i)->setEnabled(false);
        }
        formation_option->setCurrentIndex(0);
        connect(formation_option, &QComboBox::currentIndexChanged, this, [this](int index) {
            // The index may be -1 when a drop-down has no current entry, and the check keeps it
            // from reaching the array.
            if (index >= 0 && index < int(FORMATIONS.size()))
                selected_formation = QString::fromUtf8(FORMATIONS[size_t(index)].key);
        });
        row->addWidget(formation_option);
    }
    row->addStretch(1);
    return options;
}

void AttackDispatchModal::fit_root() {
    if (!modal_bg)
        return;
    const QWidget *screen = m_screen;
    if (!screen)
        return;
    // A screen of 360 by 640 gives a root of 360 by 562 starting at y = 78. A screen lower than
    // the strip gives height 0, not a negative one.
    modal_bg->setGeometry(0, TOP_STRIP, screen->width(), std::max(0, screen->height() - TOP_STRIP));
}

bool AttackDispatchModal::eventFilter(QObject *watched, QEvent *event) {
    // Only compared, never followed: a watched control may be half gone.
    if (watched == m_screen.data() && event->type() == QEvent::Resize) {
        fit_root();
    } else if (watched == m_grid_viewport && event->type() == QEvent::Resize) {
        // A grid laid out for another width takes the new column count.
        if (available_grid && _grid_columns() != available_grid->property("columns").toInt())
            _refresh_available_grid();
    } else if (watched == m_title_watch && event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The press ends here with true, since the title's modal is being closed; the resize
        // branches let the event pass on.
        on_title_pressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AttackDispatchModal::on_title_pressed() {
    // The record is taken before closing, and the hook runs afterwards, so the profile opens with
    // this modal already hidden.
    const nlohmann::ordered_json profile = target_village.profile_record();
    main._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
    close();
    if (main.hooks.show_player_profile)
        main.hooks.show_player_profile(profile);
}

void AttackDispatchModal::on_origin_chosen(int index) {
    // Entry 0 and an index past the list both mean the village; entry 1 is m_origin_entries[0].
    // The camp is copied, so origin_camp does not follow later changes to the state's record.
    if (index <= 0 || size_t(index) > m_origin_entries.size())
        origin_camp.reset();
    else
        origin_camp = *m_origin_entries[size_t(index) - 1];
    // Built anew at the end of the event: the drop-down that asks is freed.
    QTimer::singleShot(0, this, [this, target = target_village, mission = mission_type] {
        if (modal_bg)
            open(target, mission, true);
    });
}

std::vector<std::shared_ptr<WorldCamp>> AttackDispatchModal::_own_camps_with_troops() const {
    std::vector<std::shared_ptr<WorldCamp>> camps;
    const GameManager &gm = main.game_manager();
    if (!gm.state)
        return camps;
    for (const std::shared_ptr<WorldCamp> &camp : gm.state->world_camps) {
        // A camp without a founder compares as an empty string and is skipped like someone else's.
        // A troop entry with count 0 does not make a camp an origin.
        if (!camp || camp->founder_id.value_or(QString()) != u"player")
            continue;
        const TroopCounts &troops = camp->troops;
        const bool holds =
            std::any_of(troops.cbegin(), troops.cend(), [](const auto &entry) { return entry.second > 0; });
        if (holds)
            camps.push_back(camp);
    }
    return camps;
}

// The commander leaves only from the village, must be alive, and must be at home; an empty status
// counts as home.
bool AttackDispatchModal::commander_available() const {
    if (origin_camp)
        return false;
    GameManager &gm = main.game_manager();
    if (!gm.state || !gm.commander_is_alive())
        return false;
    const QString &status = gm.state->village.commander.status;
    return status.isEmpty() || status == u"home";
}

void AttackDispatchModal::update_availability() {
    if (!modal_bg)
        return;
    GameManager &gm = main.game_manager();
    if (commander_toggle) {
        const bool available = commander_available();
        commander_toggle->setEnabled(available);
        // The camp case is tested first because commander_available() is false for it too, and the
        // general text would hide the real reason. Unticking is not undone: when the commander is
        // available again, the player has to tick the box anew.
        if (origin_camp) {
            commander_toggle->setChecked(false);
            set_text_if_changed(commander_toggle, QStringLiteral("فرمانده از کمپ قابل اعزام نیست"));
        } else if (available) {
            set_text_if_changed(commander_toggle, QStringLiteral("اعزام فرمانده همراه لشکر"));
        } else {
            commander_toggle->setChecked(false);
            set_text_if_changed(commander_toggle, QStringLiteral("فرمانده در دسترس نیست"));
        }
    }
    const qint64 total = selected_troops.total();
    const qint64 capacity = gm.camp_army_capacity();
    if (capacity_label) {
        set_text_if_changed(capacity_label, QStringLiteral("ظرفیت لشکر: %1 / %2")
                                                .arg(GameManager::format_resource_amount(double(total)),
                                                     gm.format_camp_army_capacity()));
        const bool over = total > capacity;
        // An unset property reads as false, the same as "not over". The isValid() test makes the
        // first pass set the normal colour too; after that the colour is set only when the state
        // flips.
        if (capacity_label->property("over").toBool() != over ||
            !capacity_label->property("over").isValid()) {
            capacity_label->setProperty("over", over);
            Theme::set_text_colour(capacity_label, over ? CAPACITY_OVER : CAPACITY_NORMAL);
        }
    }
    if (power_label) {
        const double power = main.game_data().troop_display_power(selected_troops.counts());
        set_text_if_changed(power_label, QStringLiteral("قدرت کل اعزامی: %1 ⚔️")
                                             .arg(GameManager::format_resource_amount(power)));
    }
    if (send_button) {
        const bool can_dispatch = gm.can_dispatch_army();
        QString text;
        // The first reason that holds is shown: no camp building, then an empty selection, then
        // too many troops. With a capacity of 500, a total of 500 may go and 501 may not.
        if (!can_dispatch)
            text = QStringLiteral("نیازمند اردوگاه سطح ۱");
        else if (total <= 0)
            text = QStringLiteral("نیرویی انتخاب نشده است");
        else if (total > capacity)
            text = QStringLiteral("بیش از ظرفیت مجاز لشکر");
        else
            text = QStringLiteral("اعزام لشکر (%1 نیرو)")
                       .arg(GameManager::format_resource_amount(double(total)));
        set_text_if_changed(send_button, text);
        // Repeats the conditions behind the text and adds the waiting send, which turns the button
        // off without changing what it says.
        send_button->setEnabled(can_dispatch && total > 0 && total <= capacity && !send_pending());
    }
}
