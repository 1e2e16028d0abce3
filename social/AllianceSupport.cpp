// The member page's support section: the Embassy's figures for allied
// troops, the contingents that concern the player and their recall.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Default for `support_line`; a contingent's state line takes two less, so 15.
constexpr int FIGURE_TEXT_SIZE = 17;
const QColor WARNING_RED = Theme::rgb(0.7, 0.08, 0.05);

// The label comes back without a parent, so the caller has to add it to a layout, which then gives
// it an owner.
QLabel *support_line(const char *name, const QString &text, int size = FIGURE_TEXT_SIZE) {
    auto *label = new WrapLabel;
    label->setObjectName(QLatin1StringView(name));
    // Player names end up in these lines. As plain text, a name holding markup is shown as typed
    // instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    return label;
}

// Gives strings for the `arg()` calls that fill several places at once. Digits are plain and
// ungrouped: 12500 becomes "12500".
QString number(qint64 value) {
    return QString::number(value);
}

} // namespace

QString AllianceUI::_support_state_name(const QString &state) {
    return AllianceViews::support_state_name(state);
}

// Expects the section body to carry a QVBoxLayout already, since the cast gives null for any other
// layout.
void AllianceUI::_build_support_section(const Json &alliance) {
    auto *body = qobject_cast<QVBoxLayout *>(m_section_body->layout());
    const std::optional<AllianceViews::Support> support = AllianceViews::support(alliance);
    if (!support) {
        QLabel *label = _message(QStringLiteral("اطلاعات نیروی کمکی در دسترس نیست."));
        label->setObjectName(QStringLiteral("AllianceSectionNotice"));
        body->addWidget(label);
        // Takes up the spare height, so the notice stays at the top.
        body->addStretch(1);
        return;
    }

    auto *summary = new QFrame;
    summary->setObjectName(QStringLiteral("AllianceSupportSummary"));
    _style_panel(summary);
    auto *figures = new QVBoxLayout(summary);
    figures->setSpacing(4);
    figures->addWidget(support_line(
        "AllianceSupportCapacity",
        QStringLiteral("ظرفیت سفارتخانه: %1 / %2").arg(number(support->used), number(support->capacity))));
    figures->addWidget(support_line(
        "AllianceSupportPlaces",
        QStringLiteral("دفاع شهر: %1  |  کمپ‌ها: %2  |  در مسیر: %3")
            .arg(number(support->city_defense), number(support->camps), number(support->incoming_reserved))));
    figures->addWidget(support_line(
        "AllianceSupportSenders",
        QStringLiteral("ظرفیت آزاد: %1  |  فرستندگان: %2 / %3")
            .arg(number(support->available), number(support->active_senders), number(support->max_senders))));
    // The flag comes with the support figures; it is not worked out here from used and capacity.
    if (support->over_capacity) {
        QLabel *warning =
            support_line("AllianceSupportOverCapacity",
                         QStringLiteral("ظرفیت فعلی بیش از سقف سفارتخانه است؛ اعزام جدید ممکن نیست."));
        Theme::set_text_colour(warning, WARNING_RED);
        figures->addWidget(warning);
    }
    body->addWidget(summary);

    auto *rows_body = new QWidget;
    rows_body->setObjectName(QStringLiteral("AllianceContingentRows"));
    auto *rows = new QVBoxLayout(rows_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    // The notice goes inside the list, so the scroll area is built the same way with or without
    // contingents.
    if (support->contingents.empty()) {
        QLabel *label = _message(QStringLiteral("نیروی کمکی فعال یا در مسیر ندارید."));
        label->setObjectName(QStringLiteral("AllianceSectionNotice"));
        rows->addWidget(label);
    }
    for (const AllianceViews::Contingent &contingent : support->contingents) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("AllianceContingentCard"));
        _style_panel(card);
        auto *line = new QHBoxLayout(card);
        // Reverses the row: in a left-to-right widget the texts stand on the right and the recall
        // button on the left.
        line->setDirection(QBoxLayout::RightToLeft);
        line->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Both names go in through one `arg()` call. Chained calls would replace a "%2" inside the
        // owner's name with the host's.
        texts->addWidget(
            support_line("AllianceContingentRoute",
                         QStringLiteral("%1 <- %2").arg(contingent.owner_name, contingent.host_name)));
        QLabel *state =
            support_line("AllianceContingentState",
                         QStringLiteral("%1 نیرو — %2")
                             .arg(number(contingent.count), _support_state_name(contingent.state)),
                         FIGURE_TEXT_SIZE - 2);
        // Must follow `support_line`, which has already set the dark brown.
        Theme::set_text_colour(state, Theme::Role::text_brown);
        texts->addWidget(state);
        line->addLayout(texts, 1);
        if (contingent.can_recall) {
            auto *recall = new QPushButton(QStringLiteral("فراخوانی"), card);
            recall->setObjectName(QStringLiteral("AllianceContingentRecall"));
            recall->setMinimumHeight(42);
            _style_button(recall);
            // Copied because `contingent` belongs to the local `support`, which is gone by the
            // time the button is clicked.
            const QString id = contingent.id;
            connect(recall, &QPushButton::clicked, this, [this, id] { _recall_support(id); });
            line->addWidget(recall, 0, Qt::AlignVCenter);
        }
        rows->addWidget(card);
    }
    rows->addStretch(1);
    // The stretch of 1 gives the list the height left under the summary, so only the contingents
    // scroll.
    body->addWidget(MobileScroll::new_see_through_list(rows_body, QStringLiteral("AllianceContingentList"),
                                                       LIST_DEAD_ZONE),
                    1);
}

// The id is taken by value: the coroutine keeps its own copy across the wait, while a rebuild may
// delete the button and the lambda holding the original.
QCoro::Task<> AllianceUI::_recall_support(QString contingent_id) {
    // The tab may be deleted during the wait; no member may be touched before this pointer is
    // checked.
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().recall_alliance_support(contingent_id);
    if (!self)
        co_return;
    if (answer.ok) {
        // Stores the returned record before the rebuild below reads it. If the answer brings none,
        // a server fetch starts and rebuilds again once the record differs.
        _take_answer_alliance(answer);
        _show_status(QStringLiteral("نیروی کمکی وارد مسیر بازگشت شد."), true);
    } else {
        _show_status(answer.error.isEmpty() ? QStringLiteral("فراخوانی نیرو انجام نشد.") : answer.error,
                     false);
    }
    // Runs after a failure too. It retires the controls of the old build, so nothing here may hold
    // on to one past this call.
    _refresh();
}
