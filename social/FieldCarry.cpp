/*
 * Saves the contents of a page's named input fields before the page is rebuilt and writes them
 * into the new fields afterwards. capture() walks the old widget tree and fills a map from object
 * name to value, noting the focused field and its cursor; restore() walks the new tree and looks
 * each name up. They have to run in that order with the same page key, and since restore() empties
 * the map, a capture serves one rebuild.
 */
#include "social/FieldCarry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

namespace {

// The value a field holds, or none for a control that is no field.
QVariant value_of(const QWidget *control) {
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    // Kept by index, not by caption, so the same choice comes back only if the rebuilt list has
    // the same order.
    if (const auto *choice = qobject_cast<const QComboBox *>(control))
        return choice->currentIndex();
    if (const auto *number = qobject_cast<const QSpinBox *>(control))
        return number->value();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->toPlainText();
    // An invalid QVariant means "no field". An empty line edit still gives a valid one, so a text
    // the player cleared stays cleared.
    return {};
}

// Signals are not blocked, so slots wired to a field's changes run while it is refilled.
void set_value(QWidget *control, const QVariant &value) {
    if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->setText(value.toString());
        // From its start, as the page built it; a focused field gets its
        // own cursor back.
        line->setCursorPosition(0);
    } else if (auto *choice = qobject_cast<QComboBox *>(control)) {
        const int index = value.toInt();
        // The new list may be shorter: index 4 in a list of three is ignored and the page's own
        // choice stands. So is -1, which means nothing was chosen.
        if (index >= 0 && index < choice->count())
            choice->setCurrentIndex(index);
    } else if (auto *number = qobject_cast<QSpinBox *>(control)) {
        number->setValue(value.toInt());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(control)) {
        text->setPlainText(value.toString());
    }
}

int cursor_of(const QWidget *control) {
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->cursorPosition();
    return -1;
}

} // namespace

void FieldCarry::capture(const QWidget *root, const QString &page_key) {
    m_page_key = page_key;
    m_values.clear();
    m_focused.clear();
    m_cursor = -1;
    // Without a root the old values are already gone, but the refill marks wait for the next
    // capture.
    if (!root)
        return;
    const QWidget *focus = QApplication::focusWidget();
    for (const QWidget *control : root->findChildren<QWidget *>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || m_refill.contains(name))
            continue;
        const QVariant value = value_of(control);
        if (!value.isValid())
            continue;
        m_values.insert(name, value);
        if (control == focus) {
            m_focused = name;
            m_cursor = cursor_of(control);
        }
    }
    m_refill.clear();
}

void FieldCarry::restore(QWidget *root, const QString &page_key) {
    if (root && page_key == m_page_key && !m_values.isEmpty()) {
        for (QWidget *control : root->findChildren<QWidget *>()) {
            const auto found = m_values.constFind(control->objectName());
            // The name alone is not enough: the new page may give it to a label or a button, which
            // has no value to set.
            if (found == m_values.constEnd() || !value_of(control).isValid())
                continue;
            set_value(control, *found);
            if (found.key() == m_focused) {
                // Comes after set_value(), which leaves the cursor of a line edit at 0; the
                // remembered position is set last so that it stands.
                control->setFocus(Qt::OtherFocusReason);
                if (auto *line = qobject_cast<QLineEdit *>(control); line && m_cursor >= 0)
                    line->setCursorPosition(m_cursor);
            }
        }
    }
    m_values.clear();
    m_focused.clear();
    m_cursor = -1;
}

void FieldCarry::refill(const QString &field_name) {
    m_refill.insert(field_name);
}
