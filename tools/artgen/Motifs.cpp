#include "tools/artgen/Motifs.h"

#include <QDir>
#include <QFile>
#include <QSvgRenderer>

Motifs::Motifs(const QString &directory) {
    const QDir dir(directory);
    const QStringList names = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString &file_name : names) {
        QFile file(dir.filePath(file_name));
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = QStringLiteral("cannot read %1").arg(file.fileName());
            continue;
        }
        sources_.insert(file_name.chopped(4), file.readAll());
    }
}

QByteArray Motifs::text(const QString &name, const QList<QColor> &colours) const {
    QByteArray svg = sources_.value(name);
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
    if (svg.contains("{c"))
        return false; // a colour the row does not give
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, box);
    return true;
}
