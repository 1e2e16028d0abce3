/*
 * Arranges the pictures that are not null in a grid of ten columns and saves it as a PNG. For each
 * one, write_contact_sheet draws a large copy, a second at the size small_size picks from the
 * row's path and width, and the path as a caption, with checker painting the ground before either
 * copy goes on. Rows and images are matched by index, so images needs an entry, null or not, for
 * every row.
 */
#include "tools/artgen/ContactSheet.h"

#include "tools/artgen/Palette.h"

#include <QPainter>

namespace {

// The fixed offsets below rely on this: the caption ends 196 pixels down, so a smaller cell would
// push it into the next line.
constexpr int CELL = 200;
constexpr int COLUMNS = 10;

// The size a family is looked at in the game: the smallest that must stay legible.
int small_size(const ArtRow &row) {
    // The first match wins, so order matters: a terrain tile 256 wide gets 32 only because its
    // test precedes the general Images/Map/ one, which would give 64.
    if (row.path.startsWith(u"UI/") && row.size.width() == 256)
        return 40;
    if (row.path.startsWith(u"Images/Buildings/"))
        return 92;
    if (row.path.startsWith(u"Images/Map/Terrain/") || row.path == u"Images/Map/water.png")
        return 32;
    if (row.path.startsWith(u"Images/Map/") && row.size.width() == 256)
        return 64;
    if (row.path.startsWith(u"Images/Map/Resources/"))
        return 28;
    if (row.path.startsWith(u"Images/Avatars/"))
        return 46;
    if (row.path.startsWith(u"Images/Flags/"))
        return 40;
    if (row.path.startsWith(u"Images/Commander/"))
        return row.path.contains(u"/icons/") ? 56 : 90;
    if (row.path.startsWith(u"UI/Chests/"))
        return 62;
    return 64;
}

// Squares are counted from the rectangle's own corner, so the pattern starts alike in every cell;
// intersected trims those that overhang the edge.
void checker(QPainter &painter, const QRect &rect) {
    const int step = 10;
    for (int y = rect.top(); y < rect.bottom(); y += step)
        for (int x = rect.left(); x < rect.right(); x += step)
            painter.fillRect(QRect(x, y, step, step).intersected(rect),
                             ((x - rect.left()) / step + (y - rect.top()) / step) % 2
                                 ? QColor(0xD8, 0xCF, 0xB8)
                                 : art::PARCHMENT);
}

} // namespace

bool write_contact_sheet(const QString &file_name, const QList<ArtRow> &rows,
                         const std::vector<QImage> &images) {
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!images[size_t(i)].isNull())
            shown << i;
    // Rounds up: 11 pictures give (11 + 9) / 10 = 2 lines.
    const int lines = int((shown.size() + COLUMNS - 1) / COLUMNS);
    QImage sheet(COLUMNS * CELL, lines * CELL, QImage::Format_ARGB32);
    sheet.fill(QColor(0x40, 0x34, 0x28));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int n = 0; n < shown.size(); ++n) {
        const ArtRow &row = rows[shown[n]];
        const QImage &image = images[size_t(shown[n])];
        const QRect cell((n % COLUMNS) * CELL, (n / COLUMNS) * CELL, CELL, CELL);
        const QRect big(cell.left() + 4, cell.top() + 4, 130, 130);
        checker(painter, big);
        const QSize fitted = image.size().scaled(big.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(big.topLeft(), fitted), image);
        const int small = small_size(row);
        const QSize small_fit = image.size().scaled(QSize(small, small), Qt::KeepAspectRatio);
        const QRect small_rect(cell.left() + 138, cell.top() + 4, small_fit.width(), small_fit.height());
        checker(painter, small_rect);
        // Smooth scaling beforehand averages the source pixels, which the painter's own bilinear
        // sampling would partly skip in a strong reduction.
        painter.drawImage(small_rect, image.scaled(small_fit, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        painter.setPen(art::PARCHMENT);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        // Paths seldom offer a word break, so wrapping is allowed at any character.
        painter.drawText(QRect(cell.left() + 4, cell.top() + 140, CELL - 8, 56), Qt::TextWrapAnywhere,
                         row.path);
    }
    painter.end();
    return sheet.save(file_name, "png");
}
