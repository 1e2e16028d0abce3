/*
 * Draws building pictures with their tints and their hover, pressed or disabled look, and gives a
 * mouse press to the building that is really shown under the pointer. Inside a VillageContent the
 * widgets' own paint events draw nothing: the content paints the pictures, for which draw_pictures
 * exists, so a change of state must update the content's area as well. Outside it the widgets
 * paint themselves. Both ways end in building_picture::render, with the tints of the widget's
 * ancestors multiplied in. A press that belongs to a sibling is forwarded to it, and the moves and
 * the release follow until the press ends.
 */
#include "village/BuildingButton.h"

#include "kit/PictureCache.h"
#include "village/BuildingHitTest.h"
#include "village/VillageContent.h"
#include "village/VillagePlacement.h"

#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariant>

#include <algorithm>

namespace {

// Channel by channel, alpha included: white changes nothing, and two half-transparent tints give a
// quarter.
QColor multiplied(const QColor &a, const QColor &b) {
    return QColor::fromRgbF(a.redF() * b.redF(), a.greenF() * b.greenF(), a.blueF() * b.blueF(),
                            a.alphaF() * b.alphaF());
}

// Multiplies every pixel (premultiplied) by the tint and gives it the look.
void tint_pixels(QImage &image, const QColor &tint, const BuildingButton::EffectLook &look) {
    // White with no look would leave the pixels as they are, so the pass over the image is
    // skipped.
    const bool plain = tint == QColor(Qt::white) && !look.hover && !look.pressed && !look.disabled;
    if (plain)
        return;
    const float tr = tint.redF(), tg = tint.greenF(), tb = tint.blueF(), ta = tint.alphaF();
    for (int y = 0; y < image.height(); ++y) {
        // Read as raw 32-bit pixels: the image must be in the premultiplied ARGB format that
        // render creates.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            float a = float(qAlpha(pixel));
            if (a <= 0.0f)
                continue;
            // The colours take the tint's alpha too, as the pixel's alpha does below.
            // Premultiplied colours must not exceed their alpha, and this keeps them within it.
            float r = float(qRed(pixel)) * tr * ta, g = float(qGreen(pixel)) * tg * ta,
                  b = float(qBlue(pixel)) * tb * ta;
            a *= ta;
            // One look at a time: disabled wins over pressed, pressed over hover. An opaque (200,
            // 100, 50) under a white tint becomes grey 93 when disabled, (160, 80, 40) when
            // pressed, and its red becomes 210 on hover.
            if (look.disabled) {
                const float grey = (0.3f * r + 0.59f * g + 0.11f * b) * 0.75f;
                r = g = b = grey;
            } else if (look.pressed) {
                r *= 0.8f;
                g *= 0.8f;
                b *= 0.8f;
            } else if (look.hover) {
                // Towards white, staying within the pixel's own coverage.
                r += (a - r) * 0.18f;
                g += (a - g) * 0.18f;
                b += (a - b) * 0.18f;
            }
            line[x] = qRgba(int(r + 0.5f), int(g + 0.5f), int(b + 0.5f), int(a + 0.5f));
        }
    }
}

} // namespace

namespace building_picture {

QPixmap load(const QString &asset_path) {
    // Decoded once per run: a shown picture is held by its buttons anyway.
    return PictureCache::load(asset_path);
}

QRectF fitted_rect(const QPixmap &picture, QSizeF size, double scale) {
    QSizeF fitted = picture.deviceIndependentSize();
    // Keeps the picture's proportions. A 200 by 100 picture in a 100 by 100 box is 100 by 50 at
    // (0, 25); at scale 1.2 it is 120 by 60 at (-10, 20), and render cuts off what lies outside
    // its image.
    fitted.scale(size * scale, Qt::KeepAspectRatio);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    return QRectF(centre - QPointF(fitted.width() / 2.0, fitted.height() / 2.0), fitted);
}

QImage render(const QPixmap &picture, QSize size, const QColor &tint, const BuildingButton::EffectLook &look,
              double scale) {
    // At least one pixel each way, since a QImage without a size is null and cannot be painted on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (picture.isNull())
        return image;
    {
        // The painter lives in its own block so that it has finished before tint_pixels edits the
        // pixels directly.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(fitted_rect(picture, QSizeF(size), scale), picture, QRectF(picture.rect()));
    }
    tint_pixels(image, tint, look);
    return image;
}

QString path_of(const QString &building_id) {
    return QStringLiteral("Assets/Images/Buildings/") + building_id + QStringLiteral(".png");
}

QColor effective_tint(const QWidget *widget, const QColor &own) {
    QColor colour = own;
    // Walks from the given widget upwards, multiplying in each building button's tint, and ends at
    // the village content, whose tint is the last. A button's own tint is left out, as it is meant
    // for its texture alone.
    for (const QWidget *node = widget; node; node = node->parentWidget()) {
        if (const auto *button = qobject_cast<const BuildingButton *>(node))
            colour = multiplied(colour, button->tint());
        if (const auto *content = qobject_cast<const VillageContent *>(node))
            return multiplied(colour, content->tint());
    }
    return colour;
}

} // namespace building_picture

