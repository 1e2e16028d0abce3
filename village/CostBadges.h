#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

class MainContext;
class QLabel;
class QVariantAnimation;
struct ResourceAmounts;

// One red badge "-amount" under a resource of the top bar, after a payment.
// It draws itself (panel, shadow and outlined text) so that it can grow and
// fade as one piece; it takes no input and frees itself when done.
class CostBadge : public QWidget {
    Q_OBJECT
  public:
    static constexpr int FADE_IN_MSEC = 220;
    static constexpr int GROW_MSEC = 300;
    static constexpr int HOLD_MSEC = 4200;
    static constexpr int FADE_OUT_MSEC = 1150;
    static constexpr int TOTAL_MSEC = GROW_MSEC + HOLD_MSEC + FADE_OUT_MSEC;
    static constexpr double START_SCALE = 0.78;
    static constexpr double RISE = 18.0;

    CostBadge(const QString &text, QWidget *parent = nullptr);

    // Where it stands `msec` after it appeared.
    struct Look {
        double opacity = 0.0;
        double scale = START_SCALE;
        double rise = 0.0;
    };
    static Look look_at(int msec);
    void set_time(int msec);
    const QString &text() const { return m_text; }
    // The panel's own size, without the room kept for the shadow and growth.
    QSize panel_size() const { return m_panel; }
    // Puts the panel's top centre at `point` of its parent.
    void place_top_centre(QPointF point);
    void start();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString m_text;
    QSize m_panel;
    Look m_look;
    QPointF m_top_centre;
};

// The cost badges of the village screens: one per resource of a paid cost
// (wood, clay, iron, food; only amounts above 0), on their own layer.
class CostBadges : public QObject {
    Q_OBJECT
  public:
    CostBadges(MainContext &context, QObject *parent = nullptr);

    void _show_cost_notification(const ResourceAmounts &cost);

  private:
    MainContext &m_context;
};
