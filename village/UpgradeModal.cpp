/*
 * Shows one building's level, effect, cost and prerequisites in a modal and starts its upgrade.
 * The widgets, the chosen building and the pending flag live in the MainContext; setup()
 * rearranges the widgets and must come before the openers. _update_upgrade_ui fills the modal,
 * while _fit_to_screen chooses the narrow or wide form and _place_panel sets the panel's geometry,
 * both called again from the event filter. A press starts the upgrade locally or waits for the
 * server, and either way a success ends in _finish_upgrade_start.
 */
#include "village/UpgradeModal.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "rules/QueueSlot.h"
#include "state/BuildingEffectText.h"
#include "state/GameManager.h"
#include "village/BuildingButton.h"
#include "village/CityPlots.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor NAME_COLOUR = QColor::fromRgbF(0.12f, 0.08f, 0.03f);
const QColor LEVEL_COLOUR = QColor::fromRgbF(0.25f, 0.17f, 0.08f);
const QColor DESC_COLOUR = QColor::fromRgbF(0.25f, 0.2f, 0.13f);
const QColor UNIT_LIST_FILL = QColor::fromRgbF(0.84f, 0.79f, 0.68f, 0.72f);
const QColor UNIT_LIST_BORDER = QColor::fromRgbF(0.65f, 0.42f, 0.12f);
const QColor PREREQUISITE_RED = QColor::fromRgbF(0.72f, 0.1f, 0.08f);
const QColor WHITE = QColor(255, 255, 255);

constexpr const char *COST_ROW_NAME = "UpgradeResourceCostRow";
constexpr const char *PREREQUISITE_BOX_NAME = "UpgradePrerequisiteBox";
constexpr const char *TRAINING_TITLE_MARK = "training_page_title";
constexpr int SITE_LEVEL_TEXT_SIZE = 33;
constexpr int SITE_NAME_TEXT_SIZE = 32;
// The modal's own margin around its panel on a small screen.
constexpr int NARROW_MARGIN = 8;
// Also counted in _fit_to_screen's width test, so a change here moves the point where the layout
// turns narrow.
constexpr int WIDE_MARGIN = 24;
// The panel's frame, padding and layout margins around its content.
constexpr int PANEL_CHROME = 2 * (3 + 16 + 12);
// A phone's screen is too narrow for the picture beside the texts: it
// stands above them, smaller, and the costs take two lines.
constexpr int NARROW_ICON_SIZE = 140;

struct ButtonState {
    bool enabled = false;
    QString text;
};

// All four resources must be covered, and an exact match is enough: 100 wood pays for 100.
bool affordable(const ResourceAmounts &stock, const ResourceAmounts &cost) {
    return stock.wood >= cost.wood && stock.clay >= cost.clay && stock.iron >= cost.iron &&
           stock.food >= cost.food;
}

// Whether a running build, in any slot, is this building's own: the busy
// slot is then its own upgrade, not another building.
bool is_under_construction(GameManager &gm, const QString &building_id) {
    for (const BuildQueueEntry &entry : gm.active_build_queues()) {
        if (entry.building_id == building_id)
            return true;
    }
    return false;
}

// Null for a missing widget, for one without a layout and for a layout that is not a box.
QBoxLayout *box_of(QWidget *widget) {
    return widget ? qobject_cast<QBoxLayout *>(widget->layout()) : nullptr;
}

} // namespace

