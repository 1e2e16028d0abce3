#pragma once

#include <QFrame>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;

// One report's card in the mail list. It remembers which report it shows by
// the report's id and its place in the list (a server merge replaces the
// records, so the card holds no record), and tells a tap from a drag: a
// press and a release at most 18 px apart open the report, unless the name
// button on the card was pressed meanwhile.
class ReportCard : public QFrame {
    Q_OBJECT
  public:
    static constexpr double CARD_TAP_DRAG_THRESHOLD_PX = 18.0;

    ReportCard(const QString &report_id, int report_index, QWidget *parent = nullptr);

    const QString &report_id() const { return m_report_id; }
    int report_index() const { return m_report_index; }

    // The position of the last press (global), none before the first.
    std::optional<QPointF> tap_press_pos;
    // A press on the name button: the release that ends it must not open
    // the report as well.
    bool suppress_report_open = false;

    // A press on this button marks the card at once.
    void watch_name_button(QAbstractButton *button);

    // Receives the card's presses and releases; true when the input was used.
    std::function<bool(QEvent *event, ReportCard *card)> on_input;

  protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QString m_report_id;
    int m_report_index = 0;
    QAbstractButton *m_name_button = nullptr;
};
