#include "kit/TextureRect.h"

#include <QPainter>

TextureRect::TextureRect(QWidget *parent) : QWidget(parent) {}

bool TextureRect::load(const QString &asset_path) {
    QPixmap picture;
    if (!asset_path.isEmpty())
        picture.load(QStringLiteral(":/") + asset_path);
    set_texture(picture);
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
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const QRectF target(
        QPointF(rect().center()) + QPointF(0.5, 0.5) - QPointF(size.width(), size.height()) / 2.0, size);
    painter.drawPixmap(target, m_texture, QRectF(m_texture.rect()));
}
