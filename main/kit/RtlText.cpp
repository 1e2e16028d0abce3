#include "main/kit/RtlText.h"

#include <QLabel>

// A label has no children, so its own layout direction sets only the base
// direction of its text; AlignAbsolute keeps "right" meaning right.
void apply_rtl_text(QLabel *label) {
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | (label->alignment() & Qt::AlignVertical_Mask));
}

void apply_ltr_number(QLabel *label) {
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | (label->alignment() & Qt::AlignVertical_Mask));
}
