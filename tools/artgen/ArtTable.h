#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// One picture of the game: where it goes, how big it is, which template
// draws it, with which colours and which glyph (motif layers or a scene).
struct ArtRow {
    QString path; // under Assets/, e.g. "Images/Buildings/Temple.png"
    QSize size;
    QString template_name;
    QList<QColor> colours;
    QString glyph;
    int line = 0; // in the table, for messages
};

// Reads the table: one row a line, columns separated by white space; a line
// starting with '#' is a comment (a colour may be #RRGGBB). "-" in the colour column means no colours.
// Returns the rows, or an empty list and a message on the first bad line.
QList<ArtRow> read_art_table(const QString &file_name, QString *error);
