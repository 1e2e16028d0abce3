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

// A full-screen layer that lets presses through wherever it has no visible
// child: a widget takes every press inside its rectangle, so this one is
// masked to its visible children and whatever lies beneath stays reachable.
class PassThroughOverlay : public Overlay {
    Q_OBJECT
  public:
    explicit PassThroughOverlay(QWidget *parent);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

  private:
    void update_mask(QWidget *leaving = nullptr);
};