UpgradeModal::UpgradeModal(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

// To be run once: a second call would connect the buttons again, and each press would then run its
// handler twice. The header is built before _fit_to_screen, which turns its layout.
void UpgradeModal::setup() {
    MainContext &c = m_context;
    c.upgrade_modal->hide();
    c.layers().set_layer(c.upgrade_modal, LayerHost::UPGRADE_MODAL);
    _build_upgrade_header_layout();
    _apply_upgrade_modal_theme();
    connect(c.do_upgrade_btn, &QAbstractButton::clicked, this, [this] { _on_do_upgrade_pressed(); });
    connect(c.close_upgrade_btn, &QAbstractButton::clicked, this, &UpgradeModal::_on_close_upgrade);
    m_modal = c.upgrade_modal;
    // The panel is placed by hand, at the height its wrapped texts need.
    if (QLayout *layout = m_modal->layout())
        layout->removeWidget(c.upgrade_panel);
    // eventFilter tells its two widgets apart by m_modal and m_panel, so each is set before its
    // filter is installed.
    m_modal->installEventFilter(this);
    m_panel = c.upgrade_panel;
    m_panel->installEventFilter(this);
    _fit_to_screen();
}

// Only the modal's own resizes and presses reach the screen's context: the
// modal also sees events while the screen is being taken down.
bool UpgradeModal::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_modal) {
        // A changed text alters the height the panel needs, and the panel, being outside the
        // modal's layout, has to be placed again from here.
        if (watched == m_panel && event->type() == QEvent::LayoutRequest)
            _place_panel();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::LayoutRequest:
        _place_panel();
        break;
    case QEvent::Resize:
        _fit_to_screen();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // A press the context has dealt with stops here and does not go on to the modal.
        if (m_context._on_modal_outside_click(event, m_modal, QStringLiteral("upgrade")))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// ---- the openers ----

void UpgradeModal::_open_building_panel(const QString &building_id, QWidget *plot_node) {
    MainContext &c = m_context;
    // The mode, building and plot are set before anything is drawn: the filling reads the
    // building, and a later press reads both building and plot.
    c.building_modal_mode = QStringLiteral("upgrade");
    c.current_upgrade_building_id = building_id;
    c.current_upgrade_plot = plot_node;
    _remove_training_page_title();
    // The screen may have changed size while the modal was hidden.
    _fit_to_screen();
    if (m_header)
        m_header->show();
    _configure_upgrade_layout(false);
    _update_upgrade_ui();
    // The training screens' rows; one of them may be what was pressed.
    for (QWidget *row : c.unit_list_container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Hidden at once, because the deletion itself waits for the event loop.
        row->hide();
        row->deleteLater();
    }
    // Shown last, when it is already filled. Until then _fit_to_screen sees a hidden modal and
    // leaves the filling to the call above.
    c.upgrade_modal->show();
}

void UpgradeModal::_remove_training_page_title() {
    // findChildren returns its own list, so deleting children does not disturb the loop.
    for (QWidget *child : m_context.upgrade_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto *label = qobject_cast<QLabel *>(child);
        // Any one of the three signs is enough: the property, the start of the object name or the
        // start of the label's text.
        if (child->property(TRAINING_TITLE_MARK).toBool() ||
            child->objectName().startsWith(u"TrainingPageTitle") ||
            (label && label->text().startsWith(QStringLiteral("ساخت نیروی "))))
            delete child;
    }
}

void UpgradeModal::_open_training_panel(const QString &building_id, QWidget *plot_node) {
    m_context._open_clash_training_modal(building_id, plot_node);
}

// ---- the modal's build ----

void UpgradeModal::_build_upgrade_header_layout() {
    MainContext &c = m_context;
    // A header already in place ends the build, so the widgets are not moved twice.
    if (c.upgrade_content->findChild<QWidget *>(QStringLiteral("UpgradeHeader"), Qt::FindDirectChildrenOnly))
        return;
    QBoxLayout *content = box_of(c.upgrade_content);
    m_header = new QWidget(c.upgrade_content);
    m_header->setObjectName(QStringLiteral("UpgradeHeader"));
    m_header_layout = new QBoxLayout(QBoxLayout::LeftToRight, m_header);
    m_header_layout->setContentsMargins(0, 0, 0, 0);
    m_header_layout->setSpacing(HEADER_SPACING);
    // First in the content, so that the prerequisite box can be put right after it.
    content->insertWidget(0, m_header);

    c.upgrade_icon->setParent(m_header);
    c.upgrade_icon->setFixedSize(HEADER_ICON_SIZE, HEADER_ICON_SIZE);
    c.upgrade_icon->setAlignment(Qt::AlignCenter);
    m_header_layout->addWidget(c.upgrade_icon, 0, Qt::AlignCenter);

    m_info_column = new QWidget(m_header);
    m_info_column->setObjectName(QStringLiteral("UpgradeInfoColumn"));
    // Keeps the texts readable beside the picture; _fit_to_screen lifts it to 0 in the narrow
    // form, where they have the full width.
    m_info_column->setMinimumWidth(INFO_COLUMN_MIN_WIDTH);
    m_info_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(m_info_column);
    column->setDirection(QBoxLayout::TopToBottom);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_header_layout->addWidget(m_info_column, 1);
    // The labels and the button are moved, not made anew, so the context's pointers to them stay
    // valid. The order here is their order from top to bottom.
    for (QLabel *label : {c.upgrade_name, c.upgrade_level, c.upgrade_desc, c.upgrade_cost}) {
        label->setParent(m_info_column);
        column->addWidget(label);
    }
    c.upgrade_desc->setWordWrap(true);
    c.do_upgrade_btn->setParent(m_info_column);
    c.do_upgrade_btn->setMinimumSize(150, 40);
    column->addWidget(c.do_upgrade_btn, 0, Qt::AlignRight);
    _force_upgrade_text_alignment();
}

void UpgradeModal::_apply_upgrade_modal_theme() {
    MainContext &c = m_context;
    MainContext::_apply_gold_panel_theme(c.upgrade_panel);
    ControlTheme::set_style(c.unit_list_scroll, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(UNIT_LIST_FILL, UNIT_LIST_BORDER, 1, 9, QMargins(8, 8, 8, 8)));
    MainContext::_apply_gold_button_theme(c.do_upgrade_btn);
    MainContext::_apply_gold_button_theme(c.close_upgrade_btn);
    Theme::set_text_colour(c.upgrade_name, NAME_COLOUR);
    Theme::set_text_colour(c.upgrade_level, LEVEL_COLOUR);
    Theme::set_text_colour(c.upgrade_desc, DESC_COLOUR);
    // The kit's brown: a more saturated one counts as a game signal at
    // night and stays dark on the dark panel.
    Theme::set_text_colour(c.upgrade_cost, Theme::Role::text_brown);
    // A text the button already has is kept.
    if (c.close_upgrade_btn->text().isEmpty())
        c.close_upgrade_btn->setText(QStringLiteral("بستن"));
}

// The content is shared with the training screens. Without the military form the unit list is
// hidden and gives up its minimum size; the icon, the description's height and the spacing are
// reset in both forms.
void UpgradeModal::_configure_upgrade_layout(bool is_military) {
    MainContext &c = m_context;
    c.unit_list_scroll->setVisible(is_military);
    if (!is_military)
        c.unit_list_scroll->setMinimumSize(0, 0);
    _configure_icon_size();
    c.upgrade_desc->setMinimumHeight(0);
    if (QBoxLayout *content = box_of(c.upgrade_content))
        content->setSpacing(5);
}

void UpgradeModal::_force_upgrade_text_alignment() {
    MainContext &c = m_context;
    for (QLabel *label : {c.upgrade_name, c.upgrade_level, c.upgrade_desc, c.upgrade_cost}) {
        // The policy keeps its height-for-width: wrapped text grows downwards.
        QSizePolicy policy = label->sizePolicy();
        // Only the horizontal part of a copied policy changes, and the copy is then set back on
        // the label.
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
        label->setSizePolicy(policy);
        apply_rtl_text(label);
    }
}

void UpgradeModal::_fit_to_screen() {
    MainContext &c = m_context;
    // The wide form needs this much for picture, gap and texts, plus 62 pixels of panel chrome and
    // 48 of margins. If the three came to 500, a screen of 609 would be narrow and one of 610
    // wide.
    const int side = UPGRADE_ICON_SIZE + HEADER_SPACING + INFO_COLUMN_MIN_WIDTH;
    // The screen's own width: a hidden modal hears of a resize only once shown.
    const bool narrow = m_context.screen_root()->width() < side + PANEL_CHROME + 2 * WIDE_MARGIN;
    if (m_header_layout && m_info_column) {
        m_header_layout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_header_layout->setAlignment(c.upgrade_icon, narrow ? Qt::AlignHCenter : Qt::AlignCenter);
        m_info_column->setMinimumWidth(narrow ? 0 : INFO_COLUMN_MIN_WIDTH);
    }
    // The icon, the cost row and the picture depend on the form, so crossing the limit sizes the
    // icon anew and refills a modal that is on screen. A hidden one is filled at its next opening.
    // m_narrow is set first, since all of them read it.
    if (narrow != m_narrow) {
        m_narrow = narrow;
        _configure_icon_size();
        if (!c.current_upgrade_building_id.isEmpty() && !m_modal->isHidden())
            _update_upgrade_ui();
    }
    // Needed even when the form stays the same, because any resize moves the centre.
    _place_panel();
}

void UpgradeModal::_configure_icon_size() {
    // _show_upgrade_picture scales to the same side; the two choices must agree, or the picture no
    // longer fits its label.
    const int size = m_narrow ? NARROW_ICON_SIZE : UPGRADE_ICON_SIZE;
    m_context.upgrade_icon->setFixedSize(size, size);
}

// The panel takes the height its content needs at the width it gets, centred
// on the screen, never closer to the edges than the margin.
void UpgradeModal::_place_panel() {
    QWidget *panel = m_context.upgrade_panel;
    const int margin = m_narrow ? NARROW_MARGIN : WIDE_MARGIN;
    const QRect room = m_context.screen_root()->rect().adjusted(margin, margin, -margin, -margin);
    // A screen smaller than its two margins leaves no room, such as 40 pixels less 48; the panel
    // then stays where it is.
    if (room.isEmpty())
        return;
    // The width is settled first, since the height of wrapped text follows from it.
    const int width = std::min(MAX_PANEL_WIDTH, room.width());
    const int wanted = panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
    // The room is applied last and wins: a wanted height of 300 with a minimum of 350 in a room of
    // 320 gives 320.
    const int height = std::min(std::max(wanted, panel->minimumSizeHint().height()), room.height());
    // Half of the spare space goes on each side: a room from x 24, 952 wide, puts a panel of 600
    // at 24 + 176 = 200.
    const QRect placed(room.x() + (room.width() - width) / 2, room.y() + (room.height() - height) / 2, width,
                       height);
    // This runs on layout requests, so an unchanged geometry is not set again.
    if (panel->geometry() != placed)
        panel->setGeometry(placed);
}

// ---- filling ----

void UpgradeModal::_update_upgrade_ui() {
    MainContext &c = m_context;
    GameManager &gm = c.game_manager();
    const QString building_id = c.current_upgrade_building_id;
    // Without a chosen building or a state there is nothing to show, and the old texts stay.
    if (!gm.state || building_id.isEmpty())
        return;
    const BuildingDefinition *building = c.game_data().find_building(building_id);
    const int level = gm.building_level(building_id);
    const int max_level = gm.building_max_level(building_id);
    // A level above the maximum is treated like the maximum.
    const bool at_max = level >= max_level;

    c.upgrade_name->setText(building ? building->name : building_id);
    c.upgrade_level->setText(QStringLiteral("سطح فعلی: ") + QString::number(level));
    c.upgrade_desc->setText(building_effect_text(gm, building_id, level, max_level));
    _force_upgrade_text_alignment();

    _show_upgrade_picture(building_id, level);
    _fill_cost_row(building_id, level, at_max);
    // This label carries the build time; the cost itself stands in the row that _fill_cost_row
    // puts above it.
    c.upgrade_cost->setText(at_max ? QStringLiteral("حداکثر سطح ساختمان")
                                   : QStringLiteral("زمان: ") +
                                         DurationText::_format_time(gm.build_time(building_id, level)));
    _force_upgrade_text_alignment();

    // The question is about the next level: a building at level 4 asks what level 5 needs. At the
    // maximum the text is dropped and the box disappears.
    const PrerequisiteStatus prerequisites = gm.building_prerequisite_status(building_id, level + 1);
    _fill_prerequisite_box(at_max ? QString() : prerequisites.text);

    const VillageState &village = gm.state->village;
    // The first reason that applies gives the text: maximum level, prerequisites, a busy build
    // slot, troops in training, then resources. A building that lacks both a prerequisite and wood
    // therefore names the prerequisite.
    ButtonState button;
    if (at_max)
        button = {false, QStringLiteral("حداکثر سطح %1").arg(max_level)};
    else if (!prerequisites.met)
        button = {false, QStringLiteral("پیش‌نیاز فراهم نیست")};
    else if (!gm.has_free_build_slot())
        button = {false, is_under_construction(gm, building_id)
                             ? QStringLiteral("در حال ارتقا...")
                             : QStringLiteral("در حال ساخت ساختمان دیگر...")};
    else if (village.training_queues.contains(building_id))
        button = {false, QStringLiteral("در حال آموزش نیرو...")};
    else if (affordable(village.resources, gm.build_cost(building_id, level)))
        button = {true, QStringLiteral("ارتقا به سطح ") + QString::number(level + 1)};
    else
        button = {false, QStringLiteral("منابع ناکافی")};
    c.do_upgrade_btn->setText(button.text);
    // While any start waits for the server nothing else may be started.
    c.do_upgrade_btn->setEnabled(button.enabled && !c.build_start_pending);
    // Remembers which pending state the button was drawn with, for start_pending_changed().
    m_drawn_pending = c.build_start_pending;
}

bool UpgradeModal::start_pending_changed() const {
    // True from a change of the shared flag until the next filling, whichever start changed it.
    return m_drawn_pending != m_context.build_start_pending;
}

void UpgradeModal::_show_upgrade_picture(const QString &building_id, int level) {
    MainContext &c = m_context;
    QLabel *icon = c.upgrade_icon;
    // Cleared before the asset check, so that a building without a picture does not keep the
    // previous one's.
    icon->clear();
    icon->setProperty("picture_path", QString());
    // The town hall's picture depends on its level, the others' on the building alone.
    const QString path = building_id == u"town_hall" ? CityPlots::_town_hall_texture_path(level)
                                                     : building_picture::path_of(building_id);
    if (!c.asset_exists(path))
        return;
    // Scaled to the icon's own side: a phone's smaller icon would otherwise
    // show only the middle of the larger picture.
    const int side = m_narrow ? NARROW_ICON_SIZE : UPGRADE_ICON_SIZE;
    // The side is part of the key, because one picture may be wanted in both sizes; the narrow one
    // is stored under its path followed by @140.
    const QString key = path + u'@' + QString::number(side);
    auto cached = m_pictures.constFind(key);
    if (cached == m_pictures.constEnd()) {
        const QPixmap picture = building_picture::load(path);
        // A picture that failed to load is stored unscaled, so it is not loaded again at every
        // filling. Otherwise the proportions are kept: 200 by 100 becomes 140 by 70 for a side of
        // 140.
        cached = m_pictures.insert(key, picture.isNull() ? picture
                                                         : picture.scaled(side, side, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation));
    }
    icon->setPixmap(cached.value());
    icon->setProperty("picture_path", path);
}

void UpgradeModal::_fill_cost_row(const QString &building_id, int level, bool at_max) {
    MainContext &c = m_context;
    GameManager &gm = c.game_manager();
    QWidget *column = c.upgrade_cost->parentWidget();
    // Deleted at once, not later, so that a search by this name cannot find the old row beside the
    // new one. Deleting null does nothing when there is no row yet.
    delete column->findChild<QWidget *>(QLatin1StringView(COST_ROW_NAME), Qt::FindDirectChildrenOnly);
    const ResourceCosts costs = resource_costs(gm.build_cost(building_id, level));
    const QString prefix = QStringLiteral("هزینه ارتقا:");
    // The reward belongs to the level being reached, while the cost is looked up by the level the
    // building has now.
    const qint64 xp = gm.building_xp_reward(building_id, level + 1);
    QWidget *row = nullptr;
    if (!m_narrow) {
        row = c._create_resource_cost_row(costs, prefix, COST_ICON_SIZE, xp, true);
    } else {
        // The same row in two lines: wood and clay after the prefix, then
        // iron, food and the XP.
        row = new QWidget;
        auto *lines = new QVBoxLayout(row);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        ResourceCosts first;
        ResourceCosts second;
        for (auto it = costs.constBegin(); it != costs.constEnd(); ++it)
            (it.key() == u"wood" || it.key() == u"clay" ? first : second).insert(it.key(), it.value());
        // The prefix goes only to the first line and the XP only to the second; -1 stands in its
        // place here.
        lines->addWidget(c._create_resource_cost_row(first, prefix, COST_ICON_SIZE, -1, true));
        lines->addWidget(c._create_resource_cost_row(second, QString(), COST_ICON_SIZE, xp, true));
    }
    row->setObjectName(QLatin1StringView(COST_ROW_NAME));
    // Put in at the label's own index, the row pushes the build time below it.
    if (QBoxLayout *layout = box_of(column))
        layout->insertWidget(layout->indexOf(c.upgrade_cost), row);
    else
        row->setParent(column);
    // Set only once the row has a parent: a parentless widget made visible would open as a window
    // of its own.
    row->setVisible(!at_max);
}

void UpgradeModal::_fill_prerequisite_box(const QString &text) {
    MainContext &c = m_context;
    // Whatever the last filling left is removed first, so at most one box stands, and none when
    // the text is empty.
    for (QWidget *child : c.upgrade_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName().startsWith(QLatin1StringView(PREREQUISITE_BOX_NAME)))
            delete child;
    }
    if (text.isEmpty())
        return;
    auto *box = new QFrame(c.upgrade_content);
    box->setObjectName(QLatin1StringView(PREREQUISITE_BOX_NAME));
    ControlTheme::set_style(box, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(PREREQUISITE_RED, PREREQUISITE_RED, 0, 8, QMargins(10, 6, 10, 6)));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new WrapLabel(QStringLiteral("پیش‌نیاز سطح بعد: ") + text, box);
    label->setObjectName(QStringLiteral("UpgradePrerequisiteLabel"));
    // Plain text keeps QLabel from reading anything in the message as markup.
    label->setTextFormat(Qt::PlainText);
    Theme::set_text_colour(label, WHITE);
    apply_rtl_text(label);
    layout->addWidget(label);
    QBoxLayout *content = box_of(c.upgrade_content);
    // With the header at 0 the box goes to 1; without a header, -1 + 1 puts it first.
    const int header_at = m_header ? content->indexOf(m_header) : -1;
    content->insertWidget(header_at + 1, box);
}

