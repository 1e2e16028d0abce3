#pragma once

#include "kit/Overlay.h"

#include <QColor>

// The dimmed ground of a modal: it covers its parent, takes every press so
// nothing beneath reacts, and tells of a touch or left press on itself (not
// on the panel it holds), which some modals take as "close".
class ModalBackdrop : public Overlay {
    Q_OBJECT
  public:
    ModalBackdrop(QWidget *parent, const QColor &dim);

    // Centres `panel` on the backdrop at `max_size` at most, and never closer
    // to the backdrop's edges than `inset` (width, height) in all.
    void place_centred(QWidget *panel, QSize max_size, QSize inset);

  signals:
    void pressed();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void fit_panel();
    QWidget *m_panel = nullptr;
    QSize m_max_size;
    QSize m_inset;
};
