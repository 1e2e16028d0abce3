#include "kit/MobileScroll.h"

#include "kit/ScrollDrag.h"
#include "kit/TextureRect.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QDial>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariant>

namespace {

constexpr const char *TOUCH_MODE_MARK = "touch_mode";
constexpr const char *DEADZONE_MARK = "scroll_deadzone";

bool is_picture(const QWidget *control) {
    if (qobject_cast<const TextureRect *>(control))
        return true;
    const auto *label = qobject_cast<const QLabel *>(control);
    return label && !label->pixmap().isNull();
}

bool is_text_field(const QWidget *control) {
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QPlainTextEdit *>(control))
        return true;
    // Rich text that only shows (a browser) is not a field.
    const auto *text = qobject_cast<const QTextEdit *>(control);
    return text && !text->isReadOnly();
}

// A box, a grid or a margin container: a plain widget that only lays out.
bool is_plain_container(const QWidget *control) {
    return control->metaObject() == &QWidget::staticMetaObject;
}

// A framed panel that holds other controls.
bool is_panel_container(const QWidget *control) {
    return control->metaObject() == &QFrame::staticMetaObject;
}

QScrollArea *nearest_scroll(const QWidget *control) {
    for (QWidget *up = control ? control->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            return scroll;
    }
    return nullptr;
}

} // namespace

void MobileScroll::set_touch_mode(QWidget *control, TouchMode mode) {
    if (!control)
        return;
    control->setProperty(TOUCH_MODE_MARK, static_cast<int>(mode));
    // A label or picture that ignores touches lets them through to what lies
    // behind it. Containers only carry the mark: Qt would skip their whole
    // branch, and a plain container passes presses up by itself anyway.
    if (qobject_cast<QLabel *>(control) || qobject_cast<TextureRect *>(control))
        control->setAttribute(Qt::WA_TransparentForMouseEvents, mode == TouchMode::ignore);
    // A control that passes its touches on lets its list scroll by dragging.
    if (mode == TouchMode::pass) {
        if (ScrollDrag *drag = ScrollDrag::of(nearest_scroll(control), false))
            drag->watch(control);
    }
}

MobileScroll::TouchMode MobileScroll::touch_mode(const QWidget *control) {
    if (!control)
        return TouchMode::stop;
    const QVariant mark = control->property(TOUCH_MODE_MARK);
    if (!mark.isValid())
        return TouchMode::stop;
    const int mode = mark.toInt();
    if (mode == static_cast<int>(TouchMode::pass))
        return TouchMode::pass;
    if (mode == static_cast<int>(TouchMode::ignore))
        return TouchMode::ignore;
    return TouchMode::stop;
}

QScrollArea *MobileScroll::new_see_through_list(QWidget *body, const QString &name, int dead_zone) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    set_scroll_deadzone(scroll, dead_zone);
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    scroll->setWidget(body);
    // Only after the hand-over: taking the body turns its background fill on.
    body->setAutoFillBackground(false);
    return scroll;
}

void MobileScroll::set_scroll_deadzone(QScrollArea *scroll, int pixels) {
    if (!scroll)
        return;
    pixels = qMax(0, pixels);
    scroll->setProperty(DEADZONE_MARK, pixels);
    const bool existed = ScrollDrag::of(scroll, false) != nullptr;
    ScrollDrag *drag = ScrollDrag::of(scroll, pixels > 0);
    if (!drag)
        return;
    drag->set_dead_zone(pixels);
    if (existed)
        return;
    // Controls that already let the container see their touches.
    for (QWidget *control : scroll->viewport()->findChildren<QWidget *>()) {
        if (touch_mode(control) == TouchMode::pass && nearest_scroll(control) == scroll)
            drag->watch(control);
    }
}

int MobileScroll::scroll_deadzone(const QScrollArea *scroll) {
    return scroll ? scroll->property(DEADZONE_MARK).toInt() : 0;
}

void MobileScroll::configure_all_mobile_scrolls(QWidget *root) {
    if (!root)
        return;
    for (QScrollArea *scroll : root->findChildren<QScrollArea *>()) {
        set_scroll_deadzone(scroll, DEAD_ZONE);
        configure_mobile_scroll_branch(scroll);
    }
}

void MobileScroll::configure_mobile_scroll_branch(QObject *node) {
    if (!node)
        return;
    if (auto *control = qobject_cast<QWidget *>(node))
        make_mobile_scroll_child_friendly(control);
    for (QObject *child : node->children())
        configure_mobile_scroll_branch(child);
}

void MobileScroll::make_mobile_scroll_child_friendly(QWidget *control) {
    if (!control || qobject_cast<QScrollArea *>(control) || !has_scroll_ancestor(control))
        return;
    // Qt's own parts of a scroll area (its viewport, its bars) keep their ways.
    if (control->objectName().startsWith(QLatin1StringView("qt_")))
        return;
    if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QAbstractSlider *>(control) ||
        is_text_field(control)) {
        set_touch_mode(control, TouchMode::pass);
    } else if (is_panel_container(control)) {
        set_touch_mode(control, TouchMode::pass);
    } else if (is_picture(control)) {
        const bool interactive = control->property(INTERACTIVE_TEXTURE_MARK).toBool();
        set_touch_mode(control, interactive ? TouchMode::pass : TouchMode::ignore);
    } else if (qobject_cast<QLabel *>(control) || is_plain_container(control)) {
        set_touch_mode(control, TouchMode::ignore);
    } else if (touch_mode(control) == TouchMode::stop) {
        set_touch_mode(control, TouchMode::pass);
    }
}

bool MobileScroll::has_scroll_ancestor(const QWidget *control) {
    return nearest_scroll(control) != nullptr;
}

Qt::Orientations MobileScroll::drag_axes(const QWidget *control) {
    if (!control || !control->isEnabled())
        return {};
    // A dial turns under the finger rather than sliding along an axis.
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(control);
        slider && !qobject_cast<const QDial *>(slider)) {
        if (slider->minimum() == slider->maximum())
            return {};
        return slider->orientation();
    }
    const auto *scroll = qobject_cast<const QScrollArea *>(control);
    if (!scroll || scroll_deadzone(scroll) <= 0)
        return {};
    Qt::Orientations axes;
    if (scroll->horizontalScrollBar()->maximum() > scroll->horizontalScrollBar()->minimum())
        axes |= Qt::Horizontal;
    if (scroll->verticalScrollBar()->maximum() > scroll->verticalScrollBar()->minimum())
        axes |= Qt::Vertical;
    return axes;
}
