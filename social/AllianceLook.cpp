// The alliance tab's look, shared by every page and section: panels,
// buttons (the red destructive ones among them), headings, notices and the
// tab's own yes/no question.
#include "social/AllianceUI.h"

#include "kit/ModalBackdrop.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

using S = ThemeRecord::StyleRole;
using C = ThemeRecord::ColourRole;

const QColor PANEL_FILL = Theme::rgb(0.95, 0.91, 0.81);
const QColor PANEL_BORDER = Theme::rgb(0.55, 0.36, 0.15);
const QColor NOTICE_FILL = Theme::rgb(0.92, 0.87, 0.75);
const QColor BUTTON_FRAME = Theme::rgb(0.33, 0.2, 0.06);
const QColor BUTTON_TEXT = Theme::rgb(0.1, 0.07, 0.03);
const QColor DISABLED_TEXT = Theme::rgb(0.32, 0.29, 0.25);
const QColor DESTRUCTIVE_TEXT = Theme::rgb(1.0, 1.0, 1.0);
const QMargins BUTTON_MARGINS(12, 6, 12, 6);
constexpr int TITLE_TEXT_SIZE = 26;
constexpr int QUESTION_TEXT_SIZE = 21;
constexpr int DIALOG_MAX_WIDTH = 460;
constexpr int DIALOG_INSET = 16;
// The heading face the question gets at the end of the frame runs a little wider.
constexpr int DIALOG_SLACK = 24;
// Between the question and the activity drawer's tab beside it.
constexpr int DIALOG_GAP = 6;
constexpr int ANSWER_WIDTH = 110;
constexpr int COMPACT_ANSWER_WIDTH = 80;

StyleBox button_box(const QColor &fill, const QColor &border = BUTTON_FRAME) {
    return StyleBox::flat(fill, border, 2, 8, BUTTON_MARGINS);
}

} // namespace

void AllianceUI::_style_panel(QWidget *panel) {
    if (panel)
        ControlTheme::set_style(panel, S::panel,
                                StyleBox::flat(PANEL_FILL, PANEL_BORDER, 2, 12, QMargins(12, 10, 12, 10)));
}

void AllianceUI::_style_button(QAbstractButton *button, ButtonLook look) {
    if (!button)
        return;
    const StyleBox normal = button_box(Theme::rgb(0.86, 0.68, 0.3));
    const StyleBox pressed = button_box(Theme::rgb(0.64, 0.46, 0.18));
    ThemeRecord record;
    record.set_style(S::normal, normal);
    record.set_style(S::pressed, pressed);
    record.set_style(S::disabled,
                     button_box(Theme::rgb(0.6, 0.57, 0.5, 0.7), Theme::rgb(0.42, 0.39, 0.34, 0.7)));
    record.set_colour(C::font_color, BUTTON_TEXT);
    record.set_colour(C::font_hover_color, BUTTON_TEXT);
    record.set_colour(C::font_focus_color, BUTTON_TEXT);
    record.set_colour(C::font_pressed_color, BUTTON_TEXT);
    record.set_colour(C::font_disabled_color, DISABLED_TEXT);
    switch (look) {
    case ButtonLook::toggle: {
        // A section button lights up under the pointer and stays down while on.
        const StyleBox light = button_box(Theme::rgb(0.97, 0.81, 0.45));
        record.set_style(S::hover, light);
        record.set_style(S::focus, light);
        break;
    }
    case ButtonLook::destructive: {
        const StyleBox red = button_box(Theme::rgb(0.72, 0.13, 0.09), Theme::rgb(0.42, 0.06, 0.03));
        record.set_style(S::normal, red);
        record.set_style(S::hover, red);
        record.set_style(S::focus, red);
        record.set_colour(C::font_color, DESTRUCTIVE_TEXT);
        record.set_colour(C::font_hover_color, DESTRUCTIVE_TEXT);
        record.set_colour(C::font_focus_color, DESTRUCTIVE_TEXT);
        break;
    }
    case ButtonLook::plain:
        // Only a press shows: hovering and focus keep the normal look.
        record.set_style(S::hover, normal);
        record.set_style(S::focus, normal);
        break;
    }
    ControlTheme::set_record(button, record);
}

