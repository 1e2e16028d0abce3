/*
 * Makes the small building blocks of the live-events views: labels, progress bars, row and column
 * layouts, a picture that covers its area, and two helpers that keep sizes right. The makers
 * return new objects for the caller to place. The helpers, FitText and PanelShare, are event
 * filters owned by the widget they serve: they react to its resizes, need no further calls and end
 * with it. Both pass every event on after looking at it.
 */
#include "commerce/LiveOpsViewParts.h"

#include "kit/ModalBackdrop.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace LiveOpsViewParts {

namespace {

using C = ThemeRecord::ColourRole;
using S = ThemeRecord::StyleRole;

const QColor BAR_TRACK = Theme::rgb(0.07, 0.055, 0.04, 0.95);
const QColor BAR_BORDER = Theme::rgb(0.42, 0.3, 0.16, 1.0);
constexpr int BAR_HEIGHT = 12;

// Plain text format makes Qt show markup characters in a text literally. A size of 0 or less
// leaves the label's text size alone.
void dress(QLabel *label, const QString &text, const QColor &colour, int text_size) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    ControlTheme::set_colour(label, C::font_color, colour);
    if (text_size > 0)
        Typography::set_text_size(label, text_size);
}

// Brings a 64-bit count into the range a Qt widget accepts: -5 gives 0 and 3000000000 gives
// 2147483647, where a bare cast could turn negative.
int clamp_to_int(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

// Shrinks a button's text until it fits and lets it grow back when there is room. It remembers two
// sizes: the button's own, which is the upper limit, and the one it set last, which tells its own
// changes from those made outside.
class FitText : public QObject {
  public:
    FitText(QPushButton *button, int smallest_size, bool beside_stretch)
        : QObject(button), m_button(button), m_smallest(smallest_size), m_beside_stretch(beside_stretch) {
        button->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Font changes count only on the button, while resizes count on the watched row too.
        // m_fitting blocks the font change that fit() itself causes, which would otherwise call
        // fit() again from inside.
        const bool own_font = watched == m_button && event->type() == QEvent::FontChange;
        if (!m_fitting && (event->type() == QEvent::Resize || own_font))
            fit();
        return false;
    }

  private:
    // Tries sizes downward from the button's own. With an own size of 16, a smallest of 12 and a
    // text that first fits at 13, it sets 13. On the next pass the shown 13 equals m_last_size, so
    // the own size stays 16 and a wider button can return to it.
    void fit() {
        const int shown = Typography::effective_text_size(m_button);
        // A size set from outside (the typography pass, a new look) is the
        // button's own from now on.
        if (shown != m_last_size)
            m_own_size = shown;
        const QString text = m_button->text();
        // The box, border and margins around the text, whatever its size.
        const int chrome = m_button->sizeHint().width() - m_button->fontMetrics().horizontalAdvance(text);
        const int room = std::max(m_button->width(), row_width()) - chrome;
        int size = m_own_size;
        QFont font = m_button->font();
        // The loop stops at the smallest size without measuring it, so a very long text may still
        // be too wide there. An own size at or below the smallest is left as it is.
        for (; size > m_smallest; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(text) <= room)
                break;
        }
        m_last_size = size;
        if (size == shown)
            return;
        m_fitting = true;
        Typography::set_text_size(m_button, size);
        m_fitting = false;
    }

    // A button beside a stretch is never wider than its text asks: the
    // room is its row's, which it watches to grow back.
    int row_width() {
        QWidget *row = m_button->parentWidget();
        // A result of 0 makes fit() use the button's own width, since it takes the larger of the
        // two.
        if (!m_beside_stretch || !row || !row->layout())
            return 0;
        // The parent is looked up on each pass because the button may be moved to another row; the
        // filter then leaves the old row, if that still exists, and goes onto the new one.
        if (row != m_row) {
            if (m_row)
                m_row->removeEventFilter(this);
            m_row = row;
            row->installEventFilter(this);
        }
        // Its own rectangle: the row's layout learns of a resize only
        // after this filter has seen it.
        return row->contentsRect().marginsRemoved(row->layout()->contentsMargins()).width();
    }

    QPushButton *m_button;
    QPointer<QWidget> m_row;
    int m_smallest;
    bool m_beside_stretch;
    // Both sizes start at 0, so the first pass finds a difference and takes the size shown as the
    // button's own.
    int m_own_size = 0;
    int m_last_size = 0;
    bool m_fitting = false;
};

