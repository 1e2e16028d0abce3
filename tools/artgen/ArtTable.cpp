/*
 * Reads a text table of art files to draw, one row a line, into a list of ArtRow. Each line is
 * split, checked and converted in a single pass, and the first bad line ends the read with an
 * empty list and a message in *error. On success *error is left as it was, so an empty result is
 * the sign of failure.
 */
#include "tools/artgen/ArtTable.h"

#include "tools/artgen/Palette.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

QList<ArtRow> read_art_table(const QString &file_name, QString *error) {
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(file_name);
        return {};
    }
    QList<ArtRow> rows;
    QTextStream in(&file);
    static const QRegularExpression SPACES(QStringLiteral("\\s+"));
    int line_number = 0;
    while (!in.atEnd()) {
        // Counts comments and blank lines too, so messages and row.line match the file as an
        // editor shows it.
        ++line_number;
        const QString line = in.readLine();
        if (line.trimmed().startsWith(u'#'))
            continue;
        const QStringList cells = line.split(SPACES, Qt::SkipEmptyParts);
        if (cells.isEmpty())
            continue;
        // Drops the rows read so far: a caller gets the whole table or nothing.
        const auto fail = [&](const QString &why) {
            *error = QStringLiteral("%1:%2: %3").arg(file_name).arg(line_number).arg(why);
            return QList<ArtRow>();
        };
        if (cells.size() != 6)
            return fail(QStringLiteral("want 6 columns: path width height template colours glyph"));
        ArtRow row;
        row.path = cells[0];
        bool width_ok = false;
        bool height_ok = false;
        row.size = QSize(cells[1].toInt(&width_ok), cells[2].toInt(&height_ok));
        if (!width_ok || !height_ok || row.size.width() <= 0 || row.size.height() <= 0 ||
            row.size.width() > 4096 || row.size.height() > 4096)
            return fail(QStringLiteral("bad size"));
        row.template_name = cells[3];
        // A lone "-" means no colours and leaves the list empty.
        if (cells[4] != u"-") {
            for (const QString &name : cells[4].split(u',')) {
                const QColor colour = art::named_colour(name);
                if (!colour.isValid())
                    return fail(QStringLiteral("unknown colour %1").arg(name));
                row.colours.append(colour);
            }
        }
        row.glyph = cells[5];
        row.line = line_number;
        // Paths are compared exactly, so "a.png" and "A.png" count as two.
        for (const ArtRow &earlier : rows)
            if (earlier.path == row.path)
                return fail(QStringLiteral("%1 listed twice").arg(row.path));
        rows.append(row);
    }
    if (rows.isEmpty())
        *error = QStringLiteral("%1 has no rows").arg(file_name);
    return rows;
}
