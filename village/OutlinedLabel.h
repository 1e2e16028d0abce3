#pragma once

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;

// A label whose text is drawn with an outline around every glyph, which a
// plain QLabel cannot do; for text over pictures. It may also draw a
// rounded backing behind the text. Its text size is given in the unscaled
// pixels of its village view: a zoom scales the font, the outline with it.
class OutlinedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit OutlinedLabel(QWidget *parent = nullptr);

    // The text size in unscaled pixels; it also sets the font.
    void set_text_size(int pixels);
    int text_size() const { return m_text_size; }
    void set_text_colour(const QColor &colour);
    QColor text_colour() const { return m_text_colour; }
    void set_outline(const QColor &colour, int size);
    QColor outline_colour() const { return m_outline_colour; }
    int outline_size() const { return m_outline_size; }

    // The rounded backing and the margins it keeps around the text.
    void set_backing(const QColor &fill, int radius, const QMargins &margins);
    bool has_backing() const { return m_backing.alpha() > 0; }
    QColor backing() const { return m_backing; }
    QMargins backing_margins() const { return m_margins; }

    // The text with its outline and the backing's margins, at the unscaled
    // text size: the label's minimum size in its view's own pixels.
    QSize natural_size() const;
    // Shrinks the text (never below half its size) so the label is no wider
    // than `width`: a label cannot draw outside its button.
    void fit_to_width(double width);
    // Run when the label's face changes (the typography pass gives it the
    // heading face after it was placed), so its owner can fit it again.
    void set_refit(std::function<void()> refit) { m_refit = std::move(refit); }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    // The label as drawn, and what it was drawn from.
    QString drawn_key() const;
    void draw(QPainter &painter) const;

    int m_text_size = 17;
    double m_fit = 1.0;
    std::function<void()> m_refit;
    QString m_face;
    QColor m_text_colour = Qt::white;
    QColor m_outline_colour = Qt::black;
    int m_outline_size = 0;
    QColor m_backing = Qt::transparent;
    int m_backing_radius = 0;
    QMargins m_margins;
    QPixmap m_drawn;
    QString m_drawn_key;
};
