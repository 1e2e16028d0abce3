#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// The small parts the live-events views share: texts in a colour, the
// dark progress bar, right-to-left rows and the cropped picture ground.
namespace LiveOpsViewParts {

// A plain-text label (event texts come from the server) in `colour`.
QLabel *label(const QString &text, const QColor &colour, int text_size = 0);
// The same wrapped at word boundaries, right-aligned.
QLabel *wrapped_label(const QString &text, const QColor &colour, int text_size = 0);
// A muted, centred line for an empty list.
QLabel *empty_text(const QString &text, const QColor &colour);
// 0 … `maximum` at `value`, clamped into the range, without text; a dark
// track with a thin brown border and the fill colour. A goal of 0 or less
// shows as a goal of 1 so the bar never turns into a busy indicator.
QProgressBar *progress_bar(qint64 maximum, qint64 value, const QColor &fill);
QHBoxLayout *rtl_row(QWidget *parent = nullptr, int spacing = 8);
QVBoxLayout *column(QWidget *parent, int spacing = 8);

// A picture covering its whole rectangle, proportions kept and cropped,
// under a shade; it lets every press through to what lies above it.
class CoverPicture : public QWidget {
  public:
    CoverPicture(const QPixmap &picture, const QColor &shade, QWidget *parent = nullptr);
    const QPixmap &picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPixmap m_picture;
    QColor m_shade;
};

} // namespace LiveOpsViewParts
