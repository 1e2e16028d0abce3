#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// The bubble above a pressed character key: its label, large, so a finger
// does not hide what it typed. It never takes a touch.
class KeyPreview final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int LABEL_SIZE = 36;
    static constexpr int GAP_ABOVE_KEY = 12;
    static constexpr double START_SCALE = 0.85;
    static constexpr double END_SCALE = 1.08;

    explicit KeyPreview(QWidget *parent);

    // `key_face` in the parent's coordinates: the bubble stands centred above
    // it, its bottom edge GAP_ABOVE_KEY pixels above the face's top.
    void _show_preview(const QString &label, const QFont &key_font, const QRect &key_face);
    void _hide_preview();

    const QString &label() const { return m_label; }
    double scale() const { return m_scale; }
    double opacity() const { return m_opacity; }
    // The bubble's own rectangle at scale 1, in the parent's coordinates.
    QRect bubble_rect() const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString m_label;
    QFont m_font;
    QSize m_bubble;
    double m_scale = 1.0;
    double m_opacity = 1.0;
    QVariantAnimation *m_grow;
    QVariantAnimation *m_fade_in;
    QVariantAnimation *m_fade_out;
};
