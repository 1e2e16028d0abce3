/*
 * Keeps one pixmap and paints it as large as fits in the middle of the widget; a new texture only
 * schedules the repaint.
 */
#include "kit/TextureRect.h"

#include "kit/PictureCache.h"

#include <QPainter>

TextureRect::TextureRect(QWidget *parent) : QWidget(parent) {}

bool TextureRect::load(const QString &asset_path) {
    // Decoded once per run and shared: a list shows the same icons per card.
    set_texture(PictureCache::load(asset_path));
    return has_texture();
}

void TextureRect::set_texture(const QPixmap &texture) {
    m_texture = texture;
    update();
}

void TextureRect::paintEvent(QPaintEvent *) {
    if (m_texture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = m_texture.deviceIndependentSize();
    // A 200 by 100 picture in a 50 by 50 widget becomes 50 by 25; a smaller one is enlarged
    // likewise.
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const QRectF target(
        QPointF(rect().center()) + QPointF(0.5, 0.5) - QPointF(size.width(), size.height()) / 2.0, size);
    painter.drawPixmap(target, m_texture, QRectF(m_texture.rect()));
}
