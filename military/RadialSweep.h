#pragma once

#include <QWidget>

// The dark wedge over the head card of the training queue: the share of the
// unit now in training that has passed, clockwise from twelve o'clock, with
// its gold hand. Transparent to presses.
class RadialSweep : public QWidget {
    Q_OBJECT
  public:
    explicit RadialSweep(QWidget *parent = nullptr);
    double progress_frac() const { return m_progress; }
    void set_progress_frac(double progress);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    double m_progress = 0.0;
};
