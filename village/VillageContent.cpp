#include "village/VillageContent.h"

#include "kit/Theme.h"
#include "village/BuildingButton.h"

#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

VillageContent::VillageContent(QPointF focal_point, QWidget *parent) : QWidget(parent) {
    m_state.focal_point = focal_point;
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(VillageViewState::CONTENT_SIZE.toSize());
}

VillageContent::~VillageContent() {
    // The children outlive this part of the object; their records go first.
    for (auto it = m_records.keyBegin(); it != m_records.keyEnd(); ++it)
        disconnect(*it, &QObject::destroyed, this, nullptr);
}

void VillageContent::apply_view_state() {
    const QRectF rect = m_state.content_rect();
    const QRect target(QPoint(qRound(rect.x()), qRound(rect.y())), rect.size().toSize());
    setGeometry(target);
    if (m_state.gesture_zoom != m_laid_zoom)
        relayout_children();
}

VillageContent::ChildRecord &VillageContent::record_of(QWidget *child) {
    auto found = m_records.find(child);
    if (found == m_records.end()) {
        // A child met for the first time was made by code since the last
        // layout, at whatever zoom the view has now: its place and font are
        // unscaled ones, as for a child moved by hand. (Taken as already
        // zoomed, a label made at zoom 0.75 would keep its full font in a
        // box three quarters its size.)
        ChildRecord record;
        const QRect now = child->geometry();
        record.content_rect = QRectF(now);
        const QFont font = child->font();
        if (font.pointSizeF() > 0)
            record.font_size = font.pointSizeF();
        else
            record.font_pixels = font.pixelSize();
        record.laid_rect = now;
        record.laid_font = font;
        found = m_records.insert(child, record);
        connect(child, &QObject::destroyed, this, [this, child] { m_records.remove(child); });
        return *found;
    }
    ChildRecord &record = *found;
    // Moved or given another font by hand since the last layout: the new
    // values are unscaled ones.
    if (child->geometry() != record.laid_rect)
        record.content_rect = child->geometry();
    if (child->font() != record.laid_font) {
        const QFont font = child->font();
        const QFont &laid = record.laid_font;
        // Only another face (the typography pass keeps the size it finds):
        // the size stays the unscaled one already recorded.
        const bool same_size = font.pointSizeF() == laid.pointSizeF() && font.pixelSize() == laid.pixelSize();
        if (!same_size) {
            record.font_size = font.pointSizeF() > 0 ? font.pointSizeF() : -1.0;
            record.font_pixels = font.pointSizeF() > 0 ? -1 : font.pixelSize();
        }
    }
    return record;
}

void VillageContent::lay_out(QWidget *child, ChildRecord &record) {
    const double zoom = m_state.gesture_zoom;
    QWidget *parent = child->parentWidget();
    // A parent's layout places its own children; only the font is ours.
    if (!parent || !parent->layout()) {
        const QRectF &r = record.content_rect;
        const QRect scaled(QPoint(qRound(r.x() * zoom), qRound(r.y() * zoom)),
                           QSize(qRound(r.width() * zoom), qRound(r.height() * zoom)));
        child->setGeometry(scaled);
    }
    QFont font = child->font();
    if (record.font_size > 0)
        font.setPointSizeF(std::max(1.0, record.font_size * zoom));
    else if (record.font_pixels > 0)
        font.setPixelSize(std::max(1, qRound(record.font_pixels * zoom)));
    if (font != child->font())
        child->setFont(font);
    record.laid_rect = child->geometry();
    record.laid_font = child->font();
}

void VillageContent::place_child(QWidget *child, const QRectF &content_rect) {
    ChildRecord &record = record_of(child);
    record.content_rect = content_rect;
    lay_out(child, record);
}

QRectF VillageContent::content_rect_of(QWidget *child) {
    return record_of(child).content_rect;
}

void VillageContent::relayout_children() {
    // Records are read at the zoom the children were last laid out for.
    // Every record is made before any is held: an insertion may move the
    // others.
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        record_of(child);
    m_laid_zoom = m_state.gesture_zoom;
    // Parents first (findChildren lists them before their own children), so
    // a layout sees its parent's new size. A child gone meanwhile took its
    // record with it.
    for (QWidget *child : children) {
        const auto found = m_records.find(child);
        if (found != m_records.end())
            lay_out(child, *found);
    }
}

void VillageContent::set_picture(const QPixmap &picture) {
    m_picture = picture;
    update();
}

void VillageContent::set_tint(const QColor &tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void VillageContent::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (m_picture.isNull()) {
        painter.fillRect(exposed, Theme::colour(Theme::Role::parchment_shade));
    } else {
        // Only the exposed part, taken from the matching part of the picture.
        const double sx = m_picture.width() / double(std::max(1, width()));
        const double sy = m_picture.height() / double(std::max(1, height()));
        const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(exposed), m_picture, source);
    }
    if (m_tint != QColor(Qt::white)) {
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(exposed, m_tint);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // Every building's picture, back to front, before any button draws its
    // labels: a neighbour drawn in front never hides a level or a name.
    for (QObject *child : children()) {
        auto *button = qobject_cast<BuildingButton *>(child);
        if (!button || button->isHidden() || !button->geometry().intersects(exposed))
            continue;
        painter.save();
        painter.translate(button->pos());
        button->draw_pictures(painter);
        painter.restore();
    }
}
