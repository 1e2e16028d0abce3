#pragma once

#include <QWidget>

// A layer that covers its parent whole and follows its size: the ground of
// modals and popups. It stays out of its parent's layout.
class Overlay : public QWidget {
    Q_OBJECT
  public:
    explicit Overlay(QWidget *parent);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
