#pragma once

#include "village/VillageViewState.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>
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

    // The picture; a null one leaves a flat ground.
    void set_picture(const QPixmap &picture);
    bool has_picture() const { return !m_picture.isNull(); }
    // The night look: the picture is multiplied by this colour (white: none).
    void set_tint(const QColor &tint);
    QColor tint() const { return m_tint; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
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
    QPixmap m_picture;
    QColor m_tint = Qt::white;
};
