/*
 * Builds and runs the popup that shows one unit's information, and the star row that buys its next
 * training star. Opening closes the previous popup, lays a backdrop over the screen root and fills
 * a scrolling panel from the game state. Each way of closing ends in the same function, which
 * drops the tracked pointer at once and leaves the deletion to the event loop. A star purchase
 * runs as a coroutine that may outlive this object, and ends by asking the unit list to rebuild
 * through a callback.
 */
#include "military/UnitInfoPopup.h"

#include "kit/CloseButton.h"
#include "kit/LayerHost.h"
#include "kit/ListLabels.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "military/UnitFigures.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const QColor PURPLE = Theme::rgb(0.50, 0.26, 0.74);
const QColor GREEN = Theme::rgb(0.16, 0.52, 0.20);
const QColor RED = Theme::rgb(0.72, 0.14, 0.10);
constexpr int PICTURE_SIZE = 200;

// The kit's information line, in the popup's own colour: the kit tints its
// dark ink, which would turn the purple, green and red lines near black.
QLabel *info_line(const QString &text, const QColor &colour, const QString &name) {
    QLabel *label = _create_info_label(text);
    label->setObjectName(name);
    Theme::set_text_colour(label, colour);
    return label;
}

} // namespace

UnitInfoPopup::UnitInfoPopup(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {
    setObjectName(QStringLiteral("UnitInfo"));
}

void UnitInfoPopup::close_popup() {
    // The QPointer also reads null when the popup was destroyed along with its parent, so closing
    // twice or late does nothing.
    if (!m_popup)
        return;
    // The hidden popup lives on until the event loop deletes it. Without its name, a search by
    // name finds the new popup that _show_unit_info may create in the meantime.
    m_popup->setObjectName(QString());
    m_popup->hide();
    // Deferred because the call can come from a click on a button inside this popup, which must
    // not be deleted during its own signal.
    m_popup->deleteLater();
    m_popup = nullptr;
}

// The row is returned without a parent, so the caller has to place it in a layout or otherwise own
// it. Its figures are a snapshot: later XP shows only in a newly built row.
QWidget *UnitInfoPopup::_create_unit_training_mastery_row(const QString &unit_id, bool locked) {
    GameManager &gm = m_main.game_manager();
    const StarRowFigures figures =
        StarRowFigures::of(gm.unit_training_stars(unit_id), gm.unit_training_experience(unit_id),
                           gm.unit_training_experience_required(unit_id), locked);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("TrainingMasteryRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *bar_box = new QWidget;
    auto *stack = new QGridLayout(bar_box);
    stack->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("StarProgress"));
    bar->setTextVisible(false);
    // QProgressBar takes int while XP is 64-bit, so both ends are capped at the int maximum. The
    // label is made from the uncapped figures.
    bar->setRange(0, int(std::min<qint64>(figures.maximum, std::numeric_limits<int>::max())));
    bar->setValue(int(std::min<qint64>(figures.shown, std::numeric_limits<int>::max())));
    bar->setMinimumHeight(26);
    ControlTheme::set_style(bar, ThemeRecord::StyleRole::background,
                            StyleBox::flat(Theme::colour(Theme::Role::bar_track), QColor(0, 0, 0, 0), 0, 6));
    ControlTheme::set_style(bar, ThemeRecord::StyleRole::fill,
                            StyleBox::flat(PURPLE, QColor(0, 0, 0, 0), 0, 6));
    auto *label = new QLabel(figures.label);
    label->setObjectName(QStringLiteral("StarLabel"));
    label->setAlignment(Qt::AlignCenter);
    // Keeps "2500 / 3000" in this order when the application's layout runs right to left.
    label->setLayoutDirection(Qt::LeftToRight);
    Theme::set_text_colour(label, Theme::rgb(1.0, 1.0, 1.0));
    // Both go into the same grid cell, and the label is added second so that it is painted over
    // the bar.
    stack->addWidget(bar, 0, 0);
    stack->addWidget(label, 0, 0);
    layout->addWidget(bar_box, 1);

    auto *button = new QPushButton(figures.button);
    button->setObjectName(QStringLiteral("StarButton"));
    MainContext::_apply_gold_button_theme(button);
    button->setEnabled(figures.enabled);
    // The id is captured by value because the click comes long after this function has returned.
    // The returned task is dropped; the coroutine still runs to its end.
    connect(button, &QPushButton::clicked, this, [this, unit_id] { _upgrade_unit_training_star(unit_id); });
    layout->addWidget(button);
    return row;
}

// The id is taken by value: the coroutine's frame keeps its own copy across the wait, where a
// reference could dangle.
QCoro::Task<> UnitInfoPopup::_upgrade_unit_training_star(QString unit_id) {
    // Taken before the wait, so that the code after it can reach the main context without touching
    // this object, which may be gone by then.
    MainContext &main = m_main;
    QPointer<UnitInfoPopup> self(this);
    GameManager &gm = main.game_manager();
    if (main.is_authenticated()) {
        OnlineClient &client = main.online_client();
        const ApiResult result = co_await client.upgrade_unit_star(unit_id);
        // A refused or failed call leaves the village and the top bar as they were and only shows
        // the reason.
        if (!result.ok) {
            main._show_simple_message(result.error.isEmpty() ? QStringLiteral("Unit upgrade failed")
                                                             : result.error);
            co_return;
        }
        // The village is applied to the game only if the answer carried one that the client
        // stored.
        if (client.store_village_if_present(result))
            gm.apply_online_village(client.account(), client.village());
    } else if (!gm.upgrade_unit_training_star(unit_id)) {
        // The local game declined the purchase, so there is nothing to redraw.
        co_return;
    }
    main._update_top_bar();
    // The top bar is updated even when this object is gone; only the list rebuild below needs it.
    if (!self)
        co_return;
    // The pressed button's card is among those rebuilt: not inside its press.
    QTimer::singleShot(0, this, [this] {
        // The callback may be unset. The timer has this object as its context, so it does not fire
        // after the object's destruction.
        if (rebuild_unit_list)
            rebuild_unit_list();
    });
}

QWidget *UnitInfoPopup::_create_unit_stat_cell(const QString &name, const QString &value,
                                               const std::optional<QColor> &accent) {
    auto *cell = new QFrame;
    cell->setObjectName(QStringLiteral("StatCell"));
    ControlTheme::set_style(cell, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(1.0, 0.96, 0.86, 0.7),
                                           Theme::rgb(0.62, 0.48, 0.26, 0.6), 1, 6, QMargins(8, 4, 8, 4)));
    auto *row = new QHBoxLayout(cell);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(8, 4, 8, 4);
    // Two cells share a phone's popup: a long name takes a second line.
    auto *name_label = new WrapLabel(name);
    name_label->setObjectName(QStringLiteral("StatName"));
    // Plain text keeps Qt from reading markup into a name or value that happens to contain it.
    name_label->setTextFormat(Qt::PlainText);
    // AlignAbsolute holds the text on the right; without it a right-to-left layout would mirror
    // AlignRight to the left.
    name_label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    auto *value_label = new QLabel(value);
    value_label->setObjectName(QStringLiteral("StatValue"));
    value_label->setTextFormat(Qt::PlainText);
    value_label->setLayoutDirection(Qt::LeftToRight);
    value_label->setAlignment(Qt::AlignCenter);
    // Without an accent the name and the value fall back to two different theme colours; with one
    // they share it.
    Theme::set_text_colour(name_label, accent.value_or(Theme::colour(Theme::Role::text_dark_brown)));
    Theme::set_text_colour(value_label, accent.value_or(Theme::colour(Theme::Role::text_near_black)));
    row->addWidget(name_label, 1);
    row->addWidget(value_label);
    return cell;
}

