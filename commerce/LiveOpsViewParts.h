#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class ModalBackdrop;
class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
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
// A long label on a narrow button: where a phone leaves the button less
// than its text needs, the text steps down in size, never below
// `smallest_size`, and back up to its own size where there is room again.
// A button `beside_stretch` alone in its row takes the row's width as its
// room, since it is never wider than its text asks.
void fit_text_to_width(QPushButton *button, bool beside_stretch = false, int smallest_size = 12);
QVBoxLayout *column(QWidget *parent, int spacing = 8);

// Keeps `panel` over the middle of the backdrop: `width_share` and
// `height_share` of it, whatever its size.
void keep_panel_share(ModalBackdrop *backdrop, QWidget *panel, double width_share, double height_share);

// A frame never smaller than `least` nor than its content asks: an explicit
// minimum size would stand in for the content's and cut it. (A frame whose
// height follows its width is measured by its layout, minimum and all.)
class AtLeastFrame : public QFrame {
  public:
    explicit AtLeastFrame(QSize least, QWidget *parent = nullptr) : QFrame(parent), m_least(least) {}
    QSize minimumSizeHint() const override { return QFrame::minimumSizeHint().expandedTo(m_least); }
    QSize sizeHint() const override { return QFrame::sizeHint().expandedTo(m_least); }

  private:
    QSize m_least;
};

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
