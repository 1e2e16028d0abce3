/*
 * Loads a directory of SVG motifs whose colours are left as numbered markers such as {c0}, and
 * paints them in a caller's colours. The constructor keeps each source text and measures its
 * geometry once; render fills the markers and parses the result on each call. Lookups by an
 * unknown name give empty results, not errors.
 */
#include "tools/artgen/Motifs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// The motif with every open colour filled in black: geometry alone.
QByteArray closed(const QByteArray &svg) {
    // A marker is no valid SVG colour, so the text is measured with black in its place.
    static const QRegularExpression OPEN(QStringLiteral("\\{c[0-9]+\\}"));
    return QString::fromUtf8(svg).replace(OPEN, QStringLiteral("#000000")).toUtf8();
}

} // namespace

Motifs::Motifs(const QString &directory) {
    const QDir dir(directory);
    const QStringList names = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString &file_name : names) {
        QFile file(dir.filePath(file_name));
        if (!file.open(QIODevice::ReadOnly)) {
            // Loading goes on with the next file; a later failure replaces this message.
            error_ = QStringLiteral("cannot read %1").arg(file.fileName());
            continue;
        }
        const QByteArray source = file.readAll();
        const QString name = file_name.chopped(4);
        sources_.insert(name, source);
        // A source that fails to parse stays in sources_ but gets no geometry.
        const QSvgRenderer renderer(closed(source));
        if (!renderer.isValid())
            continue;
        Geometry geometry;
        geometry.view_box = renderer.viewBoxF();
        static const QRegularExpression ID(QStringLiteral("\\bid=\"([^\"]+)\""));
        for (const QRegularExpressionMatch &match : ID.globalMatch(QString::fromUtf8(source)))
            geometry.elements.insert(match.captured(1), renderer.boundsOnElement(match.captured(1)));
        geometry_.insert(name, geometry);
    }
}

QByteArray Motifs::text(const QString &name, const QList<QColor> &colours) const {
    QByteArray svg = sources_.value(name);
    // The closing brace is part of the match, so {c1} leaves {c10} alone. Alpha is dropped.
    for (qsizetype i = 0; i < colours.size(); ++i)
        svg.replace(QByteArray("{c") + QByteArray::number(i) + '}',
                    colours[i].name(QColor::HexRgb).toUpper().toLatin1());
    return svg;
}

bool Motifs::render(QPainter &painter, const QString &name, const QList<QColor> &colours,
                    const QRectF &box) const {
    if (!has(name))
        return false;
    const QByteArray svg = text(name, colours);
    // With five colours given, a motif using {c5} fails here before anything is painted.
    if (svg.contains("{c"))
        return false; // a colour the row does not give
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, box);
    return true;
}

QRectF Motifs::view_box(const QString &name) const {
    return geometry_.value(name).view_box;
}

QRectF Motifs::element_box(const QString &name, const QString &id) const {
    return geometry_.value(name).elements.value(id);
}