QWidget *UnitInfoPopup::_show_unit_info(const QString &unit_id) {
    // Closing first keeps a single popup and frees m_popup for the new one.
    close_popup();
    QWidget *root = m_main.screen_root();
    // The 75 percent become an alpha of 191 in integer arithmetic (255 * 75 / 100).
    auto *backdrop = new ModalBackdrop(root, QColor(0, 0, 0, 255 * BACKDROP_ALPHA_PERCENT / 100));
    backdrop->setObjectName(QStringLiteral("UnitInfoPopup"));
    m_popup = backdrop;
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        // The touch block is set before the popup disappears, here and in both closing buttons.
        m_main._block_followup_touch();
        close_popup();
    });

    auto *panel = new QWidget(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    // A press that no widget in the panel handles would otherwise propagate to the backdrop, whose
    // press closes the popup.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    QScrollArea *scroll = MobileScroll::new_see_through_list(build_content(unit_id), QStringLiteral("Scroll"),
                                                             MobileScroll::DEAD_ZONE);
    column->addWidget(scroll);
    // Leaves a margin around the panel within fixed bounds: a root of 360 by 640 gives 328 by 570,
    // and a large one stops at 480 by 680.
    const QSize size(std::clamp(root->width() - 32, 320, 480), std::clamp(root->height() - 70, 420, 680));
    backdrop->place_centred(panel, size, QSize(0, 0));

    m_main.layers().block_gestures_while_shown(backdrop);
    m_main.add_overlay(backdrop, LayerHost::UNIT_INFORMATION);
    // Runs once control is back in the event loop, after the whole tree has been built. The
    // backdrop is the context, so a popup deleted before then cancels it.
    QTimer::singleShot(0, backdrop, [backdrop] { MobileScroll::configure_all_mobile_scrolls(backdrop); });
    return backdrop;
}

