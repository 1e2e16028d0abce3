#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

class QLabel;
class QWidget;

// Small pieces the report pages share.
namespace ReportPageParts {

// A date or time inside a right-to-left line, kept in its own order.
QString left_to_right(const QString &text);
// A colour one step lighter (each channel up by `step`, at most 1).
QColor lighter_by(const QColor &colour, double step);
// A plain-text label of `size` in `colour`, right to left unless `ltr`;
// right-to-left text wraps unless `wraps` is false.
QLabel *text_label(const QString &text, int size, const QColor &colour, QWidget *parent, bool ltr = false,
                   bool wraps = true);
// A gold panel holding two lines, the first in `first_colour`: the head of
// the spy page and of the page for other kinds.
QWidget *two_line_header(const QString &first, const QColor &first_colour, const QString &second);

inline const QColor GREEN = QColor::fromRgbF(0.06f, 0.5f, 0.12f);
inline const QColor RED = QColor::fromRgbF(0.75f, 0.06f, 0.035f);

// A button whose text, where it is too wide, is shortened with "…".
class ElidingButton : public QPushButton {
  public:
    ElidingButton(const QString &text, QWidget *parent);
    const QString &full_text() const { return m_full_text; }

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    QString m_full_text;
};

} // namespace ReportPageParts
