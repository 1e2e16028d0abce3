#pragma once

#include <QLabel>
#include <QPointer>

class QVariantAnimation;

// A small red pill with a gold edge and a white count, over the top right
// corner of the button it is made on (a child of the button's holder, so it
// may reach past the corner). It lets every press through to the
// button, starts hidden, and pops in (grows from 0.4 of its size with a
// slight overshoot) when it goes from hidden to shown.
class CountBadge : public QLabel {
    Q_OBJECT
  public:
    static constexpr int MIN_SIDE = 26;
    static constexpr int POP_MSEC = 250;
    static constexpr double POP_START_SCALE = 0.4;
    // How far past the button's corner it reaches.
    static constexpr int OVERHANG = 8;

    explicit CountBadge(QWidget *button);

    // Shows `text` when `visible`, popping in when it was hidden; hides it
    // otherwise. The text stays what it was while hidden.
    void show_count(bool visible, const QString &text, bool pop);

    // The drawn size against the laid-out one (1 at rest).
    double scale() const { return m_scale; }
    bool popping() const;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void place();
    void start_pop();

    QPointer<QWidget> m_button;
    double m_scale = 1.0;
    QPointer<QVariantAnimation> m_pop;
};