// ---- the start ----

QCoro::Task<> UpgradeModal::_on_do_upgrade_pressed() {
    MainContext &c = m_context;
    GameManager &gm = c.game_manager();
    // The pending flag is shared through the context, so a start made elsewhere blocks this one as
    // well.
    if (c.current_upgrade_building_id.isEmpty() || !gm.state || c.build_start_pending)
        co_return;
    // A copy of what is being started. During the wait another building may be opened in the
    // modal, and the level and cost may change with the village, so the steps after the answer use
    // this and not the context's current values.
    UpgradeStart start;
    start.building_id = c.current_upgrade_building_id;
    start.plot = c.current_upgrade_plot;
    start.level = gm.building_level(start.building_id);
    start.cost = gm.build_cost(start.building_id, start.level);

    if (!c.is_authenticated()) {
        // The game decides for itself whether the upgrade may start; a refusal leaves the modal
        // open and unchanged.
        if (!gm.upgrade_existing_building(start.building_id)) {
            qInfo().noquote() << QStringLiteral("امکان ارتقا وجود ندارد!");
            co_return;
        }
        _finish_upgrade_start(start);
        co_return;
    }

    // One paid start at a time: every start waits until this one is answered.
    const QPointer<UpgradeModal> self(this);
    OnlineClient &client = c.online_client();
    // Set before the wait, so that every start that checks the flag is held back until the answer.
    c.build_start_pending = true;
    c.do_upgrade_btn->setEnabled(false);
    // The modal may be closed, turned to another building or destroyed before this returns. That
    // is why self is tested before anything else is touched.
    const ApiResult result = co_await client.start_building(start.building_id, QString());
    if (!self)
        co_return;
    // Cleared before any refill, because _update_upgrade_ui reads it to decide whether the button
    // may be pressed.
    c.build_start_pending = false;
    if (!result.ok) {
        qInfo().noquote() << QStringLiteral("امکان ارتقا وجود ندارد!");
        c._show_simple_message(result.error.isEmpty() ? QStringLiteral("شروع ارتقا ناموفق بود.")
                                                      : result.error);
        // The refill gives the button back; a hidden modal gets it at its next opening.
        if (!c.upgrade_modal->isHidden())
            _update_upgrade_ui();
        co_return;
    }
    // An answer of an earlier session belongs to another village.
    if (!client.is_current_session(result)) {
        if (!c.upgrade_modal->isHidden())
            _update_upgrade_ui();
        co_return;
    }
    // A village in the answer is taken over first, so that the top bar and the modal are drawn
    // from the new state.
    if (client.store_village_if_present(result))
        gm.apply_online_village(client.account(), client.village());
    _finish_upgrade_start(start);
}

