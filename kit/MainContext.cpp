/*
 * Holds the behaviour the screens share through MainContext: the sign-in check, the army alert
 * toggle, layers and the popup slot, the touch block, asset lookup and modal dismissal. Singletons
 * and the root widget are reached through the virtual accessors, so the code here depends on no
 * concrete screen. The empty bodies and null or zero results are defaults of virtual methods, in
 * force until a derived class overrides them. Optional screens are reached through hooks that may
 * be unset. Dismissing a modal feeds the touch block, which compares its deadline with the same
 * monotonic clock that set it.
 */
#include "kit/MainContext.h"

#include "kit/LayerHost.h"
#include "kit/MobileScroll.h"
#include "online/OnlineClient.h"
#include "rules/ResourceAmounts.h"
#include "state/GameManager.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

#include <algorithm>

MainContext::~MainContext() = default;

bool MainContext::is_authenticated() {
    return online_client().is_authenticated();
}

bool MainContext::_online_state_upload_allowed() {
    return is_authenticated() && game_manager().has_applied_online_village();
}

void MainContext::_apply_soundtrack_settings() {}

void MainContext::_on_music_volume_changed(double, QLabel *) {}

void MainContext::_return_to_sign_in() {}

// The null result means "not found", so a caller has to test it before using the button.
PictureButton *MainContext::_find_city_plot_by_name(const QString &) {
    return nullptr;
}

PictureButton *MainContext::_find_city_plot_by_building_id(const QString &) {
    return nullptr;
}

void MainContext::_resize_building_label(QLabel *) {}

void MainContext::_set_town_hall_level_texture(QWidget *, int) {}

void MainContext::_update_upgrade_ui() {}

void MainContext::_flush_new_controls() {}

void MainContext::_set_city_building_visual(QWidget *, const QString &, double) {}

void MainContext::_ensure_city_build_progress_overlay(QWidget *) {}

void MainContext::_setup_building_labels(QWidget *, const QString &) {}

void MainContext::_apply_building_label_anchor(QLabel *, bool) {}

void MainContext::_apply_building_label_readability_bg(QLabel *) {}

PictureButton *MainContext::_find_city_building_node(const QString &) {
    return nullptr;
}

void MainContext::_on_plot_pressed(QWidget *) {}

void MainContext::_on_building_pressed(const QString &, QWidget *) {}

void MainContext::_close_building_action_menu() {}

void MainContext::_open_building_panel(const QString &, QWidget *) {}

void MainContext::_open_training_panel(const QString &, QWidget *) {}

void MainContext::_open_evolution_tree_page() {}

void MainContext::_close_activity_drawer() {}

int MainContext::header_growth() {
    return 0;
}

void MainContext::_toggle_army_alert_visibility() {
    // The flag flips even when the column or the toggle doesn't exist; each widget is then updated
    // only if its QPointer still holds one.
    const bool collapsed = !army_alerts.army_alerts_collapsed;
    army_alerts.army_alerts_collapsed = collapsed;
    if (QWidget *column = army_alerts.army_movement_alert.data())
        column->setVisible(!collapsed);
    QAbstractButton *toggle = army_alerts.army_alert_visibility_toggle.data();
    if (collapsed) {
        army_alerts.expanded_army_alert_group.clear();
        if (QWidget *timers = army_alerts.army_alert_timer_popup.data()) {
            timers->hide();
            timers->deleteLater();
        }
        // deleteLater() leaves the object alive until the event loop runs, so the QPointer would
        // still point at the dying popup; clearing it makes the popup count as closed at once.
        army_alerts.army_alert_timer_popup = nullptr;
        if (toggle) {
            toggle->setText(QStringLiteral("+"));
            toggle->setToolTip(QStringLiteral("نمایش حرکت ارتش\u200cها"));
        }
    } else if (toggle) {
        toggle->setText(QStringLiteral("\u2212"));
        toggle->setToolTip(QStringLiteral("مخفی\u200cکردن حرکت ارتش\u200cها"));
    }
}

void MainContext::_apply_heading_font(QWidget *control) const {
    Typography::apply_heading_font(control, *this);
}

void MainContext::_apply_typography_to_branch(QObject *node) const {
    Typography::apply_typography_to_branch(node, *this);
}

void MainContext::_apply_typography_to_control(QWidget *control) const {
    Typography::apply_typography_to_control(control, *this);
}

void MainContext::_apply_rtl_to_control(QWidget *control) {
    Typography::apply_rtl_to_control(control);
}

void MainContext::_configure_all_mobile_scrolls() {
    MobileScroll::configure_all_mobile_scrolls(screen_root());
}

void MainContext::_configure_mobile_scroll_branch(QObject *node) {
    MobileScroll::configure_mobile_scroll_branch(node);
}

