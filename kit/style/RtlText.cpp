/*
 * Sets the text direction of single controls and answers whether one was set on purpose.
 * set_text_direction writes the TEXT_DIRECTION_MARK property on the control, then turns the label,
 * line edit or document itself; the two queries read that mark first, so both sides have to agree
 * on the integer it holds. apply_ltr_number takes this path, while apply_rtl_text sets the label
 * directly and leaves no mark.
 */
#include "kit/style/RtlText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace {

QTextDocument *document_of(QWidget *control) {
    if (auto *text = qobject_cast<QTextEdit *>(control))
        return text->document();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        return plain->document();
    return nullptr;
}

const QTextDocument *document_of(const QWidget *control) {
    return document_of(const_cast<QWidget *>(control));
}

} // namespace

// A label has no children, so its own layout direction sets only the base
// direction of its text; AlignAbsolute keeps "right" meaning right.
void apply_rtl_text(QLabel *label) {
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | (label->alignment() & Qt::AlignVertical_Mask));
}

void apply_ltr_number(QLabel *label) {
    set_text_direction(label, Qt::LeftToRight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | (label->alignment() & Qt::AlignVertical_Mask));
}

void set_text_direction(QWidget *control, Qt::LayoutDirection direction) {
    if (!control)
        return;
    control->setProperty(TEXT_DIRECTION_MARK, static_cast<int>(direction));
    if (qobject_cast<QLabel *>(control) || qobject_cast<QLineEdit *>(control)) {
        control->setLayoutDirection(direction);
    } else if (QTextDocument *document = document_of(control)) {
        QTextOption option = document->defaultTextOption();
        option.setTextDirection(direction);
        // defaultTextOption hands out a copy, so the changed option has to be set back to reach
        // the document.
        document->setDefaultTextOption(option);
    }
    control->update();
}

bool has_explicit_ltr_text(const QWidget *control) {
    if (!control)
        return false;
    const QVariant mark = control->property(TEXT_DIRECTION_MARK);
    // A mark settles the answer: one that says right to left gives false without a look at the
    // control.
    if (mark.isValid())
        return mark.toInt() == Qt::LeftToRight;
    if (qobject_cast<const QLabel *>(control) || qobject_cast<const QLineEdit *>(control))
        return control->testAttribute(Qt::WA_SetLayoutDirection) &&
               control->layoutDirection() == Qt::LeftToRight;
    if (const QTextDocument *document = document_of(control))
        return document->defaultTextOption().textDirection() == Qt::LeftToRight;
    return false;
}

bool draws_rtl_text(const QWidget *control) {
    if (!control)
        return false;
    const QVariant mark = control->property(TEXT_DIRECTION_MARK);
    return mark.isValid() && mark.toInt() == Qt::RightToLeft;
}
