#include "mail/Envelope.h"

#include "kit/MainContext.h"
#include "kit/PictureCache.h"
#include "kit/Theme.h"
#include "kit/style/ThemeRecord.h"

#include <QPainter>

Envelope::Envelope(MainContext &context, bool unread, QWidget *parent) : QWidget(parent) {
    setFixedSize(SIZE, SIZE);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cards' own text colour by day; the night pass derives its light one.
    Theme::set_text_colour(this, Theme::Role::text_dark_brown);
    const QString path = picture_path(unread);
    if (context.asset_exists(path))
        m_picture = PictureCache::load(path);
}

QString Envelope::picture_path(bool unread) {
    return unread ? QStringLiteral("Assets/Icons/mail_closed.svg")
                  : QStringLiteral("Assets/Icons/mail_open.svg");
}

QColor Envelope::ink() const {
    return ControlTheme::record(this)
        .colour(ThemeRecord::ColourRole::font_color)
        .value_or(palette().color(QPalette::WindowText));
}

void Envelope::paintEvent(QPaintEvent *) {
    if (m_picture.isNull())
        return;
    QSizeF size = m_picture.deviceIndependentSize();
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (size * ratio).toSize();
    const QColor colour = ink();
    if (m_inked.isNull() || m_inked.size() != pixels || m_inked_colour != colour) {
        QPixmap inked(pixels);
        inked.fill(Qt::transparent);
        QPainter tint(&inked);
        tint.setRenderHint(QPainter::SmoothPixmapTransform);
        tint.drawPixmap(QRect(QPoint(), pixels), m_picture);
        // Only the picture's own strokes take the ink.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(), pixels), colour);
        tint.end();
        inked.setDevicePixelRatio(ratio);
        m_inked = inked;
        m_inked_colour = colour;
    }
    QPainter painter(this);
    const QRectF target(
        QPointF(rect().center()) + QPointF(0.5, 0.5) - QPointF(size.width(), size.height()) / 2.0, size);
    painter.drawPixmap(target, m_inked, QRectF(m_inked.rect()));
}
