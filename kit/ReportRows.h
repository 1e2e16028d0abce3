#pragma once

#include <QColor>
#include <QString>

class QWidget;

// A report page's row of a label and its value, added at the end of
// `body`'s layout: a gold panel at least 48 px tall, the label at the right
// taking the free width, the value beside it in a column of 230 px (on a
// phone three fifths of the row); both wrap inside the row. Nothing without a body or its layout.
void _add_report_table_row(QWidget *body, const QString &label_text, const QString &value_text,
                           const QColor &value_colour = QColor::fromRgbF(0.08f, 0.06f, 0.03f));

// The title of a report kind: "spy", "battle", anything else.
QString _report_kind_title(const QString &kind);