BuildingVisual::BuildingVisual(QWidget *parent) : QWidget(parent) {
    setObjectName(QLatin1StringView(BuildingButton::VISUAL_NODE));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BuildingVisual::set_picture(const QPixmap &picture) {
    m_picture = picture;
    // The key does not name the picture, so without this a new picture of the same size and look
    // would leave the old image on show.
    m_drawn_key.clear();
    repaint_picture();
}

void BuildingVisual::set_tint(const QColor &tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    repaint_picture();
}

void BuildingVisual::repaint_picture() {
    // The content paints the picture, so the area is given in the content's coordinates.
    if (VillageContent *content = village_placement::content_of(this))
        content->update(QRect(mapTo(content, QPoint(0, 0)), size()));
    else
        update();
}

void BuildingVisual::paintEvent(QPaintEvent *) {
    // The village content draws it, under every label.
    if (village_placement::content_of(this))
        return;
    QPainter painter(this);
    draw_picture(painter);
}

// Draws at the painter's origin, so the caller moves the painter to this widget first. The look
// and the scale come from the parent when it is a building button; under another parent the
// picture is drawn plain at scale 1.
void BuildingVisual::draw_picture(QPainter &painter) {
    if (m_picture.isNull())
        return;
    const auto *button = qobject_cast<const BuildingButton *>(parentWidget());
    const BuildingButton::EffectLook look = button ? button->effect_look() : BuildingButton::EffectLook{};
    const double scale = button ? button->display_scale() : 1.0;
    const QColor tint = building_picture::effective_tint(parentWidget(), m_tint);
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels: 100 by 80 at a ratio of 1.5 makes a 150 by 120 image, which the
    // ratio set on it brings back to 100 by 80 when drawn.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // Redrawn only when what it shows changed, not at every paint.
    const QString key = QStringLiteral("%1|%2|%3|%4%5%6|%7")
                            .arg(QString::number(pixels.width()), QString::number(pixels.height()),
                                 tint.name(QColor::HexArgb), QString::number(int(look.hover)),
                                 QString::number(int(look.pressed)), QString::number(int(look.disabled)),
                                 QString::number(scale));
    if (key != m_drawn_key) {
        m_drawn = building_picture::render(m_picture, pixels, tint, look, scale);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn_key = key;
    }
    painter.drawImage(QPointF(0, 0), m_drawn);
}

BuildingButton::BuildingButton(QWidget *parent) : PictureButton(parent) {}

void BuildingButton::set_tint(const QColor &tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    repaint_pictures();
}

// Colours the button's texture only, while set_tint also reaches the picture child through
// effective_tint.
void BuildingButton::set_own_tint(const QColor &tint) {
    if (tint == m_own_tint)
        return;
    m_own_tint = tint;
    repaint_pictures();
}

void BuildingButton::set_effect_look(const EffectLook &look) {
    if (look == m_look)
        return;
    m_look = look;
    repaint_pictures();
}

void BuildingButton::set_display_scale(double scale) {
    if (scale == m_display_scale)
        return;
    m_display_scale = scale;
    repaint_pictures();
}

void BuildingButton::repaint_pictures() {
    if (VillageContent *content = village_placement::content_of(this))
        content->update(QRect(mapTo(content, QPoint(0, 0)), size()));
    update();
    if (BuildingVisual *picture = visual())
        picture->update();
}

BuildingVisual *BuildingButton::visual() const {
    return findChild<BuildingVisual *>(QLatin1StringView(VISUAL_NODE), Qt::FindDirectChildrenOnly);
}

// A null node and one without the mark both give an empty id.
QString BuildingButton::building_id_of(const QObject *node) {
    return node ? node->property(BUILDING_ID_MARK).toString() : QString();
}

void BuildingButton::set_building_id(QObject *node, const QString &building_id) {
    if (node)
        node->setProperty(BUILDING_ID_MARK, building_id);
}

// Works on any widget: one that is not a building button still has its picture child reset. The
// look and the display scale are left alone.
void BuildingButton::reset_tints(QWidget *button) {
    if (!button)
        return;
    if (auto *building = qobject_cast<BuildingButton *>(button)) {
        building->set_tint(Qt::white);
        building->set_own_tint(Qt::white);
    }
    if (auto *picture =
            button->findChild<BuildingVisual *>(QLatin1StringView(VISUAL_NODE), Qt::FindDirectChildrenOnly))
        picture->set_tint(Qt::white);
}

void BuildingButton::paintEvent(QPaintEvent *) {
    // The village content draws it, under every label.
    if (village_placement::content_of(this) || !has_texture())
        return;
    QPainter painter(this);
    draw_own_picture(painter);
}

void BuildingButton::draw_own_picture(QPainter &painter) const {
    // Starts from the parent, because this button's tint is already multiplied in and would
    // otherwise count twice.
    const QColor tint = building_picture::effective_tint(parentWidget(), multiplied(m_own_tint, m_tint));
    // Taken from the painter's device, since the painter may belong to the village content and not
    // to this button.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage drawn =
        building_picture::render(texture(), (QSizeF(size()) * ratio).toSize(), tint, m_look, m_display_scale);
    drawn.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), drawn);
}

