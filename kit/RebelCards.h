#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

// The framed picture cards of a rebel's forecast and of the battle reports'
// rewards: a picture (or a glyph in its place) over a caption and a value.
inline constexpr QSize REBEL_CARD_SIZE{96, 96};

// The verdict of a rebel forecast as shown: its text and colour.
struct RebelRiskDisplay {
    QString text;
    QColor color;
};
// "dangerous", "risky", "attackable"; anything else reads as recommended.
RebelRiskDisplay _rebel_risk_display(const QString &risk);

// A new card, without a parent: the picture scaled to fit the frame, or
// without one the glyph large in the accent colour; the caption only when
// it is not empty, wrapped within the card's width.
QWidget *_build_rebel_preview_card(const QPixmap &picture, const QString &caption, const QString &value_text,
                                   const QString &fallback_glyph = QString(),
                                   const QColor &accent = QColor::fromRgbF(0.72f, 0.48f, 0.12f));
// A new grid of four columns holding the cards in order, right to left,
// centred in its parent; an empty list gives an empty grid. A panel too
// narrow for four cards (a phone held upright) asks for fewer.
inline constexpr int REBEL_CARD_COLUMNS = 4;
QWidget *_build_rebel_card_grid(const QList<QWidget *> &cards, int columns = REBEL_CARD_COLUMNS);
