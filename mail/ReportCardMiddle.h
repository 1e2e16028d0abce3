#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QBoxLayout;
class QLabel;

// The middle of a report card: the outcome badge with the name button
// beside it where the card has room for both, the name under the badge
// where it has not (a phone held upright), and the name shortened with "…"
// where even its own line is too narrow for it.
class ReportCardMiddle : public QWidget {
    Q_OBJECT
  public:
    ReportCardMiddle(QLabel *badge, QAbstractButton *name, QWidget *parent = nullptr);

    // The name as the report gives it; the button may show less.
    const QString &full_name() const { return m_full_name; }
    bool stacked() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    bool side_by_side_at(int width) const;
    void fit();

    QLabel *m_badge;
    QAbstractButton *m_name;
    QBoxLayout *m_layout;
    QString m_full_name;
};