// Expects the painter's origin at the button's top left corner. The texture comes first and the
// picture child over it; save and restore keep the clip and the shift from reaching the next thing
// drawn.
void BuildingButton::draw_pictures(QPainter &painter) {
    painter.save();
    // As its children would be: never outside the button.
    painter.setClipRect(rect(), Qt::IntersectClip);
    if (has_texture())
        draw_own_picture(painter);
    BuildingVisual *picture = visual();
    if (picture && !picture->isHidden()) {
        painter.translate(picture->pos());
        // Narrows the button's clip further, now in the picture's coordinates. A 120 by 96 picture
        // at (-10, -8) on a 100 by 80 button shows only its middle 100 by 80.
        painter.setClipRect(picture->rect(), Qt::IntersectClip);
        picture->draw_picture(painter);
    }
    painter.restore();
}

bool BuildingButton::shows_at(QPoint point) const {
    return building_hit::label_covers(this, point) || building_hit::picture_of_covers(this, point);
}

void BuildingButton::mousePressEvent(QMouseEvent *event) {
    // Forgets a target left by a press whose release did not arrive here.
    m_press_target = nullptr;
    const QPoint point = event->position().toPoint();
    // The widget under the pointer need not be the building seen there, as the rectangles of
    // siblings can overlap. The parent's hit test decides; without a parent, the button asks only
    // about itself.
    BuildingButton *target = parentWidget() ? building_hit::building_at(parentWidget(), mapToParent(point))
                                            : (shows_at(point) ? this : nullptr);
    if (target == this) {
        PictureButton::mousePressEvent(event);
        return;
    }
    if (!target) {
        // No building is shown here, so the press travels on to the parent widget.
        event->ignore();
        return;
    }
    m_press_target = target;
    forward(event, target);
    // Whatever the target answered, the press has been dealt with and must not go on to the
    // parent.
    event->accept();
}

void BuildingButton::mouseMoveEvent(QMouseEvent *event) {
    if (m_press_target) {
        forward(event, m_press_target);
        return;
    }
    PictureButton::mouseMoveEvent(event);
}

void BuildingButton::mouseReleaseEvent(QMouseEvent *event) {
    if (m_press_target) {
        const QPointer<BuildingButton> target = m_press_target;
        // Cleared before forwarding, because the release can run click handlers, and the press
        // should be over here by then.
        m_press_target = nullptr;
        forward(event, target);
        return;
    }
    PictureButton::mouseReleaseEvent(event);
}

void BuildingButton::forward(QMouseEvent *event, BuildingButton *target) {
    // Siblings: through the parent they share.
    const QPointF local = target->mapFromParent(mapToParent(event->position()));
    QMouseEvent moved(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    // Sent at once, not queued, so the event can live on the stack and the target's answer can be
    // copied back. A forwarded press goes through the target's own hit test at the same place.
    QCoreApplication::sendEvent(target, &moved);
    event->setAccepted(moved.isAccepted());
}
