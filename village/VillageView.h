#pragma once

#include <QWidget>

// One village view: a window onto its larger content, clipping it, and
// telling when its size changes so the content can re-centre.
class VillageView : public QWidget {
    Q_OBJECT
  public:
    explicit VillageView(QWidget *parent = nullptr);

  signals:
    void resized();

  protected:
    void resizeEvent(QResizeEvent *event) override;
};
