#include "main/kit/MainContext.h"

#include "main/kit/MobileScroll.h"
#include "online/OnlineClient.h"

MainContext::~MainContext() = default;

bool MainContext::is_authenticated() {
    return online_client().is_authenticated();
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
