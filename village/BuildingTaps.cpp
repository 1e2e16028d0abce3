/*
 * Turns presses on plots and buildings into what opens next: the build list for an empty plot, or
 * a small action menu beside a building. The menu offers an upgrade and, for buildings listed in
 * one table, a second action that leads to a page or the training panel. One menu is tracked at a
 * time through the building_action_menu members, which are filled when it is shown, read when it
 * is placed and emptied when it closes. The resource details popup is separate and shares none of
 * that state.
 */
#include "village/BuildingTaps.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/ModalBackdrop.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "village/ActionMenuPlacement.h"
#include "village/BuildMenu.h"
#include "village/BuildingButton.h"
#include "village/VillageView.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int DETAILS_MIN_HEIGHT = 78;
constexpr int DETAILS_ICON_SIZE = 48;
constexpr int DETAILS_BELOW_LABEL = 5;
// The opacity of the black behind the action menu: 6 %, so the village stays clearly visible while
// the backdrop takes presses outside the buttons.
constexpr double ACTION_MENU_DIM = 0.06;
// The controls at the screen's edges the menu keeps clear of.
constexpr const char *DRAWER_TOGGLE_NODE = "VillageActivityDrawerToggle";
constexpr const char *NAVIGATION_NODE = "CustomNavigation";
constexpr int ACTION_BUTTON_TEXT_SIZE = 27;
// The label's size stops here even if the text is still too wide.
constexpr int ACTION_BUTTON_TEXT_SIZE_MIN = 18;
constexpr int ACTION_BUTTON_PADDING = 4;
// The widest frame of the gold button's states (hovered).
constexpr int ACTION_BUTTON_BORDER = 3;

const QColor PRODUCTION_GREEN = QColor::fromRgbF(0.12f, 0.5f, 0.16f);
const QColor CONSUMPTION_RED = QColor::fromRgbF(0.74f, 0.12f, 0.08f);

// The buildings with a page of their own, and the label of its button.
constexpr std::pair<const char *, const char *> SECONDARY_ACTIONS[] = {
    {"Marketplace", "تجارت"},       {"Armory", "ارتقای سلاح"},
    {"Hospital", "درمان"},          {"Temple", "تبدیل"},
    {"HouseOfKnowledge", "پژوهش"},  {"barracks", "ساخت نیرو"},
    {"archery_range", "ساخت نیرو"}, {"stable", "ساخت نیرو"},
    {"CampGround", "ساخت نیرو"},    {"CourtOfShadows", "آموزش جاسوس"},
};

QLabel *popup_line(QWidget *parent, const QString &text, int pixel_size, const QColor &colour) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(label, pixel_size);
    Theme::set_text_colour(label, colour);
    return label;
}

} // namespace

BuildingTaps::BuildingTaps(MainContext &context, BuildMenu &build_menu, QObject *parent)
    : QObject(parent), m_context(context), m_build_menu(build_menu) {}