// Builds the column from top to bottom; the description, strengths and weaknesses are left out
// when their texts are empty. The widget has no parent until the scroll area in _show_unit_info
// takes it.
QWidget *UnitInfoPopup::build_content(const QString &unit_id) {
    GameManager &gm = m_main.game_manager();
    const GameData &data = m_main.game_data();
    const UnitDefinition unit = gm.unit_effective_data(unit_id).base;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("Content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setDirection(QBoxLayout::RightToLeft);
    auto *title = new WrapLabel(QStringLiteral("اطلاعات نیرو: ") + unit.name);
    title->setObjectName(QStringLiteral("Title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Theme::set_text_colour(title, Theme::Role::text_dark_brown);
    m_main._apply_heading_font(title);
    head->addWidget(title, 1);
    auto *close = new CloseButton(m_main);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(close, &QPushButton::clicked, this, [this] {
        m_main._block_followup_touch();
        close_popup();
    });
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    auto *picture = new TextureRect;
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setFixedSize(PICTURE_SIZE, PICTURE_SIZE);
    const QString path = GameData::unit_icon_path(unit_id);
    // A missing picture leaves an empty square of the same size, so the rest of the column does
    // not move.
    if (m_main.asset_exists(path))
        picture->set_texture(PictureCache::load(path));
    column->addWidget(picture, 0, Qt::AlignHCenter);

    if (!unit.desc.isEmpty())
        column->addWidget(info_line(QStringLiteral("توضیحات: ") + unit.desc,
                                    Theme::colour(Theme::Role::text_dark_brown),
                                    QStringLiteral("Description")));
    column->addWidget(info_line(QStringLiteral("سطح سلاح: %1").arg(gm.unit_weapon_level(unit_id)), PURPLE,
                                QStringLiteral("WeaponLevel")));

    auto *stats = new QWidget;
    stats->setObjectName(QStringLiteral("Stats"));
    auto *grid = new QGridLayout(stats);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    // Half the width each, whatever the names' lengths.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int index = 0;
    for (const UnitStatCell &cell : unit_stat_cells(gm, data, unit_id)) {
        // Right to left: the first cell in the right column.
        grid->addWidget(_create_unit_stat_cell(cell.name, cell.value, cell.accent), index / 2, 1 - index % 2);
        ++index;
    }
    column->addWidget(stats);

    if (!unit.pros.isEmpty())
        column->addWidget(info_line(QStringLiteral("نقاط قوت: ") + unit.pros, GREEN, QStringLiteral("Pros")));
    if (!unit.cons.isEmpty())
        column->addWidget(info_line(QStringLiteral("نقاط ضعف: ") + unit.cons, RED, QStringLiteral("Cons")));
    // Spies get no star row. For a soldier the lock is off here, so the button depends only on the
    // stars and XP.
    if (!unit.is_spy) {
        column->addWidget(
            info_line(QStringLiteral("ارتقای ستاره نیرو با تجربه:"), PURPLE, QStringLiteral("StarHeading")));
        column->addWidget(_create_unit_training_mastery_row(unit_id, false));
    }
    auto *done = new QPushButton(QStringLiteral("بستن"));
    done->setObjectName(QStringLiteral("DoneButton"));
    MainContext::_apply_gold_button_theme(done);
    done->setMinimumHeight(48);
    connect(done, &QPushButton::clicked, this, [this] {
        m_main._block_followup_touch();
        close_popup();
    });
    column->addWidget(done);
    // Takes up the spare height, so that a short text does not spread the widgets apart.
    column->addStretch(1);
    return content;
}
