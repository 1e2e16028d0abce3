#pragma once

class QWidget;

// Takes the child controls of a list or page away before it is filled anew:
// each is hidden, leaves the parent's layout, loses the names a search could
// find it by, and is freed once the current event is done (so a child may
// call this from its own click). The children keep their parent until then:
// moving a control with a style sheet of its own to another parent restyles
// it and all it holds, which cost more than building the list again.
void retire_child_controls(QWidget *parent);
// Whether the control was taken away and waits to be freed.
bool is_retired_control(const QWidget *control);
