/*
 * Draws each distinct label once with QPainter, packs the picture into a row of one shared texture
 * and answers later requests for the same key from a hash. `initialise` must run before `place` or
 * `clear`. An invalid `Place` means no room: after `clear`, every rectangle handed out earlier is
 * void and must be asked for again.
 */
#include "map/3d/gl/LabelAtlas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Clear pixels between pictures, so that sampling at a picture's edge never
// picks up its neighbour.
constexpr int GAP = 2;

} // namespace

LabelAtlas::LabelAtlas() = default;

LabelAtlas::~LabelAtlas() {
    // `texture_` is non-zero only after `initialise`, so the GL functions are resolved by the time
    // this call is made.
    if (texture_ && QOpenGLContext::currentContext())
        glDeleteTextures(1, &texture_);
}

void LabelAtlas::initialise() {
    initializeOpenGLFunctions();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Starts clear: the gaps between pictures are never written.
    const std::vector<unsigned char> clear_pixels(size_t(SIZE) * SIZE * 4, 0);
    // Only level 0 is filled, so the minifying filter set below must not stay at GL's default,
    // which expects mipmaps and would leave the texture incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear_pixels.data());
    // Labels keep their size on screen: no smaller copies are needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Holds every field that `draw` reads. A new field used there must be added here too, or labels
// differing only in it would share one picture.
QString LabelAtlas::key_of(const LabelText &l) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(l.text, l.colour.name(QColor::HexArgb))
        .arg(l.font_pixel_size)
        .arg(l.font_family)
        .arg(l.bold)
        .arg(l.outline_size)
        .arg(l.outline_colour.name(QColor::HexArgb));
}

QImage LabelAtlas::draw(const LabelText &label, QPointF &offset) {
    QFont font(label.font_family);
    font.setPixelSize(std::max(1, label.font_pixel_size));
    font.setBold(label.bold);
    const QFontMetricsF metrics(font);
    // Room on each side for the outline and smoothed edges: an outline of 3 gives a pad of 5, so
    // the picture grows by 10 each way.
    const int pad = label.outline_size + 2;
    const QSize picture_size(int(std::ceil(metrics.horizontalAdvance(label.text))) + 2 * pad,
                             int(std::ceil(metrics.height())) + 2 * pad);
    // With GAP added, the largest picture is exactly SIZE, so any single label fits an empty
    // texture; longer text is cut off.
    QImage picture(picture_size.expandedTo(QSize(1, 1)).boundedTo(QSize(SIZE - GAP, SIZE - GAP)),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addText(QPointF(pad, pad + metrics.ascent()), font, label.text);
    if (label.outline_size > 0)
        painter.strokePath(path, QPen(label.outline_colour, 2.0 * label.outline_size, Qt::SolidLine,
                                      Qt::RoundCap, Qt::RoundJoin));
    // The pen is centred on the glyph edge, hence its doubled width; filling afterwards covers the
    // inner half and leaves `outline_size` pixels outside.
    painter.fillPath(path, label.colour);
    painter.end();
    // Only the drawn pixels (and a clear one around them, for the edges'
    // filtering) are kept: every pixel of a label is shaded in every frame.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    int left = rgba.width(), right = -1, top = rgba.height(), bottom = -1;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar *row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (row[4 * x + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // Nothing visible, as with an empty text: one clear pixel still makes a valid place, so the
    // label is cached like the others.
    if (right < 0) {
        offset = {};
        return rgba.copy(0, 0, 1, 1);
    }
    const QRect kept = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1) & rgba.rect();
    // QRectF keeps half pixels that QRect's centre would drop. With a picture 100 wide and pixels
    // drawn at 20 to 59, 19 to 60 is kept, its middle is 40 against 50, and the offset is -10.
    offset = QRectF(kept).center() - QRectF(rgba.rect()).center();
    // Rows go top first: texture coordinate v = 0 is the picture's top.
    return rgba.copy(kept);
}

LabelAtlas::Place LabelAtlas::place(const QString &key, const LabelText &label) {
    const auto found = places_.constFind(key);
    if (found != places_.cend())
        return *found;
    QPointF offset;
    const QImage picture = draw(label, offset);
    const int width = picture.width() + GAP;
    const int height = picture.height() + GAP;
    // The first row of this height, or near it, with room; else a new row.
    Row *row = nullptr;
    // A label of height 20 accepts rows from 20 to 27 high, so small labels don't waste tall rows.
    for (Row &candidate : rows_)
        if (candidate.height >= height && candidate.height <= height + height / 4 + 2 &&
            candidate.used + width <= SIZE) {
            row = &candidate;
            break;
        }
    if (!row) {
        // Returns before any row, key or version is changed.
        if (next_row_y_ + height > SIZE)
            return {};
        rows_.push_back({next_row_y_, height, 0});
        next_row_y_ += height;
        row = &rows_.back();
    }
    const int x = row->used;
    row->used += width;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, row->y, picture.width(), picture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.constBits());
    glBindTexture(GL_TEXTURE_2D, 0);
    ++version_;
    Place place;
    // The gap is left out of the rectangle; an x of 512 becomes 0.25.
    place.uv = QRectF(double(x) / SIZE, double(row->y) / SIZE, double(picture.width()) / SIZE,
                      double(picture.height()) / SIZE);
    place.size = picture.size();
    place.offset = offset;
    place.valid = true;
    places_.insert(key, place);
    return place;
}

void LabelAtlas::clear() {
    places_.clear();
    rows_.clear();
    next_row_y_ = 0;
    glBindTexture(GL_TEXTURE_2D, texture_);
    const std::vector<unsigned char> clear_pixels(size_t(SIZE) * SIZE * 4, 0);
    // Old pixels must go as well as the bookkeeping: new pictures land elsewhere, and remnants
    // would show up in their gaps.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, SIZE, SIZE, GL_RGBA, GL_UNSIGNED_BYTE, clear_pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Raised, not reset, so a caller holding an earlier version sees that its rectangles are
    // stale.
    ++version_;
}