// Builds the panel completely, lets it take its final size and only then places it under the
// source label, because the position depends on the panel's width and height. Food gets an extra
// line for consumption and a taller minimum. Without a source label or a screen root nothing is
// changed.
void BuildingTaps::_show_resource_details_popup(QLabel *source, const QString &resource_id) {
    QWidget *root = m_context.screen_root();
    if (!source || !root)
        return;
    m_context._set_popup_slot(nullptr);
    GameManager &gm = m_context.game_manager();
    const bool food = resource_id == u"food";

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("ResourceDetailsPopup"));
    panel->setMinimumSize(DETAILS_WIDTH, DETAILS_MIN_HEIGHT);
    // A press inside stays inside: the popup has no button of its own.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    auto *title = new QHBoxLayout;
    title->setDirection(QBoxLayout::RightToLeft);
    title->setSpacing(7);
    title->setAlignment(Qt::AlignCenter);
    TextureRect *icon = m_context._resource_icon(resource_id, DETAILS_ICON_SIZE, false);
    icon->setObjectName(QStringLiteral("ResourceIcon"));
    title->addWidget(icon);
    QLabel *name = popup_line(panel, m_context.game_data().resource_name(resource_id), 27,
                              Theme::colour(Theme::Role::text_dark_brown));
    name->setObjectName(QStringLiteral("ResourceName"));
    title->addWidget(name);
    column->addLayout(title);

    // Latin digits with "k" and "M", as the rules format them; the signed
    // amount is isolated so that its sign stays before it in the Persian line.
    const QString produced =
        GameManager::format_resource_amount(gm.resource_production_per_hour_display(resource_id));
    QLabel *production = popup_line(panel, QStringLiteral("\u2066+%1\u2069 تولید در ساعت").arg(produced), 24,
                                    PRODUCTION_GREEN);
    production->setObjectName(QStringLiteral("ProductionLine"));
    column->addWidget(production);
    if (food) {
        const QString eaten = GameManager::format_resource_amount(gm.food_consumption_per_hour());
        QLabel *consumption =
            popup_line(panel, QStringLiteral("\u2066-%1\u2069 مصرف در ساعت").arg(eaten), 24, CONSUMPTION_RED);
        consumption->setObjectName(QStringLiteral("ConsumptionLine"));
        column->addWidget(consumption);
    }

    panel->setMinimumSize(DETAILS_WIDTH, food ? FOOD_DETAILS_HEIGHT : DETAILS_HEIGHT);
    m_context._set_popup_slot(panel);
    m_context.add_overlay(panel, LayerHost::SMALL_POPUPS);
    // At least its size; larger only where its lines need the room.
    panel->adjustSize();

    // The label's corner is mapped into the root's coordinates, the same ones the panel is clamped
    // and moved in.
    const QRect label(source->mapTo(root, QPoint(0, 0)), source->size());
    const int inset = DETAILS_SCREEN_INSET;
    // Right edges line up: a label at 300 that is 100 wide and a panel 240 wide give x = 300 + 100
    // - 240 = 160. The inner max keeps the upper bound from falling below the inset on a screen
    // narrower than the panel, since std::clamp is undefined when its bounds are reversed.
    const int x = std::clamp(label.left() + label.width() - panel->width(), inset,
                             std::max(inset, root->width() - panel->width() - inset));
    // The panel hangs 5 px under the label, so a label at 40 with height 30 gives y = 75; near the
    // bottom of the screen it is pushed up and may cover the label.
    const int y = std::clamp(label.top() + label.height() + DETAILS_BELOW_LABEL, inset,
                             std::max(inset, root->height() - panel->height() - inset));
    panel->move(x, y);
}

void BuildingTaps::_on_plot_pressed(QWidget *plot) {
    if (!plot)
        return;
    // The plot is remembered before the checks below, so the selection changes even when the plot
    // holds a building or is taken and no build list opens.
    m_context.selected_plot = plot;
    const QString building_id = BuildingButton::building_id_of(plot);
    if (!building_id.isEmpty()) {
        m_context._on_building_pressed(building_id, plot);
        return;
    }
    // A plot whose building is still under construction, in any build
    // slot, takes no second one.
    if (m_build_menu.plot_is_taken(plot))
        return;
    // The list is filled before the modal is shown, so it opens with entries that match the plot
    // just selected.
    m_build_menu._populate_build_list();
    if (m_context.build_modal) {
        m_context.build_modal->show();
        m_context.build_modal->raise();
    }
}

void BuildingTaps::_on_building_pressed(const QString &building_id, QWidget *node) {
    _show_building_action_menu(building_id, node);
}

// The match is exact, including case. An empty result means that the building has no second
// action, and both the menu and _open_secondary_page rely on that.
QString BuildingTaps::_building_secondary_action_label(const QString &building_id) {
    for (const auto &[id, label] : SECONDARY_ACTIONS) {
        if (building_id == QLatin1StringView(id))
            return QString::fromUtf8(label);
    }
    return {};
}

