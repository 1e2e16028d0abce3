#pragma once

#include "online/ui/KeyboardLayouts.h"

#include <QFont>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// One key of the on-screen keyboard. It never takes the focus, so the field
// keeps its caret, and it acts when it is pressed, not when it is released.
//
// The key's widget is a little larger than its face: the press animation
// scales the face about its bottom centre into that room, so neither the
// row nor any neighbour moves.
class KeyboardKey final : public QWidget {
    Q_OBJECT
  public:
    // Room around the face; the rows' gaps include it.
    static constexpr int ROOM_SIDE = 2;
    static constexpr int ROOM_TOP = 4;
    static constexpr int ROOM_BOTTOM = 2;
    static constexpr double PRESS_SCALE_X = 1.08;
    static constexpr double PRESS_SCALE_Y = 1.15;
    static constexpr double PRESS_DROP = 2.0;

    KeyboardKey(QString label, KeyKind kind, KeySize size, KeySound sound, QWidget *parent = nullptr);

    const QString &label() const { return m_label; }
    void set_label(const QString &label);
    KeyKind kind() const { return m_kind; }
    const KeySize &key_size() const { return m_size; }
    KeySound sound() const { return m_sound; }

    void set_label_font(const QFont &font);
    const QFont &label_font() const { return m_label_font; }

    // The face at rest, in the key's own coordinates.
    QRect face_rect() const;
    // Held down by a finger, or latched (shift while it is on).
    bool is_down() const { return m_down; }
    bool looks_pressed() const { return m_down || m_latched; }
    void set_latched(bool latched);
    bool is_latched() const { return m_latched; }

    // 0 at rest, 1 fully pressed (beyond 1 while it overshoots).
    double press_progress() const { return m_progress; }
    bool is_animating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void pressed();
    void released();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    void _animate_key_press(bool down);

    QString m_label;
    KeyKind m_kind;
    KeySize m_size;
    KeySound m_sound;
    QFont m_label_font;
    bool m_down = false;
    bool m_latched = false;
    double m_progress = 0.0;
    QVariantAnimation *m_animation;
};