// Keeps a panel at a share of its backdrop as the backdrop is resized. The panel is held by a
// plain pointer, so it must live as long as the backdrop can still be resized.
class PanelShare : public QObject {
  public:
    PanelShare(ModalBackdrop *backdrop, QWidget *panel, double width_share, double height_share)
        : QObject(backdrop), m_backdrop(backdrop), m_panel(panel), m_width_share(width_share),
          m_height_share(height_share) {
        backdrop->installEventFilter(this);
        fit();
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_backdrop && event->type() == QEvent::Resize)
            fit();
        return false;
    }

  private:
    void fit() {
        const QSize size = m_backdrop->size();
        // The inset is the part the panel does not get: a backdrop of 1000 by 800 with shares 0.9
        // and 0.75 gives 100 by 200. The huge maximum size passed with it sets no limit of its
        // own.
        const QSize inset(qRound(size.width() * (1.0 - m_width_share)),
                          qRound(size.height() * (1.0 - m_height_share)));
        m_backdrop->place_centred(m_panel, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), inset);
    }
    ModalBackdrop *m_backdrop;
    QWidget *m_panel;
    double m_width_share;
    double m_height_share;
};

} // namespace

void keep_panel_share(ModalBackdrop *backdrop, QWidget *panel, double width_share, double height_share) {
    if (backdrop && panel)
        new PanelShare(backdrop, panel, width_share, height_share);
}

// Nothing is measured during this call; the first fitting comes with the button's next resize or
// font change.
void fit_text_to_width(QPushButton *button, bool beside_stretch, int smallest_size) {
    if (button)
        new FitText(button, smallest_size, beside_stretch);
}

QLabel *label(const QString &text, const QColor &colour, int text_size) {
    auto *made = new QLabel;
    dress(made, text, colour, text_size);
    return made;
}

QLabel *wrapped_label(const QString &text, const QColor &colour, int text_size) {
    auto *made = new WrapLabel;
    dress(made, text, colour, text_size);
    made->setWordWrap(true);
    made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Its height follows its width, or the lines under it overlap it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    made->setSizePolicy(policy);
    return made;
}

QLabel *empty_text(const QString &text, const QColor &colour) {
    QLabel *made = wrapped_label(text, colour);
    made->setAlignment(Qt::AlignCenter);
    return made;
}

QProgressBar *progress_bar(qint64 maximum, qint64 value, const QColor &fill) {
    auto *bar = new QProgressBar;
    // The top is at least 1 because Qt shows a bar with the range 0 to 0 as busy. The value is
    // clamped as well, since setValue() ignores one outside the range: 130 of 100 shows a full
    // bar.
    const int top = std::max(clamp_to_int(maximum), 1);
    bar->setRange(0, top);
    bar->setValue(std::clamp(clamp_to_int(value), 0, top));
    bar->setTextVisible(false);
    bar->setFixedHeight(BAR_HEIGHT);
    ThemeRecord look;
    look.set_style(S::background, StyleBox::flat(BAR_TRACK, BAR_BORDER, 1, 6));
    look.set_style(S::fill, StyleBox::flat(fill, QColor(0, 0, 0, 0), 0, 5));
    ControlTheme::set_record(bar, look);
    return bar;
}

// Items run from the right in the order they are added, as long as the parent widget's own
// direction is left to right; Qt mirrors horizontal boxes in a right-to-left widget.
QHBoxLayout *rtl_row(QWidget *parent, int spacing) {
    auto *row = new QHBoxLayout(parent);
    row->setDirection(QBoxLayout::RightToLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

QVBoxLayout *column(QWidget *parent, int spacing) {
    auto *made = new QVBoxLayout(parent);
    made->setContentsMargins(0, 0, 0, 0);
    made->setSpacing(spacing);
    return made;
}

CoverPicture::CoverPicture(const QPixmap &picture, const QColor &shade, QWidget *parent)
    : QWidget(parent), m_picture(picture), m_shade(shade) {
    // Clicks pass through the picture to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CoverPicture::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setClipRect(rect());
    if (!m_picture.isNull() && !size().isEmpty()) {
        // Scales the picture until it covers the widget, keeping its proportions. A 400 by 200
        // picture in a 100 by 100 widget becomes 200 by 100 and is drawn from x = -50, so 50
        // pixels are cut off at each side.
        const QSize covered = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target((width() - covered.width()) / 2, (height() - covered.height()) / 2,
                           covered.width(), covered.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_picture);
    }
    // The shade goes on last so that it tints the picture; without a picture it is all that is
    // drawn.
    painter.fillRect(rect(), m_shade);
}

} // namespace LiveOpsViewParts
