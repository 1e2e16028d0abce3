// The activity drawer's controls: the layer, the dimmed backdrop, the panel
// with its list and the edge toggle; opening, closing and fitting them to the
// screen; and where each kind of row leads.
#include "main/ActivityDrawer.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Overlay.h"
#include "kit/PictureButton.h"
#include "kit/TabContainer.h"
#include "kit/Typography.h"
#include "kit/style/RtlText.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEasingCurve>
#include <QEvent>
#include <QFrame>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int DRAWER_MARGIN = 14;
constexpr int LIST_SPACING = 9;
constexpr int LIST_MARGIN = 4;
constexpr int TOGGLE_TEXT_SIZE = 29;
constexpr int VILLAGE_TAB = 0;

const QString CLOSED_MARK = QStringLiteral("<");
const QString OPEN_MARK = QStringLiteral(">");

} // namespace

ActivityDrawer::ActivityDrawer(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

QSize ActivityDrawer::drawer_size() const {
    const QSize screen = m_context.screen_root()->size();
    const int width = std::min(DRAWER_MAX_WIDTH, static_cast<int>(DRAWER_WIDTH_SHARE * screen.width()));
    const int height = std::max(DRAWER_MIN_HEIGHT, screen.height() - drawer_top() - DRAWER_BOTTOM_ROOM);
    return {width, height};
}

int ActivityDrawer::drawer_top() const {
    // A header of two lines pushes the drawer down by the second.
    return DRAWER_TOP + m_context.header_growth();
}

int ActivityDrawer::toggle_top() const {
    const int height = m_context.screen_root()->height();
    // On a short screen the two bounds cross; the lower one wins.
    const int top = std::min(static_cast<int>(TOGGLE_TOP_SHARE * height), height - TOGGLE_BOTTOM_ROOM);
    return std::max(TOGGLE_MIN_TOP, top);
}

void ActivityDrawer::_build_activity_drawer() {
    if (activity_drawer_layer)
        return;
    QWidget *root = m_context.screen_root();
    auto *layer = new PassThroughOverlay(root);
    layer->setObjectName(QStringLiteral("VillageActivityDrawerLayer"));
    activity_drawer_layer = layer;

    auto *backdrop = new ModalBackdrop(layer, QColor(0, 0, 0, 255 * BACKDROP_ALPHA_PERCENT / 100));
    backdrop->setObjectName(QStringLiteral("VillageActivityDrawerBackdrop"));
    backdrop->hide();
    activity_drawer_backdrop = backdrop;
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        // The press only closes: nothing under it reacts, not even to the release.
        m_context._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        _close_activity_drawer();
    });

    // A plain widget: its theme's padding does not add to the margins.
    auto *drawer = new QWidget(layer);
    drawer->setObjectName(QStringLiteral("VillageActivityDrawer"));
    MainContext::_apply_gold_panel_theme(drawer);
    auto *column = new QVBoxLayout(drawer);
    column->setContentsMargins(DRAWER_MARGIN, DRAWER_MARGIN, DRAWER_MARGIN, DRAWER_MARGIN);
    column->setSpacing(0);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("List"));
    auto *lines = new QVBoxLayout(list);
    // Clear of the scroll bar, so right-aligned texts never touch it.
    lines->setContentsMargins(LIST_MARGIN, LIST_MARGIN, LIST_MARGIN, LIST_MARGIN);
    lines->setSpacing(LIST_SPACING);
    auto *scroll =
        MobileScroll::new_see_through_list(list, QStringLiteral("Scroll"), MobileScroll::DEAD_ZONE);
    column->addWidget(scroll, 1);
    activity_drawer = drawer;
    activity_drawer_list = list;
    m_scroll = scroll;

    auto *toggle = new QPushButton(CLOSED_MARK, layer);
    toggle->setObjectName(QStringLiteral("VillageActivityDrawerToggle"));
    toggle->setFixedSize(TOGGLE_SIZE);
    MainContext::_apply_gold_button_theme(toggle);
    Typography::set_text_size(toggle, TOGGLE_TEXT_SIZE);
    // An arrow, not a word: right-to-left text would mirror it.
    set_text_direction(toggle, Qt::LeftToRight);
    activity_drawer_toggle = toggle;
    connect(toggle, &QPushButton::clicked, this, &ActivityDrawer::_toggle_activity_drawer);

    m_context.add_overlay(layer, LayerHost::ACTIVITY_DRAWER);
    _reposition_activity_drawer();
    _refresh_activity_drawer();

    m_root = root;
    root->installEventFilter(this);
    QTimer::singleShot(0, this, &ActivityDrawer::_reposition_activity_drawer);
}

