/*
 * Draws a pixmap as the whole face of a button; the texture also sets the size hint, so replacing
 * it triggers both a new layout and a repaint.
 */
#include "kit/PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(QWidget *parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PictureButton::set_texture(const QPixmap &texture) {
    m_texture = texture;
    updateGeometry();
    update();
}

QSize PictureButton::sizeHint() const {
    return m_texture.isNull() ? QSize(0, 0) : m_texture.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent *) {
    if (m_texture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = m_texture.deviceIndependentSize();
    // Scales up as well as down: a 200 × 100 picture in a 60 × 60 button is drawn 60 × 30.
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF(rect().center()) - QPointF(size.width() / 2.0, size.height() / 2.0), size);
    painter.drawPixmap(target, m_texture, QRectF(m_texture.rect()));
}
