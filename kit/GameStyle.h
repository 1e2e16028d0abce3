#pragma once

#include <QProxyStyle>

// The application's style: the platform's own look, except that the text of
// a control marked right to left (see RtlText.h) is laid out right to left
// while the control itself (its icon, its check box) keeps its left-to-right
// arrangement. Buttons and tabs get their right-to-left text this way, since
// their own layout direction would also mirror them.
class GameStyle : public QProxyStyle {
    Q_OBJECT
  public:
    GameStyle();

    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole text_role = QPalette::NoRole) const override;
};

// Makes GameStyle the application's style, once; later calls do nothing.
void ensure_game_style();
