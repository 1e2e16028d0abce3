// The three popups every screen uses to tell the player something.
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/ModalBackdrop.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr QSize MESSAGE_MIN_SIZE(300, 72);
// A message keeps this far from the screen's edges when it must move in.
constexpr int MESSAGE_EDGE = 12;

// Plain text format shows any markup in a message as typed. A pixel_size of 0 leaves the label's
// font as it is, which the simple message relies on.
QLabel *text_label(QWidget *parent, const QString &text, int pixel_size, const QColor &colour) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (pixel_size > 0)
        Typography::set_text_size(label, pixel_size);
    Theme::set_text_colour(label, colour);
    return label;
}

QFrame *new_panel(const QString &name) {
    auto *panel = new QFrame;
    if (!name.isEmpty())
        panel->setObjectName(name);
    return panel;
}

// The widget must not have a layout yet. With zero margins, the only space around the content is
// what the widget's own style reserves.
QVBoxLayout *bare_column(QWidget *widget, int spacing = 0) {
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

void MainContext::_show_simple_message(const QString &message) {
    QWidget *root = screen_root();
    QFrame *panel = new_panel(QStringLiteral("SimpleMessage"));
    _apply_gold_panel_theme(panel);
    panel->setMinimumSize(MESSAGE_MIN_SIZE);
    auto *label = text_label(panel, message, 0, Theme::colour(Theme::Role::text_message));
    label->setAlignment(Qt::AlignCenter);
    bare_column(panel)->addWidget(label);

    _set_popup_slot(panel);
    add_overlay(panel, LayerHost::SIMPLE_MESSAGE);

    // A text too wide for the screen wraps at word boundaries, so that the
    // panel with its frame stays inside the screen less its edges.
    const QSize screen = root->size();
    // Polishing applies the style now, so that the frame and the font measured next are the styled
    // ones and not the defaults.
    panel->ensurePolished();
    label->ensurePolished();
    const int chrome = panel->width() - panel->contentsRect().width();
    // On a screen 400 wide with a frame taking 36, this gives 400 - 24 - 36 = 340, and the wrapped
    // panel is 376 wide. The floor of 1 covers a screen narrower than its edges and the frame.
    const int wrap_width = std::max(1, screen.width() - 2 * MESSAGE_EDGE - chrome);
    const int text_width = label->fontMetrics().horizontalAdvance(message);
    if (text_width > wrap_width) {
        label->setWordWrap(true);
        // A wrapping label has no firm width of its own; fixing it lets adjustSize work out the
        // height for exactly this width.
        label->setFixedWidth(wrap_width);
    }
    panel->adjustSize();

    // This centres the minimum size, not the actual one. On a 400 by 800 screen the corner is (50,
    // 364); a panel 376 wide would end at 426, past 388, so x becomes 400 - 12 - 376 = 12. The max
    // below keeps a panel larger than the screen from starting at a negative position.
    QPoint corner((screen.width() - MESSAGE_MIN_SIZE.width()) / 2,
                  (screen.height() - MESSAGE_MIN_SIZE.height()) / 2);
    // A panel that fits grows right and down from its corner; one that would
    // cross the screen's edge moves in as far as it must.
    if (corner.x() + panel->width() > screen.width() - MESSAGE_EDGE)
        corner.setX(std::max(MESSAGE_EDGE, screen.width() - MESSAGE_EDGE - panel->width()));
    if (corner.y() + panel->height() > screen.height() - MESSAGE_EDGE)
        corner.setY(std::max(MESSAGE_EDGE, screen.height() - MESSAGE_EDGE - panel->height()));
    panel->move(corner);
}

void MainContext::_show_success_toast(const QString &message) {
    QFrame *toast = new_panel(QStringLiteral("SuccessToast"));
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    ControlTheme::set_style(toast, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(QColor::fromRgbF(0.11f, 0.32f, 0.14f, 0.96f),
                                           QColor::fromRgbF(0.34f, 0.74f, 0.28f), 2, 10,
                                           QMargins(18, 10, 18, 10)));
    auto *row = new QHBoxLayout(toast);
    // The tick is added first and so sits to the right of the text while the widget's layout
    // direction is left to right; in a right-to-left widget Qt mirrors the row.
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(text_label(toast, QStringLiteral("✓"), 24, QColor::fromRgbF(0.55f, 0.92f, 0.45f)));
    row->addWidget(text_label(toast, message, 20, QColor::fromRgbF(0.96f, 0.98f, 0.94f)));

    auto *fade = new QGraphicsOpacityEffect(toast);
    // Transparent from the start, so that nothing shows before the toast is sized and moved.
    fade->setOpacity(0.0);
    toast->setGraphicsEffect(fade);
    add_overlay(toast, LayerHost::SUCCESS_TOAST);

    // Placed once it has its final size, a frame later; then it runs alone.
    QPointer<QWidget> root = screen_root();
    // With the toast as context, the call is dropped if the toast is destroyed first, so the
    // captured toast and fade are still alive here. The screen is not tied to that context, hence
    // the guarded pointer.
    QTimer::singleShot(0, toast, [toast, fade, root] {
        if (!root)
            return;
        toast->adjustSize();
        toast->move((root->width() - toast->width()) / 2, qRound(0.22 * root->height()));
        fade->setOpacity(0.0);
        auto *run = new QSequentialAnimationGroup(toast);
        run->setObjectName(QStringLiteral("SuccessToastFade"));
        auto *fade_in = new QPropertyAnimation(fade, "opacity", run);
        fade_in->setDuration(180);
        fade_in->setStartValue(0.0);
        fade_in->setEndValue(1.0);
        run->addAnimation(fade_in);
        run->addPause(1200);
        auto *fade_out = new QPropertyAnimation(fade, "opacity", run);
        fade_out->setDuration(350);
        fade_out->setStartValue(1.0);
        fade_out->setEndValue(0.0);
        run->addAnimation(fade_out);
        // The run lasts 180 + 1200 + 350 = 1730 ms. Deleting the toast then frees the effect and
        // the animations too, as they are its children.
        QObject::connect(run, &QAbstractAnimation::finished, toast, &QObject::deleteLater);
        run->start();
    });
}

void MainContext::_show_confirm_dialog(const QString &message, std::function<void()> on_confirm) {
    // The backdrop's pressed signal stays unconnected here, so a press beside the panel is taken
    // but answers nothing.
    auto *overlay = new ModalBackdrop(screen_root(), QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.55f));
    overlay->setObjectName(QStringLiteral("MainConfirmOverlay"));
    // The village holds still under the dialog.
    layers().block_gestures_while_shown(overlay);

    QFrame *panel = new_panel(QString());
    panel->setParent(overlay);
    _apply_gold_panel_theme(panel);
    panel->setMinimumWidth(300);
    auto *column = bare_column(panel, 16);
    auto *question = text_label(panel, message, 22, Theme::colour(Theme::Role::text_dark_brown));
    question->setAlignment(Qt::AlignCenter);
    question->setWordWrap(true);
    question->setMinimumWidth(250);
    column->addWidget(question);

    auto *row = new QHBoxLayout;
    row->setDirection(QBoxLayout::RightToLeft);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignCenter);
    auto *confirm = new QPushButton(QStringLiteral("تایید خرید"), panel);
    confirm->setObjectName(QStringLiteral("ConfirmButton"));
    confirm->setMinimumSize(130, 48);
    auto *cancel = new QPushButton(QStringLiteral("انصراف"), panel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setMinimumSize(110, 48);
    for (QPushButton *button : {confirm, cancel}) {
        _apply_gold_button_theme(button);
        row->addWidget(button);
    }
    column->addLayout(row);

    auto *centre = bare_column(overlay);
    // The alignment keeps the panel at its own size; without it the layout would stretch the panel
    // over the whole backdrop.
    centre->addWidget(panel, 0, Qt::AlignCenter);
    add_overlay(overlay, LayerHost::CONFIRM_DIALOG);

    // The dialog is gone (and freed at the end of the event) before the
    // confirmed action starts; a second press can no longer reach it.
    auto answered = std::make_shared<bool>(false);
    // Each button's handler holds its own copy of close, and the shared flag ties them together:
    // the first press on either button gets true, a later one gets false and changes nothing.
    const auto close = [overlay, answered] {
        if (*answered)
            return false;
        *answered = true;
        overlay->hide();
        overlay->deleteLater();
        return true;
    };
    QObject::connect(confirm, &QPushButton::clicked, overlay, [close, on_confirm = std::move(on_confirm)] {
        // The local copy keeps the running function independent of the connection's captures,
        // which go away with the overlay. An empty on_confirm still closes the dialog, because
        // close() is evaluated first.
        const std::function<void()> action = on_confirm;
        if (close() && action)
            action();
    });
    QObject::connect(cancel, &QPushButton::clicked, overlay, [close] { close(); });
}
