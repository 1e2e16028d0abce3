#include "village/VillageContent.h"

#include "kit/PictureCache.h"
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

void VillageContent::set_picture_source(const QString &asset_path, const QRectF &extent) {
    set_picture(QPixmap(), extent);
    m_picture_source = asset_path;
}

const QPixmap &VillageContent::picture() const {
    if (m_picture.isNull() && !m_picture_source.isEmpty()) {
        m_picture = PictureCache::load(m_picture_source);
        m_picture_source.clear();
    }
    return m_picture;
}

void VillageContent::set_picture(const QPixmap &picture, const QRectF &extent) {
    m_picture_source.clear();
    m_picture = picture;
    m_extent = extent.isValid() ? extent : QRectF(QPointF(0, 0), VillageViewState::CONTENT_SIZE);
    update();
    if (parentWidget())
        parentWidget()->update();
}

void VillageContent::set_tint(const QColor &tint) {
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
    // The view draws the picture's surroundings with the same look.
    if (parentWidget())
        parentWidget()->update();
}

QRectF VillageContent::picture_rect_in_parent() const {
    const double sx = width() / VillageViewState::CONTENT_SIZE.width();
    const double sy = height() / VillageViewState::CONTENT_SIZE.height();
    return QRectF(pos().x() + m_extent.x() * sx, pos().y() + m_extent.y() * sy, m_extent.width() * sx,
                  m_extent.height() * sy);
}

void VillageContent::draw_picture_in_parent(QPainter &painter, const QRect &target) const {
    draw_picture(painter, picture_rect_in_parent(), target);
}

void VillageContent::draw_picture(QPainter &painter, const QRectF &picture_rect, const QRect &target) const {
    const QRectF shown = picture_rect.intersected(QRectF(target));
    const QPixmap &shown_picture = picture();
    if (shown_picture.isNull() || shown.isEmpty())
        return;
    // Only the part asked for, taken from the matching part of the picture.
    const double sx = shown_picture.width() / picture_rect.width();
    const double sy = shown_picture.height() / picture_rect.height();
    const QRectF source((shown.x() - picture_rect.x()) * sx, (shown.y() - picture_rect.y()) * sy,
                        shown.width() * sx, shown.height() * sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(shown, shown_picture, source);
    if (m_tint != QColor(Qt::white)) {
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(shown, m_tint);
    }
    painter.restore();
}

void VillageContent::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    const QRectF picture_rect = picture_rect_in_parent().translated(-QPointF(pos()));
    // No picture, or one smaller than the content: a flat ground under it.
    if (!has_picture() || !picture_rect.contains(QRectF(rect()))) {
        painter.fillRect(exposed, Theme::colour(Theme::Role::parchment_shade));
        if (m_tint != QColor(Qt::white)) {
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.fillRect(exposed, m_tint);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    draw_picture(painter, picture_rect, exposed);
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
