/*
 * Finds the building under a point by testing drawn pixels instead of boxes. building_at collects
 * the candidate buttons front to back, asks label_covers of them in turn, and only when no label
 * is hit goes through them again with picture_of_covers. That one reads alpha masks through
 * picture_covers. The masks live in one cache shared by all buttons, and a new one is drawn only
 * when no kept mask matches the picture, box and scale.
 */
#include "village/BuildingHitTest.h"

#include "village/BuildingButton.h"

#include <QCache>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <tuple>

namespace building_hit {

namespace {

// The scale is held in thousandths so that equality and hashing work on whole numbers: 0.95 and
// 0.9504 both become 950 and share one mask.
struct MaskKey {
    qint64 picture = 0;
    int width = 0;
    int height = 0;
    int scale_permille = 0;
    friend bool operator==(const MaskKey &, const MaskKey &) = default;
};

size_t qHash(const MaskKey &key, size_t seed = 0) {
    return qHashMulti(seed, key.picture, key.width, key.height, key.scale_permille);
}

// A pinch passes through many zooms, each a box of its own; the cost is in
// kilobytes, so the zooms last used stay.
constexpr qsizetype KEPT_MASKS_KILOBYTES = 16 * 1024;

QCache<MaskKey, QImage> &kept_masks() {
    static QCache<MaskKey, QImage> masks(KEPT_MASKS_KILOBYTES);
    return masks;
}

int made = 0;

const QImage *mask_of(const QPixmap &picture, QSize box, double scale) {
    const MaskKey key{picture.cacheKey(), box.width(), box.height(), qRound(scale * 1000.0)};
    if (const QImage *kept = kept_masks().object(key))
        return kept;
    auto *mask = new QImage(box, QImage::Format_Alpha8);
    // A new QImage starts with uninitialised memory; without the fill, the margin around the
    // fitted picture could read as opaque.
    mask->fill(0);
    {
        QPainter painter(mask);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(building_picture::fitted_rect(picture, box, scale), picture,
                           QRectF(picture.rect()));
    }
    ++made;
    // A mask of 20 by 20 is 400 bytes, 0 in whole kilobytes; the floor of 1 makes small masks
    // count towards the budget too.
    const qsizetype kilobytes = std::max<qsizetype>(1, mask->sizeInBytes() / 1024);
    kept_masks().insert(key, mask, kilobytes);
    // insert takes ownership and deletes the mask at once if it costs more than the whole budget,
    // so the pointer is looked up again and may be null.
    return kept_masks().object(key);
}

bool is_picture_child(const QWidget *child) {
    return child->objectName() == QLatin1StringView(BuildingButton::VISUAL_NODE);
}

} // namespace

bool picture_covers(const QPixmap &picture, QSize box, double scale, QPoint point) {
    if (picture.isNull() || box.isEmpty() || !QRect(QPoint(0, 0), box).contains(point))
        return false;
    const QImage *mask = mask_of(picture, box, scale);
    if (!mask)
        return false;
    return qAlpha(mask->pixel(point)) > OPAQUE_ALPHA;
}

bool label_covers(const BuildingButton *button, QPoint point) {
    for (const QObject *object : button->children()) {
        if (!object->isWidgetType())
            continue;
        const auto *child = static_cast<const QWidget *>(object);
        if (!child->isHidden() && !is_picture_child(child) && child->geometry().contains(point))
            return true;
    }
    return false;
}

bool picture_of_covers(const BuildingButton *button, QPoint point) {
    const BuildingVisual *visual = button->visual();
    const bool has_visual = visual && !visual->isHidden() && !visual->picture().isNull();
    if (!button->has_texture() && !has_visual)
        return button->rect().contains(point);
    if (button->has_texture() &&
        picture_covers(button->texture(), button->size(), button->display_scale(), point))
        return true;
    // The child's mask covers the child's own box, so the point is shifted into it: (30, 40) in
    // the button is (20, 25) in a child at (10, 15).
    return has_visual &&
           picture_covers(visual->picture(), visual->size(), button->display_scale(), point - visual->pos());
}

BuildingButton *building_at(const QWidget *container, QPoint point) {
    if (!container)
        return nullptr;
    // Front to back: the last child is drawn last.
    QList<BuildingButton *> front_first;
    const QObjectList &children = container->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *button = qobject_cast<BuildingButton *>(*it);
        if (button && !button->isHidden() && button->isEnabled() && button->geometry().contains(point))
            front_first.append(button);
    }
    for (BuildingButton *button : front_first) {
        if (label_covers(button, point - button->pos()))
            return button;
    }
    for (BuildingButton *button : front_first) {
        if (picture_of_covers(button, point - button->pos()))
            return button;
    }
    return nullptr;
}

int masks_made() {
    return made;
}

} // namespace building_hit
