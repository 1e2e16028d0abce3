// The floating events button gives way to the pages that fill the screen.
#include "main/Main.h"

#include <QAbstractButton>

namespace {

bool is_open(const QPointer<QWidget> &page) {
    return page && !page->isHidden();
}

bool is_shown(const QWidget *widget) {
    return widget && widget->isVisible();
}

} // namespace

bool Main::_full_screen_page_open() const {
    // The build list lies on the village page, below every floating control.
    if (is_shown(build_modal) || is_shown(upgrade_modal) || modals.build_confirmation_modal)
        return true;
    for (const QPointer<QWidget> &page :
         {modals.evolution_tree_modal, modals.market_trade_modal, modals.weapon_upgrade_modal,
          modals.treatment_modal, modals.conversion_modal, modals.clash_training_modal,
          modals.gold_store_modal, modals.item_store_modal, modals.liveops_modal}) {
        if (is_open(page))
            return true;
    }
    return is_shown(modals.village_details_modal) || is_shown(modals.personal_profile_modal);
}

void Main::_sync_events_button() {
    QAbstractButton *events = header.events_button.data();
    if (!events)
        return;
    const bool wanted = !_full_screen_page_open();
    // Only a change touches the button: this runs every frame.
    if (events->isHidden() == wanted)
        events->setVisible(wanted);
}
