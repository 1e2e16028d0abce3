#pragma once

class QLayout;
class QWidget;

// Takes the child controls of a list or page away before it is filled anew:
// each is hidden, leaves the parent's layout, loses the names a search could
// find it by, and is freed once the current event is done (so a child may
// call this from its own click). The children keep their parent until then:
// moving a control with a style sheet of its own to another parent restyles
// it and all it holds, which cost more than building the list again.
void retire_child_controls(QWidget *parent);
// The same for one control: hidden, out of its parent's layout, nameless,
// freed once the current event is done.
void retire_control(QWidget *control);
// Puts `replacement` where `control` sits in its parent's layout (the same
// box, place, stretch and alignment) and retires `control`. False, and
// nothing done, when no box layout of the parent holds `control`.
bool replace_control(QWidget *control, QWidget *replacement);
// Empties a layout before it is filled anew: every control it holds is
// hidden and out of the tree at once (no search or layout pass meets it),
// freed once the current event is done, so one of them may call this from
// its own click; stretches and spacers go with it.
void empty_layout(QLayout *layout);
// Whether the control was taken away and waits to be freed.
bool is_retired_control(const QWidget *control);