void MainContext::_make_mobile_scroll_child_friendly(QWidget *control) {
    MobileScroll::make_mobile_scroll_child_friendly(control);
}

ResourceCosts resource_costs(const ResourceAmounts &amounts) {
    ResourceCosts costs;
    // An amount that isn't set becomes 0.0 instead of being left out. Since cost rows show the ids
    // present, a record with only wood 50 still lists the other resources at 0.
    for (const char *id : RESOURCE_IDS) {
        const QString resource_id = QLatin1StringView(id);
        costs.insert(resource_id, resource_amount(amounts, resource_id).value_or(0.0));
    }
    return costs;
}

LayerHost &MainContext::layers() {
    return *LayerHost::of(screen_root());
}

void MainContext::add_overlay(QWidget *widget, int layer) {
    // Built out of sight, the overlay gets the new-control pass before it
    // shows: its first layout then measures its controls as they are drawn,
    // rather than once before the typography and again after it.
    layers().add_overlay(widget, layer, [this] { _flush_new_controls(); });
}

void MainContext::_set_popup_slot(QWidget *popup) {
    // Putting the popup already in the slot there again keeps it; without that comparison it would
    // be hidden and freed while still in use.
    if (QWidget *previous = resource_details_popup.data(); previous && previous != popup) {
        // Gone from the screen at once; freed once the event that replaced
        // it (which may come from inside it) has run.
        previous->hide();
        previous->deleteLater();
    }
    resource_details_popup = popup;
}

double MainContext::virtual_keyboard_height() {
    return 0.0;
}

// The environment's clock wins when it is set. Otherwise one timer, shared by all callers, starts
// on the first call, so readings mean something only relative to each other.
qint64 MainContext::monotonic_msec() {
    const GameEnvironment &env = game_manager().environment();
    if (env.monotonic_msec)
        return env.monotonic_msec();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void MainContext::_block_followup_touch(int duration_msec) {
    // A shorter block can't cut a longer one: 260 ms asked at 1000 gives 1260, and 140 ms asked at
    // 1100 would end at 1240, so 1260 stays. The strict comparison in touch_block_running() ends
    // the block at exactly 1260.
    touch_block_until_msec = std::max(touch_block_until_msec, monotonic_msec() + duration_msec);
}

bool MainContext::touch_block_running() {
    return monotonic_msec() < touch_block_until_msec;
}

QString MainContext::resource_icon_path(const QString &resource_id) {
    for (const auto &[id, path] : RESOURCE_ICON_PATHS) {
        if (resource_id == QLatin1StringView(id))
            return QLatin1StringView(path);
    }
    return {};
}

bool MainContext::asset_exists(const QString &asset_path) {
    // resource_icon_path() gives an empty path for an unknown id; without this test the lookup
    // below would ask about the resource root ":/" itself.
    if (asset_path.isEmpty())
        return false;
    const GameEnvironment &env = game_manager().environment();
    return env.asset_exists ? env.asset_exists(asset_path) : QFile::exists(QStringLiteral(":/") + asset_path);
}

void MainContext::_open_clash_training_modal(const QString &building_id, QWidget *node) {
    // Calling an empty std::function throws, so an unset hook has to be skipped.
    if (hooks.open_clash_training_modal)
        hooks.open_clash_training_modal(building_id, node);
}

bool MainContext::_on_modal_outside_click(QEvent *event, QWidget *modal_node, const QString &) {
    if (!event || !modal_node)
        return false;
    QPointF point;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // This position is relative to the widget receiving the event, while the panel's geometry
        // is relative to its parent. They match because the event is the modal's own and the panel
        // its direct child.
        point = mouse->position();
        break;
    }
    case QEvent::TouchBegin: {
        const auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        point = touch->points().constFirst().position();
        break;
    }
    default:
        return false;
    }
    // A press on the panel's own ground travels up to the modal too.
    const QWidget *panel =
        modal_node->findChild<QWidget *>(QStringLiteral("Panel"), Qt::FindDirectChildrenOnly);
    // With no "Panel" child, or a hidden one, every accepted press counts as outside and closes
    // the modal.
    if (panel && panel->isVisible() && panel->geometry().contains(point.toPoint()))
        return false;
    // Blocks further pointer input before the modal disappears, so the rest of the same tap
    // doesn't land on what was underneath.
    _block_followup_touch(260);
    event->accept();
    modal_node->hide();
    return true;
}

void MainContext::_open_liveops_hub(const QString &kind) {
    // Checked before the hook, so a signed-out player gets the message even when no hub is set.
    if (!is_authenticated()) {
        _show_simple_message(QStringLiteral("این بخش فقط در حالت آنلاین در دسترس است."));
        return;
    }
    if (hooks.open_liveops_hub)
        hooks.open_liveops_hub(kind);
}