// The button comes back without a parent, so the caller has to give it one, as
// _show_building_action_menu does with the menu. Its size is fixed here, and the text is made to
// fit the button, never the other way round.
QPushButton *BuildingTaps::_create_building_action_button(const QString &text) {
    auto *button = new QPushButton(text);
    button->setFixedSize(ACTION_BUTTON_WIDTH, ACTION_BUTTON_HEIGHT);
    button->setFocusPolicy(Qt::NoFocus);
    MainContext::_apply_gold_button_theme(button);
    // The gold look with a tighter inside, so the longer labels fit the
    // fixed size; one still too long steps down from 27 px until it fits.
    ThemeRecord record = ControlTheme::record(button);
    // These margins go into a copy of the theme record, which takes effect only when it is set
    // back below. The gold theme must be applied first, as it supplies the boxes being changed; a
    // state without a box is skipped.
    for (ThemeRecord::StyleRole role :
         {ThemeRecord::StyleRole::normal, ThemeRecord::StyleRole::hover, ThemeRecord::StyleRole::focus,
          ThemeRecord::StyleRole::pressed, ThemeRecord::StyleRole::disabled}) {
        if (std::optional<StyleBox> box = record.style(role)) {
            box->content_margin = QMargins(ACTION_BUTTON_PADDING, 2, ACTION_BUTTON_PADDING, 2);
            record.set_style(role, *box);
        }
    }
    ControlTheme::set_record(button, record);
    // Padding and border count on both sides, 2 * (4 + 3) = 14 px, so a button 150 px wide would
    // leave 136 px for the text.
    const int room = ACTION_BUTTON_WIDTH - 2 * (ACTION_BUTTON_PADDING + ACTION_BUTTON_BORDER);
    // The font is set before each measurement because fontMetrics() reports the button's current
    // font; the loop leaves the first size that fits in place.
    for (int size = ACTION_BUTTON_TEXT_SIZE; size >= ACTION_BUTTON_TEXT_SIZE_MIN; --size) {
        Typography::set_text_size(button, size);
        if (button->fontMetrics().horizontalAdvance(text) <= room)
            break;
    }
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 140));
    // The button takes ownership of the effect, and a widget holds one graphics effect at a time,
    // so setting another would delete this shadow.
    button->setGraphicsEffect(shadow);
    return button;
}

// Builds the menu from the building's id, shows the building's name label while the menu is open,
// and places the buttons beside the building. An earlier menu is closed first: otherwise its
// pointers would be overwritten, and its backdrop and name label would stay on show with nothing
// left to close them through.
void BuildingTaps::_show_building_action_menu(const QString &building_id, QWidget *building_node) {
    _close_building_action_menu();
    QWidget *root = m_context.screen_root();
    auto *menu = new ModalBackdrop(root, QColor::fromRgbF(0.0f, 0.0f, 0.0f, ACTION_MENU_DIM));
    menu->setObjectName(QStringLiteral("BuildingActionMenu"));
    building_action_menu = menu;
    connect(menu, &ModalBackdrop::pressed, this, [this] {
        m_context._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        _close_building_action_menu();
    });

    if (building_node) {
        if (auto *name = building_node->findChild<QLabel *>(
                QLatin1StringView(BuildingButton::TIME_LABEL_NODE), Qt::FindDirectChildrenOnly)) {
            name->show();
            // Remembered so that closing the menu can hide the same label again.
            building_action_menu_name_label = name;
        }
    }

    // The click handlers run later, when the building's widget may have been destroyed; the
    // guarded pointer then gives null instead of a dangling address.
    const QPointer<QWidget> node(building_node);
    QPushButton *upgrade = _create_building_action_button(QStringLiteral("ارتقا"));
    upgrade->setObjectName(QStringLiteral("UpgradeButton"));
    upgrade->setParent(menu);
    building_action_menu_upgrade_button = upgrade;
    // The menu closes before the panel opens. The clicked button belongs to that menu, but it
    // outlives this handler because closing only schedules the deletion.
    connect(upgrade, &QPushButton::clicked, this, [this, building_id, node] {
        _close_building_action_menu();
        m_context._open_building_panel(building_id, node.data());
    });

    const QString secondary_label = _building_secondary_action_label(building_id);
    if (!secondary_label.isEmpty()) {
        QPushButton *secondary = _create_building_action_button(secondary_label);
        secondary->setObjectName(QStringLiteral("SecondaryButton"));
        secondary->setParent(menu);
        building_action_menu_secondary_button = secondary;
        connect(secondary, &QPushButton::clicked, this, [this, building_id, node] {
            _close_building_action_menu();
            _open_secondary_page(building_id, node.data());
        });
    }

    // Both buttons are already children at this point; Qt does not show a child by itself when it
    // joins a parent that is already visible.
    m_context.add_overlay(menu, LayerHost::BUILDING_ACTION_MENU);
    _reposition_building_action_menu(building_node);
    // Again once this frame's layout has run.
    QTimer::singleShot(0, menu, [this, node] {
        if (node)
            _reposition_building_action_menu(node);
    });
}

