#pragma once

#include <QWidget>

// One village view: a window onto its larger content, clipping it, and
// telling when its size changes so the content can re-centre. Around the
// content it draws the part of the content's picture that reaches past it
// (the land beyond the playable area), at the content's zoom and place.
class VillageView : public QWidget {
    Q_OBJECT
  public:
    explicit VillageView(QWidget *parent = nullptr);

  signals:
    void resized();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
