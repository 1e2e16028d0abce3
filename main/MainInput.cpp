// The main screen's input handler: the steps that every pointer event passes
// before any control sees it. Steps are numbered by their place in the
// order; the village views add theirs around these.
#include "kit/InputRouter.h"
#include "kit/TabContainer.h"
#include "main/Main.h"

#include <QWidget>

namespace {

// While a block runs every pointer event is swallowed.
constexpr int TOUCH_BLOCK_STEP = 6;
// A press outside the popup slot's popup closes it and goes no further.
constexpr int POPUP_SLOT_STEP = 8;
constexpr int POPUP_CLOSE_BLOCK_MSEC = 260;

} // namespace

void Main::_install_input_steps() {
    using Verdict = InputRouter::Verdict;
    m_input_router->add_step(TOUCH_BLOCK_STEP, [this](const PointerInput &input) {
        if (!input.is_pointer() || !touch_block_running())
            return Verdict::go_on;
        if (input.kind == PointerInput::Kind::touch_release ||
            input.kind == PointerInput::Kind::mouse_release)
            _on_blocked_release(input);
        // A finger that goes down now is never recorded: its press reaches nothing.
        return Verdict::swallow;
    });
    m_input_router->add_step(POPUP_SLOT_STEP, [this](const PointerInput &input) {
        return _close_popup_slot_on_press_outside(input) ? Verdict::swallow : Verdict::go_on;
    });
    _install_village_input_steps();
}

bool Main::_close_popup_slot_on_press_outside(const PointerInput &input) {
    QWidget *popup = resource_details_popup.data();
    if (!popup || !input.is_press())
        return false;
    const QRect on_screen(popup->mapTo(this, QPoint(0, 0)), popup->size());
    if (on_screen.contains(input.point))
        return false;
    _block_followup_touch(POPUP_CLOSE_BLOCK_MSEC);
    _set_popup_slot(nullptr);
    return true;
}

// The finger's records are already gone (every release forgets them first).
void Main::_on_blocked_release(const PointerInput &input) {
    if (input.kind == PointerInput::Kind::touch_release && main_tabs->current_tab() == WORLD_MAP_TAB &&
        _world_map_tracks_finger(input.finger))
        _hand_release_to_world_map(input);
    else
        _cancel_village_gesture();
}
