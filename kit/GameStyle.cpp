#include "kit/GameStyle.h"

#include "kit/RtlText.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

GameStyle::GameStyle() : QProxyStyle() {
    setObjectName(QStringLiteral("GameStyle"));
}

void GameStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                             bool enabled, const QString &text, QPalette::ColorRole text_role) const {
    // A widget paints on itself, so the painter's device names the control.
    const auto *control = dynamic_cast<const QWidget *>(painter->device());
    if (!draws_rtl_text(control)) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, text_role);
        return;
    }
    // The alignment comes in already made absolute by the control's own
    // (left-to-right) direction; only the text's base direction changes.
    painter->save();
    painter->setLayoutDirection(Qt::RightToLeft);
    QProxyStyle::drawItemText(painter, rect, flags | Qt::AlignAbsolute, palette, enabled, text, text_role);
    painter->restore();
}

void ensure_game_style() {
    if (qobject_cast<GameStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new GameStyle());
}