// Does nothing once the menu has closed or when there is no building to stand beside. The
// building's box, the free area and the resulting positions are all in the root's coordinates.
void BuildingTaps::_reposition_building_action_menu(QWidget *building_node) {
    QWidget *upgrade = building_action_menu_upgrade_button.data();
    if (!building_action_menu || !upgrade || !building_node)
        return;
    QWidget *root = m_context.screen_root();
    // The zoom is in the node's size: the views lay their buttons out zoomed.
    const QRectF on_screen(QPointF(building_node->mapTo(root, QPoint(0, 0))), QSizeF(building_node->size()));
    QWidget *secondary = building_action_menu_secondary_button.data();
    const action_menu_placement::Placement placed =
        action_menu_placement::place(on_screen, _free_menu_area(building_node), upgrade->size(), secondary);
    upgrade->move(placed.upgrade.topLeft());
    if (secondary && placed.secondary)
        secondary->move(placed.secondary->topLeft());
}

// Starts from the screen less its inset and cuts it down to the building's village view, then past
// the toggle and the navigation column. Each step can only shrink the area. If less than one
// button's width or height remains, the inset screen is returned instead, so the caller gets a
// usable area even when the cuts overlap.
QRect BuildingTaps::_free_menu_area(QWidget *building_node) const {
    QWidget *root = m_context.screen_root();
    const int inset = ACTION_MENU_SCREEN_INSET;
    const QRect screen = root->rect().adjusted(inset, inset, -inset, -inset);
    QRect area = screen;
    // Its own view, under the header.
    for (QWidget *node = building_node->parentWidget(); node && node != root; node = node->parentWidget()) {
        if (qobject_cast<VillageView *>(node)) {
            area &=
                QRect(node->mapTo(root, QPoint(0, 0)), node->size()).adjusted(inset, inset, -inset, -inset);
            // Only the nearest village view above the building limits the area; views further up
            // are not looked at.
            break;
        }
    }
    // Clear of the drawer's toggle on the left edge and the navigation
    // column on the right, over their whole height.
    const auto shown = [root](const char *name) {
        auto *widget = root->findChild<QWidget *>(QLatin1StringView(name));
        // A control that is missing or not visible gives a null rectangle, which the checks below
        // take as no limit.
        return widget && widget->isVisible() ? QRect(widget->mapTo(root, QPoint(0, 0)), widget->size())
                                             : QRect();
    };
    // QRect::right() is the last column inside, hence the + 1: a toggle at 0 that is 40 wide ends
    // at 39, and with an inset of 8 the area starts at 48.
    if (const QRect toggle = shown(DRAWER_TOGGLE_NODE); !toggle.isNull())
        area.setLeft(std::max(area.left(), toggle.right() + 1 + inset));
    // The mirror case: navigation starting at 900 with an inset of 8 makes 891 the last free
    // column.
    if (const QRect navigation = shown(NAVIGATION_NODE); !navigation.isNull())
        area.setRight(std::min(area.right(), navigation.left() - 1 - inset));
    // A screen too small for that keeps the whole screen.
    if (area.width() < ACTION_BUTTON_WIDTH || area.height() < ACTION_BUTTON_HEIGHT)
        return screen;
    return area;
}

// Can be called with no menu open, as _show_building_action_menu does each time. The menu
// disappears at once but is deleted later, because the press that closes it may come from the menu
// or one of its buttons.
void BuildingTaps::_close_building_action_menu() {
    if (QWidget *menu = building_action_menu.data()) {
        menu->hide();
        menu->deleteLater();
    }
    // Cleared right away instead of waiting for the deletion, so a placement call still queued
    // finds no menu and returns.
    building_action_menu = nullptr;
    building_action_menu_upgrade_button = nullptr;
    building_action_menu_secondary_button = nullptr;
    if (QLabel *name = building_action_menu_name_label.data())
        name->hide();
    building_action_menu_name_label = nullptr;
}

// Five ids have a page of their own. The last branch takes the other ids of the action table to
// the training panel, so an id added to the table without a branch here opens training too; an id
// outside the table opens nothing.
void BuildingTaps::_open_secondary_page(const QString &building_id, QWidget *building_node) {
    if (building_id == u"Marketplace")
        m_context._open_market_trade_page();
    else if (building_id == u"Armory")
        m_context._open_weapon_upgrade_page();
    else if (building_id == u"Hospital")
        m_context._open_treatment_page();
    else if (building_id == u"Temple")
        m_context._open_conversion_page();
    else if (building_id == u"HouseOfKnowledge")
        m_context._open_evolution_tree_page();
    else if (!_building_secondary_action_label(building_id).isEmpty())
        m_context._open_training_panel(building_id, building_node);
}
