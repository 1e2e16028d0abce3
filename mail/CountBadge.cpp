#include "mail/CountBadge.h"

#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/BoxPainter.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// The point the badge grows from: the centre of its least size.
constexpr QPointF POP_ORIGIN(CountBadge::MIN_SIDE / 2.0, CountBadge::MIN_SIDE / 2.0);

} // namespace

CountBadge::CountBadge(QWidget *button)
    : QLabel(button && button->parentWidget() ? button->parentWidget() : button), m_button(button) {
    setObjectName(QStringLiteral("CountBadge"));
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    apply_ltr_number(this);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(MIN_SIDE, MIN_SIDE);
    Typography::set_text_size(this, 20);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel,
                     StyleBox::flat(Theme::rgb(0.78, 0.1, 0.08), Theme::colour(Theme::Role::gold_light), 2,
                                    MIN_SIDE / 2, QMargins(6, 0, 6, 0)));
    record.set_colour(ThemeRecord::ColourRole::font_color, QColor(Qt::white));
    ControlTheme::set_record(this, record);
    hide();
    if (button)
        button->installEventFilter(this);
}

bool CountBadge::popping() const {
    return m_pop && m_pop->state() == QAbstractAnimation::Running;
}

void CountBadge::show_count(bool visible, const QString &text, bool pop) {
    if (!visible) {
        if (m_pop)
            m_pop->stop();
        m_scale = 1.0;
        hide();
        return;
    }
    if (this->text() != text) {
        setText(text);
        place();
    }
    if (isHidden()) {
        place();
        show();
        raise();
    }
    if (pop)
        start_pop();
}

void CountBadge::start_pop() {
    if (!m_pop) {
        m_pop = new QVariantAnimation(this);
        m_pop->setDuration(POP_MSEC);
        m_pop->setStartValue(POP_START_SCALE);
        m_pop->setEndValue(1.0);
        // Ease out past full size a little, then settle.
        QEasingCurve curve(QEasingCurve::OutBack);
        curve.setOvershoot(1.2);
        m_pop->setEasingCurve(curve);
        connect(m_pop, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_scale = value.toDouble();
            update();
        });
        connect(m_pop, &QVariantAnimation::finished, this, [this] {
            m_scale = 1.0;
            update();
        });
    }
    m_pop->stop();
    m_scale = POP_START_SCALE;
    m_pop->start();
    update();
}

void CountBadge::place() {
    QWidget *button = m_button;
    QWidget *holder = parentWidget();
    if (!button || !holder)
        return;
    const QSize hint = sizeHint().expandedTo(QSize(MIN_SIDE, MIN_SIDE));
    resize(hint);
    // Over the button's top right corner, reaching a little past it so the
    // title under it stays readable; kept inside the holder, which clips.
    const QRect at = button == holder ? button->rect() : button->geometry();
    const int x =
        std::clamp(at.right() + 1 - hint.width() + OVERHANG, 0, std::max(0, holder->width() - hint.width()));
    const int y = std::clamp(at.top() - OVERHANG, 0, std::max(0, holder->height() - hint.height()));
    move(x, y);
    raise();
}

bool CountBadge::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_button && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QLabel::eventFilter(watched, event);
}

void CountBadge::paintEvent(QPaintEvent *event) {
    if (m_scale >= 0.999 && m_scale <= 1.001) {
        QLabel::paintEvent(event);
        return;
    }
    // The same box and text as at rest, drawn scaled about the pop's origin.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(POP_ORIGIN);
    painter.scale(m_scale, m_scale);
    painter.translate(-POP_ORIGIN);
    if (const ThemeRecord *record = ControlTheme::find(this))
        if (const auto &box = record->style(ThemeRecord::StyleRole::panel))
            paint_box(&painter, QRectF(rect()), *box);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