void UpgradeModal::_finish_upgrade_start(const UpgradeStart &start) {
    MainContext &c = m_context;
    // The cost comes from the copy taken before the start, as the village may by now give the
    // price of another level.
    c._show_cost_notification(start.cost);
    c._update_top_bar();
    _dress_upgrade_site(start);
    // The modal closes when it still shows this building; one opened for
    // another building meanwhile stays, with its button free again.
    if (c.current_upgrade_building_id == start.building_id)
        _on_close_upgrade();
    else if (!c.upgrade_modal->isHidden())
        _update_upgrade_ui();
}

void UpgradeModal::_dress_upgrade_site(const UpgradeStart &start) {
    MainContext &c = m_context;
    QWidget *plot = start.plot.data();
    // The plot may have gone during the wait. The upgrade has started all the same, and only the
    // dressing is left out.
    if (!plot)
        return;
    c.active_node = plot;
    // The standing building greys while it is being upgraded.
    BuildingButton::reset_tints(plot);
    if (auto *visual = plot->findChild<BuildingVisual *>(QLatin1StringView(BuildingButton::VISUAL_NODE),
                                                         Qt::FindDirectChildrenOnly))
        visual->set_tint(BuildingButton::upgrading_tint());
    c._ensure_city_build_progress_overlay(plot);
    const auto label = [plot](const char *name) {
        return plot->findChild<QLabel *>(QLatin1StringView(name), Qt::FindDirectChildrenOnly);
    };
    // If either label is missing both are set up, and each is then looked up again, since the
    // earlier search may have found nothing.
    if (!label(BuildingButton::LEVEL_LABEL_NODE) || !label(BuildingButton::TIME_LABEL_NODE))
        c._setup_building_labels(plot, start.building_id);
    if (QLabel *level_label = label(BuildingButton::LEVEL_LABEL_NODE)) {
        // Shows the level being built: an upgrade from 3 reads 4^.
        level_label->setText(QStringLiteral("%1^").arg(start.level + 1));
        Typography::set_text_size(level_label, SITE_LEVEL_TEXT_SIZE);
        Theme::set_text_colour(level_label, WHITE);
        c._resize_building_label(level_label);
    }
    if (QLabel *name_label = label(BuildingButton::TIME_LABEL_NODE)) {
        const BuildingDefinition *building = c.game_data().find_building(start.building_id);
        // The label named for the time is given the building's name here, or its id when the game
        // data has no entry.
        name_label->setText(building ? building->name : start.building_id);
        Typography::set_text_size(name_label, SITE_NAME_TEXT_SIZE);
        c._resize_building_label(name_label);
    }
}

void UpgradeModal::_on_close_upgrade() {
    // Only hides. The chosen building stays set in the context, so a start answered after closing
    // still matches it and merely hides the modal again.
    m_context.upgrade_modal->hide();
}
