#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button that is a picture: it draws its texture (fitted into its rect,
// keeping the picture's proportions) and nothing else. Without a texture it
// draws nothing but still takes presses.
class PictureButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit PictureButton(QWidget *parent = nullptr);

    void set_texture(const QPixmap &texture);
    const QPixmap &texture() const { return m_texture; }
    bool has_texture() const { return !m_texture.isNull(); }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPixmap m_texture;
};