void AllianceUI::_style_field(QWidget *field) {
    if (!field)
        return;
    const QMargins room(10, 6, 10, 6);
    const QColor fill = Theme::rgb(0.98, 0.95, 0.88);
    ThemeRecord record;
    record.set_style(S::normal, StyleBox::flat(fill, PANEL_BORDER, 2, 8, room));
    record.set_style(S::focus, StyleBox::flat(fill, Theme::rgb(0.88, 0.62, 0.16), 2, 8, room));
    record.set_style(S::read_only, StyleBox::flat(Theme::rgb(0.86, 0.81, 0.7), PANEL_BORDER, 2, 8, room));
    record.set_style(S::disabled, StyleBox::flat(Theme::rgb(0.86, 0.81, 0.7), PANEL_BORDER, 2, 8, room));
    record.set_colour(C::font_color, BUTTON_TEXT);
    record.set_colour(C::font_disabled_color, DISABLED_TEXT);
    record.set_colour(C::caret_color, BUTTON_TEXT);
    ControlTheme::set_record(field, record);
    // A number field types into a plain field of its own, which would show
    // the platform's white over the box (and, by night, light digits on
    // it): that one takes the box's ground without an edge of its own.
    if (auto *number = qobject_cast<QAbstractSpinBox *>(field))
        if (auto *digits = number->findChild<QLineEdit *>()) {
            const QMargins none;
            ThemeRecord inner;
            inner.set_style(S::normal, StyleBox::flat(fill, fill, 0, 0, none));
            inner.set_style(S::focus, StyleBox::flat(fill, fill, 0, 0, none));
            const QColor dim = Theme::rgb(0.86, 0.81, 0.7);
            inner.set_style(S::read_only, StyleBox::flat(dim, dim, 0, 0, none));
            inner.set_style(S::disabled, StyleBox::flat(dim, dim, 0, 0, none));
            inner.set_colour(C::font_color, BUTTON_TEXT);
            inner.set_colour(C::font_disabled_color, DISABLED_TEXT);
            inner.set_colour(C::caret_color, BUTTON_TEXT);
            ControlTheme::set_record(digits, inner);
        }
}

QLabel *AllianceUI::_title(const QString &text) {
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(label, TITLE_TEXT_SIZE);
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    return label;
}

QLabel *AllianceUI::_message(const QString &text) {
    auto *label = new WrapLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    ControlTheme::set_style(label, S::panel,
                            StyleBox::flat(NOTICE_FILL, NOTICE_FILL, 0, 10, QMargins(12, 10, 12, 10)));
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    return label;
}

void AllianceUI::_show_confirm_dialog(const QString &question, std::function<void()> on_yes) {
    auto *dialog = new ModalBackdrop(this, Theme::rgb(0.0, 0.0, 0.0, 0.6));
    dialog->setObjectName(QStringLiteral("AllianceConfirmDialog"));

    auto *panel = new QFrame(dialog);
    panel->setObjectName(QStringLiteral("Panel"));
    _style_panel(panel);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(16);
    auto *text = new WrapLabel(panel);
    text->setTextFormat(Qt::PlainText);
    text->setText(question);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(text, QUESTION_TEXT_SIZE);
    Theme::set_text_colour(text, Theme::Role::text_dark_brown);
    column->addWidget(text);

    auto *row = new QHBoxLayout;
    row->setDirection(QBoxLayout::RightToLeft);
    row->setSpacing(12);
    auto *yes = new QPushButton(QStringLiteral("بله"), panel);
    yes->setObjectName(QStringLiteral("AllianceConfirmYes"));
    auto *no = new QPushButton(QStringLiteral("خیر"), panel);
    no->setObjectName(QStringLiteral("AllianceConfirmNo"));
    for (QPushButton *button : {yes, no}) {
        _style_button(button);
        // Narrower on a phone, where the question shares the width with the drawer's tab.
        button->setMinimumSize(width() < COMPACT_WIDTH ? COMPACT_ANSWER_WIDTH : ANSWER_WIDTH, 46);
        row->addWidget(button);
    }
    column->addLayout(row);

    // As tall as the question needs at the width it gets; the backdrop
    // takes every press, and one on it answers nothing.
    int panel_width = std::clamp(width() - 2 * DIALOG_INSET, 1, DIALOG_MAX_WIDTH);
    const auto height_at = [column](int at) {
        return std::max(column->totalHeightForWidth(at), column->totalMinimumSize().height()) + DIALOG_SLACK;
    };
    // The activity drawer's tab stands above every page: a question that
    // would reach under it narrows, still centred, to keep clear of it.
    if (const QRect handle = _drawer_handle(); !handle.isEmpty()) {
        const QSize room = size() - QSize(2 * DIALOG_INSET, 2 * DIALOG_INSET);
        const QSize centred = QSize(panel_width, height_at(panel_width)).boundedTo(room);
        const QRect panel_rect(QPoint((width() - centred.width()) / 2, (height() - centred.height()) / 2),
                               centred);
        if (panel_rect.intersects(handle))
            panel_width = std::min(panel_width, width() - 2 * (handle.right() + 1 + DIALOG_GAP));
    }
    // Never narrower than its answers.
    panel_width = std::max(panel_width, column->totalMinimumSize().width());
    const int panel_height = height_at(panel_width) - DIALOG_SLACK;
    dialog->place_centred(panel, QSize(panel_width, panel_height + DIALOG_SLACK),
                          QSize(2 * DIALOG_INSET, 2 * DIALOG_INSET));
    dialog->show();
    dialog->raise();

    // Closed before the action runs, so a second press cannot reach it.
    auto answered = std::make_shared<bool>(false);
    const auto close = [dialog, answered] {
        if (*answered)
            return false;
        *answered = true;
        retire_control(dialog);
        return true;
    };
    connect(yes, &QPushButton::clicked, dialog, [close, action = std::move(on_yes)] {
        const std::function<void()> run = action;
        if (close() && run)
            run();
    });
    connect(no, &QPushButton::clicked, dialog, [close] { close(); });
}
