#pragma once

#include "village/VillageViewState.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

// The zoomable content of a village view: a picture of 1536 x 1024 content
// pixels with the view's buttons on it, drawn at the view state's pan and
// zoom. The buttons stay real child widgets at their zoomed places, so hit
// tests, node paths and screen rectangles all see the zoom.
//
// A pan only moves this one widget. A zoom change re-lays every child from
// its unscaled rectangle and font size.
//
// It draws its buildings' pictures itself, under all the buttons' labels
// and overlays (see BuildingVisual), in the order the buttons are stacked.
class QPainter;

class VillageContent : public QWidget {
    Q_OBJECT
  public:
    explicit VillageContent(QPointF focal_point, QWidget *parent = nullptr);
    ~VillageContent() override;

    VillageViewState &view_state() { return m_state; }
    const VillageViewState &view_state() const { return m_state; }

    // Puts the state on screen: the place from the pan, the size and the
    // children's layout from the zoom.
    void apply_view_state();

    // Places a child (or any widget below) at `content_rect`, in the unscaled
    // pixels of its parent. A child moved by hand instead counts as moved in
    // unscaled pixels at the next zoom change.
    void place_child(QWidget *child, const QRectF &content_rect);
    // The child's unscaled rectangle in its parent, as the layout knows it.
    QRectF content_rect_of(QWidget *child);
    // Lays out every widget below this one for the current zoom.
    void relayout_children();
    double laid_zoom() const { return m_laid_zoom; }

    // The picture and the part of the content's plane it covers, in content
    // pixels: it may reach past the content, and its view draws that part
    // around it. A null picture leaves a flat ground.
    void set_picture(const QPixmap &picture,
                     const QRectF &extent = QRectF(QPointF(0, 0), VillageViewState::CONTENT_SIZE));
    // The same with a packed picture ("Assets/..."), taken from the picture
    // cache when it is first drawn, so a picture decoding on a worker thread
    // (PictureCache::prefetch) is waited for only then.
    void set_picture_source(const QString &asset_path, const QRectF &extent);
    bool has_picture() const { return !picture().isNull(); }
    // Whether the picture has been decoded (drawn, or asked for) already.
    bool is_picture_decoded() const { return !m_picture.isNull(); }
    const QPixmap &picture() const;
    // Where the whole picture lies in the parent's pixels, at the zoom and
    // place the content has now.
    QRectF picture_rect_in_parent() const;
    // Draws the picture's part that falls in `target` (parent's pixels),
    // with the night look, as the content draws its own part.
    void draw_picture_in_parent(QPainter &painter, const QRect &target) const;
    // The night look: the picture is multiplied by this colour (white: none).
    void set_tint(const QColor &tint);
    QColor tint() const { return m_tint; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    // Draws the picture's part that falls in `target`, with the picture's
    // rectangle `picture_rect` in the same pixels.
    void draw_picture(QPainter &painter, const QRectF &picture_rect, const QRect &target) const;

    struct ChildRecord {
        QRectF content_rect;
        double font_size = -1.0; // points; -1: the font is given in pixels
        int font_pixels = -1;
        QRect laid_rect;
        QFont laid_font;
    };
    ChildRecord &record_of(QWidget *child);
    void lay_out(QWidget *child, ChildRecord &record);

    VillageViewState m_state;
    double m_laid_zoom = 1.0;
    QHash<QWidget *, ChildRecord> m_records;
    mutable QPixmap m_picture;
    mutable QString m_picture_source;
    QRectF m_extent{QPointF(0, 0), VillageViewState::CONTENT_SIZE};
    QColor m_tint = Qt::white;
};
