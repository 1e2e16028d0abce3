#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

// A line of short facts ("زمان: 00:01:30", "تبدیل تقریبی: 5") that breaks
// between the facts and never inside one: each fact is a label of its own in
// a right-to-left wrapping row. A thin divider stands between two facts of
// the same line, so no line begins or ends on a separator. The divider takes
// the row's own text colour, which the night look changes with the rest.
class SummaryRow : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char *ITEM_NAME = "SummaryItem";
    static constexpr int ITEM_SPACING = 22;
    static constexpr int LINE_SPACING = 4;

    // `text_size` 0 keeps the labels' usual size.
    explicit SummaryRow(const QString &name, bool centred = false, int text_size = 0,
                        QWidget *parent = nullptr);

    // The facts, right to left; a label's text changes in place while their
    // number stays.
    void set_items(const QStringList &items);
    QStringList items() const;
    QList<QLabel *> item_labels() const { return m_labels; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QList<QLabel *> m_labels;
    int m_text_size = 0;
};
