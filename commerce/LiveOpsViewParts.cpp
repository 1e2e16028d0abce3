#include "commerce/LiveOpsViewParts.h"

#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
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

void dress(QLabel *label, const QString &text, const QColor &colour, int text_size) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    ControlTheme::set_colour(label, C::font_color, colour);
    if (text_size > 0)
        Typography::set_text_size(label, text_size);
}

int clamp_to_int(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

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
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CoverPicture::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setClipRect(rect());
    if (!m_picture.isNull() && !size().isEmpty()) {
        const QSize covered = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target((width() - covered.width()) / 2, (height() - covered.height()) / 2,
                           covered.width(), covered.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_picture);
    }
    painter.fillRect(rect(), m_shade);
}

} // namespace LiveOpsViewParts
