#include "kit/ReportRows.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

// The value's column where the row has room: the label takes the rest. On a
// phone, where 230 px would leave the label none, the two share the row two
// to three. Both wrap within what they get and never widen the row.
constexpr int VALUE_WIDTH = 230;
constexpr int LABEL_SHARE = 2;
constexpr int VALUE_SHARE = 3;

QSizePolicy wrapping_policy() {
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

} // namespace

void _add_report_table_row(QWidget *body, const QString &label_text, const QString &value_text,
                           const QColor &value_colour) {
    if (!body || !body->layout())
        return;
    auto *panel = new QFrame(body);
    panel->setObjectName(QStringLiteral("ReportTableRow"));
    MainContext::_apply_gold_panel_theme(panel);
    panel->setMinimumHeight(48);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(panel);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *label = new WrapLabel(label_text, panel);
    label->setObjectName(QStringLiteral("ReportRowLabel"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setSizePolicy(wrapping_policy());
    apply_rtl_text(label);
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Theme::set_text_colour(label, Theme::rgb(0.38, 0.25, 0.1));
    row->addWidget(label, LABEL_SHARE);

    // Server text: it wraps within the row instead of widening it.
    auto *value = new WrapLabel(value_text, panel);
    value->setObjectName(QStringLiteral("ReportRowValue"));
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setSizePolicy(wrapping_policy());
    apply_rtl_text(value);
    value->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    value->setMaximumWidth(VALUE_WIDTH);
    Theme::set_text_colour(value, value_colour);
    row->addWidget(value, VALUE_SHARE);
    body->layout()->addWidget(panel);
}

QString _report_kind_title(const QString &kind) {
    if (kind == QLatin1String("spy"))
        return QStringLiteral("جاسوسی");
    if (kind == QLatin1String("battle"))
        return QStringLiteral("نبرد");
    return QStringLiteral("گزارش نظامی");
}
