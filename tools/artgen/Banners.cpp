// The live events' wide banners, 1600 × 600. The kit lays a dark shade and
// light text over the centre-right, so each subject keeps to the left
// third (and the far right edge) and the sky there stays calm.

#include "tools/artgen/Iso.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Templates.h"

#include <QPainterPath>

#include <cmath>

using namespace art;

namespace {

// All scenes below use absolute coordinates in this 1600 by 600 space, and draw_banner scales the
// painter from it to the real image. Moving a subject means editing these units, whatever the
// output size.
constexpr double WIDTH = 1600.0;
constexpr double HEIGHT = 600.0;

// The pen is built on the first call and shared after that. Its width of 6 is in banner units, so
// it shrinks with the picture: on an 800 by 300 image it comes out 3 pixels wide.
const QPen &ink_pen() {
    static const QPen PEN(INK, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return PEN;
}

// Flat bands of sky from the top, the last reaching the horizon.
void sky(QPainter &painter, std::initializer_list<QColor> bands, double horizon) {
    const qsizetype count = qsizetype(bands.size());
    qsizetype i = 0;
    for (const QColor &band : bands) {
        // A band is filled from its own top right down to the bottom of the picture, and the next
        // one paints over its lower part, so no gap can open between them. With a horizon of 420
        // and four bands the tops fall at 0, 94.5, 189 and 283.5.
        const double top = horizon * double(i) / double(count) * 0.9;
        painter.fillRect(QRectF(0, top, WIDTH, HEIGHT - top), band);
        ++i;
    }
}

// A range of hills or peaks: a polyline of (x, height above the base) points.
void range(QPainter &painter, double base, std::initializer_list<QPointF> crest, const QColor &colour,
           bool outline) {
    // The outline runs from the bottom left corner along the crest to the bottom right corner and
    // closes along the bottom edge. The crest points must therefore go from x 0 to x 1600 in
    // rising order, or the ends would slope in from the corners.
    QPainterPath path;
    path.moveTo(0, HEIGHT);
    for (const QPointF p : crest)
        path.lineTo(p.x(), base - p.y());
    // Heights count upwards from the base while y grows downwards, hence the subtraction above:
    // with base 470 the point {160, 260} lands at y 210.
    path.lineTo(WIDTH, HEIGHT);
    path.closeSubpath();
    painter.setPen(outline ? ink_pen() : Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
}

// Leaves the painter without a pen, so code that wants outlines afterwards has to set one again.
void disc(QPainter &painter, QPointF centre, double r, const QColor &colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, r, r);
}

bool motif(const DrawContext &context, QPainter &painter, const QString &name, const QList<QColor> &colours,
           const QRectF &box) {
    // Turns a failed render into a message and false, which the scenes pass up unchanged. A scene
    // that stops here leaves the image partly painted.
    if (!context.motifs.render(painter, name, colours, box)) {
        *context.error = QStringLiteral("motif %1 is missing or lacks a colour").arg(name);
        return false;
    }
    return true;
}

// A banner on its pole, as armies and camps carry them.
void standard(QPainter &painter, QPointF foot, double height, const QColor &cloth) {
    painter.setPen(ink_pen());
    painter.setBrush(WOOD);
    painter.drawRect(QRectF(foot.x() - 4, foot.y() - height, 8, height));
    QPainterPath flag;
    // The cloth hangs 8 units below the top of the pole. For a foot at y 420 and a height of 230
    // the pole spans y 190 to 420 and the flag starts at y 198.
    const QPointF top = foot - QPointF(0, height - 8);
    flag.moveTo(top);
    flag.lineTo(top + QPointF(70, 0));
    flag.lineTo(top + QPointF(70, 60));
    // The notch: this point sits 14 units higher than the two lower corners beside it, which gives
    // the flag its forked end.
    flag.lineTo(top + QPointF(35, 46));
    flag.lineTo(top + QPointF(4, 60));
    flag.closeSubpath();
    painter.setBrush(cloth);
    painter.drawPath(flag);
    disc(painter, top + QPointF(37, 24), 11, SAFFRON);
}

bool griffin(const DrawContext &context, QPainter &painter) {
    sky(painter, {INDIGO, mix(INDIGO, LAPIS, 0.5), LAPIS, mix(LAPIS, TURQUOISE, 0.45)}, 420);
    disc(painter, QPointF(1420, 120), 46, mix(PARCHMENT, LAPIS, 0.15));
    range(painter, 470,
          {{0, 150},
           {160, 260},
           {300, 170},
           {420, 300},
           {560, 190},
           {700, 120},
           {900, 170},
           {1100, 110},
           {1300, 160},
           {1460, 230},
           {1600, 150}},
          mix(LAPIS, INK, 0.25), false);
    // The nearer range has to follow the farther one, because it covers that range's foot. Both
    // stay low from about x 700 to 1300, behind the area kept for text.
    range(painter, 560,
          {{0, 120},
           {120, 230},
           {260, 150},
           {380, 250},
           {520, 140},
           {700, 80},
           {1000, 110},
           {1250, 70},
           {1450, 140},
           {1600, 100}},
          mix(INDIGO, INK, 0.2), true);
    // Snow on the near peaks of the left.
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(PARCHMENT, LAPIS, 0.2));
    // These tips repeat two crest points of the near range: 560 - 230 = 330 at x 120, and 560 -
    // 250 = 310 at x 380. Change the range and they must follow, or the snow floats off the rock.
    for (const QPointF peak : {QPointF(120, 330), QPointF(380, 310)}) {
        QPainterPath snow;
        snow.moveTo(peak);
        // The offsets keep the snow inside the mountain. At 44 units right of the first peak the
        // slope has dropped about 25, while this corner is 40 down.
        snow.lineTo(peak + QPointF(44, 40));
        snow.lineTo(peak + QPointF(14, 30));
        snow.lineTo(peak + QPointF(-6, 46));
        snow.lineTo(peak + QPointF(-30, 30));
        snow.closeSubpath();
        painter.drawPath(snow);
    }
    // Rising over the peaks, tilted up into its flight.
    painter.save();
    // The origin moves to the middle of the motif's box, so the rotation turns the griffin about
    // its own centre. A negative angle is counter-clockwise here and lifts the right side.
    painter.translate(320, 262);
    painter.rotate(-10);
    // The result is kept rather than returned at once, so the painter's state is restored after a
    // failure too.
    const bool drawn =
        motif(context, painter, QStringLiteral("f_griffin"),
              {LAPIS, SAFFRON, lit(SAFFRON), shaded(SAFFRON), INDIGO}, QRectF(-215, -215, 430, 430));
    painter.restore();
    return drawn;
}

bool war(const DrawContext &context, QPainter &painter) {
    sky(painter, {mix(INDIGO, POMEGRANATE, 0.4), POMEGRANATE, TERRACOTTA, mix(TERRACOTTA, SAFFRON, 0.5)},
        430);
    // Drawn before the hills so that they cut off its foot: the disc reaches down to y 470, while
    // the far crest near x 640 is at about y 415.
    disc(painter, QPointF(640, 380), 90, lit(SAFFRON));
    range(painter, 470, {{0, 60}, {300, 110}, {600, 50}, {900, 90}, {1200, 40}, {1600, 80}},
          mix(POMEGRANATE, INDIGO, 0.35), false);
    range(painter, 600, {{0, 170}, {500, 150}, {800, 120}, {1600, 110}}, mix(SOIL, INK, 0.2), true);
    // Two hosts facing across the field, each behind its standards and spears.
    struct Host {
        double from;
        double to;
        QColor tunic;
        QColor cloth;
    };
    const Host hosts[] = {{20, 340, POMEGRANATE, SAFFRON}, {400, 720, LAPIS, TURQUOISE}};
    for (const Host &host : hosts) {
        // The standards come before the ranks, so the soldiers drawn later stand in front of the
        // poles.
        standard(painter, QPointF(host.from + 60, 420), 230, host.cloth);
        standard(painter, QPointF(host.to - 70, 420), 250, host.cloth);
        // Rank 0 is the rear one, smaller and higher up. It must be drawn first so that the larger
        // front rank overlaps it.
        for (int rank = 0; rank < 2; ++rank) {
            const double size = rank == 0 ? 130 : 180;
            const double y = rank == 0 ? 300 : 390;
            // Neighbours are 0.55 of their size apart and so overlap. For the host from 20 to 340
            // the rear rank starts at x 20, 91.5, 163 and 234.5, the front rank at 20, 119 and
            // 218. The test checks 0.6 of the width, so the last soldier may reach past `to`: to x
            // 398 in front, just short of the other host at 400.
            for (double x = host.from; x + size * 0.6 < host.to; x += size * 0.55) {
                painter.setPen(QPen(INK, 5, Qt::SolidLine, Qt::RoundCap));
                // The spear goes down before its bearer, whose motif then covers the lower end of
                // the shaft.
                painter.drawLine(QPointF(x + size * 0.72, y + size * 0.2),
                                 QPointF(x + size * 0.72, y - size * 0.55));
                painter.setBrush(IRON);
                QPainterPath head;
                const QPointF tip(x + size * 0.72, y - size * 0.72);
                head.moveTo(tip);
                head.lineTo(tip + QPointF(8, 22));
                head.lineTo(tip + QPointF(-8, 22));
                head.closeSubpath();
                painter.drawPath(head);
                if (!motif(context, painter, QStringLiteral("soldier"), {host.tunic, host.tunic, IRON},
                           QRectF(x, y, size, size)))
                    return false;
            }
        }
    }
    return true;
}

// Uses no motif, so nothing here can fail; the context is taken to match the other scenes.
bool palace(const DrawContext &context, QPainter &painter) {
    Q_UNUSED(context);
    sky(painter,
        {INDIGO, mix(INDIGO, LAPIS, 0.4), mix(INDIGO, TERRACOTTA, 0.35), mix(TERRACOTTA, SAFFRON, 0.35)},
        440);
    disc(painter, QPointF(1380, 110), 40, mix(PARCHMENT, SAFFRON, 0.3));
    range(painter, 470, {{0, 40}, {400, 80}, {800, 30}, {1200, 70}, {1600, 40}},
          mix(INDIGO, POMEGRANATE, 0.3), false);
    // The terrace: a stepped platform, a row of columns with bull capitals
    // and a portal, cypresses at its corners.
    Iso iso(painter, QPointF(370, 400), 112);
    iso.set_line(6.0);
    const QColor stone = mix(STONE, TERRACOTTA, 0.15);
    // The two steps fill z -0.5 to -0.25 and -0.25 to 0, which puts the terrace floor at z 0,
    // where the columns and the portal stand.
    iso.box(-1.9, -0.5, 1.9, 0.7, -0.5, -0.25, shaded(stone));
    iso.box(-1.7, -0.35, 1.7, 0.5, -0.25, 0.0, stone);
    for (int i = 0; i < 7; ++i) {
        const double x = -1.45 + i * 0.48;
        iso.column(x, -0.15, 0.0, 1.7, 0.09, lit(stone));
    }
    // The portal's front at y 0.35 lies ahead of the columns at y -0.15, so it is drawn after them
    // and hides part of the middle ones.
    iso.box(-0.35, 0.1, 0.35, 0.35, 0.0, 1.0, stone);
    // The face must repeat the portal box's x range, front y and z range. The arch is given in
    // fractions of that face, so 0.25 to 0.75 is the middle half of its width.
    iso.fill_on(iso.left_face(-0.35, 0.35, 0.35, 0.0, 1.0), pointed_arch(0.25, 0.75, 0.0, 0.75), INK);
    iso.cypress(-2.05, 0.75, 2.0, 0.22);
    iso.cypress(2.0, 0.75, 1.7, 0.2);
    return true;
}

bool rebel(const DrawContext &context, QPainter &painter) {
    Q_UNUSED(context);
    sky(painter,
        {mix(INDIGO, INK, 0.3), INDIGO, mix(INDIGO, POMEGRANATE, 0.4), mix(POMEGRANATE, TERRACOTTA, 0.4)},
        420);
    range(painter, 430, {{0, 90}, {240, 200}, {460, 110}, {700, 60}, {1100, 100}, {1400, 50}, {1600, 90}},
          mix(INDIGO, CYPRESS, 0.35), false);
    range(painter, 600, {{0, 260}, {200, 300}, {420, 240}, {640, 170}, {900, 130}, {1600, 120}},
          mix(CYPRESS, INK, 0.35), true);
    // Tents in the fold of the hills, a fire between them, a torn standard.
    painter.setPen(ink_pen());
    // x is the left corner, y the ground line and w the width; the peak rises 0.75 of w. The first
    // tent spans x 60 to 260 with its peak at (160, 230). The list runs from far to near, by
    // growing y.
    const struct {
        double x;
        double y;
        double w;
        QColor cloth;
    } tents[] = {{60, 380, 200, TERRACOTTA}, {290, 400, 170, MUD}, {470, 440, 150, POMEGRANATE}};
    for (const auto &tent : tents) {
        QPainterPath body;
        body.moveTo(tent.x, tent.y);
        body.lineTo(tent.x + tent.w / 2, tent.y - tent.w * 0.75);
        body.lineTo(tent.x + tent.w, tent.y);
        body.closeSubpath();
        painter.setBrush(tent.cloth);
        painter.drawPath(body);
        // The lit triangle is inset a little from the body, so it does not paint over the ink
        // outline.
        QPainterPath lit_side;
        lit_side.moveTo(tent.x + 8, tent.y - 4);
        lit_side.lineTo(tent.x + tent.w / 2, tent.y - tent.w * 0.72);
        lit_side.lineTo(tent.x + tent.w * 0.4, tent.y - 4);
        lit_side.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit(tent.cloth));
        painter.drawPath(lit_side);
        // The pen was cleared for the lit side. It is needed again for the door and for the body
        // of the next tent.
        painter.setPen(ink_pen());
        QPainterPath door;
        door.moveTo(tent.x + tent.w * 0.42, tent.y);
        door.lineTo(tent.x + tent.w / 2, tent.y - tent.w * 0.38);
        door.lineTo(tent.x + tent.w * 0.58, tent.y);
        door.closeSubpath();
        painter.setBrush(INK);
        painter.drawPath(door);
    }
    standard(painter, QPointF(250, 330), 220, mix(INK, POMEGRANATE, 0.5));
    // The camp fire.
    disc(painter, QPointF(420, 470), 70, QColor(SAFFRON.red(), SAFFRON.green(), SAFFRON.blue(), 60));
    // Needed because the disc just drawn cleared the pen.
    painter.setPen(ink_pen());
    painter.setBrush(WOOD);
    painter.drawRect(QRectF(380, 476, 80, 14));
    QPainterPath flame;
    // The flame starts and ends at y 480, slightly below the top of the wood at y 476, so the two
    // overlap. Its tips are at y 420 and y 390.
    flame.moveTo(420, 480);
    flame.quadTo(372, 470, 396, 420);
    flame.quadTo(404, 444, 414, 446);
    flame.quadTo(408, 410, 430, 390);
    flame.quadTo(432, 430, 446, 436);
    flame.quadTo(470, 466, 420, 480);
    painter.setBrush(lit(SAFFRON));
    painter.drawPath(flame);
    return true;
}

} // namespace

// On false, context.error holds the message; the pointer is written without a check and must be
// valid.
bool draw_banner(const DrawContext &context, QImage &image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The two factors are independent, so an image that is not 8 to 3 comes out stretched.
    painter.scale(image.width() / WIDTH, image.height() / HEIGHT);
    const QString &glyph = context.row.glyph;
    if (glyph == u"griffin")
        return griffin(context, painter);
    if (glyph == u"war")
        return war(context, painter);
    if (glyph == u"palace")
        return palace(context, painter);
    if (glyph == u"rebel")
        return rebel(context, painter);
    *context.error = QStringLiteral("no banner %1").arg(glyph);
    return false;
}
