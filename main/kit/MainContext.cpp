/*
 * Holds the part of the shared context that needs no screen of its own. Sign-in questions go to
 * the client and the game manager, and the typography and scrolling calls are passed on to their
 * helpers. The village hooks have empty defaults, which a subclass overrides.
 */
#include "main/kit/MainContext.h"

#include "main/kit/MobileScroll.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

MainContext::~MainContext() = default;

bool MainContext::is_authenticated() {
    return online_client().is_authenticated();
}

bool MainContext::_online_state_upload_allowed() {
    // The game manager is asked only when signed in, so signed-out play never uploads.
    return is_authenticated() && game_manager().has_applied_online_village();
}

// Callers must take null as "no such plot", since this default finds nothing.
PictureButton *MainContext::_find_city_plot_by_name(const QString &) {
    return nullptr;
}

PictureButton *MainContext::_find_city_plot_by_building_id(const QString &) {
    return nullptr;
}

void MainContext::_resize_building_label(QLabel *) {}

void MainContext::_set_town_hall_level_texture(QWidget *, int) {}

void MainContext::_update_upgrade_ui() {}

void MainContext::_apply_heading_font(QWidget *control) const {
    // The context passes itself as the source of the typefaces.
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