bool ActivityDrawer::eventFilter(QObject *watched, QEvent *event) {
    // The screen is compared by address only: it may be on its way out.
    if (event->type() == QEvent::Resize && watched == m_root)
        _reposition_activity_drawer();
    return QObject::eventFilter(watched, event);
}

void ActivityDrawer::_reposition_activity_drawer() {
    if (!activity_drawer || !activity_drawer_toggle)
        return;
    // A slide under way would carry on towards the old size.
    if (m_slide)
        m_slide->stop();
    const QSize size = drawer_size();
    const bool open = m_context.activity_drawer_open;
    activity_drawer->setGeometry(open ? 0 : -size.width(), drawer_top(), size.width(), size.height());
    activity_drawer_toggle->move(open ? size.width() : 0, toggle_top());
}

void ActivityDrawer::_toggle_activity_drawer() {
    if (!activity_drawer || !activity_drawer_toggle)
        return;
    const bool open = !m_context.activity_drawer_open;
    m_context.activity_drawer_open = open;
    if (activity_drawer_backdrop)
        activity_drawer_backdrop->setVisible(open);
    const int width = activity_drawer->width();
    activity_drawer_toggle->setText(open ? OPEN_MARK : CLOSED_MARK);
    if (open) {
        MainContext::ArmyAlerts &alerts = m_context.army_alerts;
        QAbstractButton *alerts_toggle = alerts.army_alert_visibility_toggle.data();
        if (!alerts.army_alerts_collapsed && alerts_toggle && !alerts_toggle->isHidden())
            m_context._toggle_army_alert_visibility();
        // An opened drawer is always current.
        _refresh_activity_drawer();
    }
    slide_to(open ? 0 : -width, open ? width : 0);
}

void ActivityDrawer::_close_activity_drawer() {
    if (m_context.activity_drawer_open)
        _toggle_activity_drawer();
}

void ActivityDrawer::slide_to(int drawer_x, int toggle_x) {
    if (m_slide)
        m_slide->stop();
    auto *group = new QParallelAnimationGroup(this);
    const auto add = [group](QWidget *target, QPoint end) {
        auto *move = new QPropertyAnimation(target, "pos", group);
        move->setDuration(SLIDE_MSEC);
        move->setEasingCurve(QEasingCurve::OutQuad);
        move->setEndValue(end);
        group->addAnimation(move);
    };
    add(activity_drawer, QPoint(drawer_x, activity_drawer->y()));
    add(activity_drawer_toggle, QPoint(toggle_x, activity_drawer_toggle->y()));
    m_slide = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ActivityDrawer::is_sliding() const {
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

bool ActivityDrawer::toggle_holds(QPoint screen_point) const {
    QWidget *toggle = activity_drawer_toggle.data();
    if (!toggle || !toggle->isVisible())
        return false;
    return QRect(toggle->mapTo(m_context.screen_root(), QPoint(0, 0)), toggle->size()).contains(screen_point);
}

// ---- where the rows lead ----

void ActivityDrawer::show_city_view() {
    TabContainer *tabs = m_context.main_tabs;
    if (tabs) {
        const bool changes = tabs->current_tab() != VILLAGE_TAB;
        tabs->set_current_tab(VILLAGE_TAB);
        // A page that changed has run the selection through the change notice.
        if (!changes)
            m_context._sync_navigation_selection(VILLAGE_TAB);
    }
    m_context._on_village_center_pressed();
}

void ActivityDrawer::_open_build_activity(const BuildQueueEntry &q) {
    _close_activity_drawer();
    show_city_view();
    // A new building shows on its plot with its progress; the fields are
    // not in the city view, so their upgrades open no panel.
    if (!q.plot_name.isEmpty())
        return;
    if (PictureButton *node = m_context._find_city_building_node(q.building_id))
        m_context._open_building_panel(q.building_id, node);
}

void ActivityDrawer::_open_training_activity(const QString &building_id) {
    _close_activity_drawer();
    show_city_view();
    m_context._open_training_panel(building_id, m_context._find_city_building_node(building_id));
}

void ActivityDrawer::_open_research_activity(const ResearchQueueEntry &) {
    _close_activity_drawer();
    m_context._open_evolution_tree_page();
}

void ActivityDrawer::_open_weapon_upgrade_activity() {
    _close_activity_drawer();
    m_context._open_weapon_upgrade_page();
}

void ActivityDrawer::_open_treatment_activity() {
    _close_activity_drawer();
    m_context._open_treatment_page();
}

void ActivityDrawer::_open_conversion_activity() {
    _close_activity_drawer();
    m_context._open_conversion_page();
}

void ActivityDrawer::_open_merchant_activity() {
    _close_activity_drawer();
    // Signed in the page opens once the market has answered; it switches
    // to its merchants itself then.
    m_context._open_market_merchant_page();
}
