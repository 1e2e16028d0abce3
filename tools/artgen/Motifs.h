#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

// The committed SVG motifs (tools/art/motifs/<name>.svg). A motif may leave
// colours open as {c1}, {c2}, …: they are filled from a row's colours
// (c0 is the row's ground), so one bust or banner serves several pictures.
class Motifs {
  public:
    explicit Motifs(const QString &directory);

    // False with a message when a motif is missing or does not parse.
    bool has(const QString &name) const { return sources_.contains(name); }
    QString error() const { return error_; }

    // The motif's SVG text with its open colours filled.
    QByteArray text(const QString &name, const QList<QColor> &colours) const;
    // Renders the motif into `box` (its view box fitted, aspect kept).
    bool render(QPainter &painter, const QString &name, const QList<QColor> &colours,
                const QRectF &box) const;

    // The motif's view box, and the box of its element `id` in view box
    // units (an empty box when either is missing): a motif can mark spots
    // with invisible elements for the template to dress.
    QRectF view_box(const QString &name) const;
    QRectF element_box(const QString &name, const QString &id) const;

  private:
    // Read once here, so that the drawing threads only look them up.
    struct Geometry {
        QRectF view_box;
        QHash<QString, QRectF> elements; // by id
    };

    QHash<QString, QByteArray> sources_;
    QHash<QString, Geometry> geometry_;
    QString error_;
};
