#pragma once

#include <QPixmap>
#include <QWidget>

// A picture control: its texture scaled to fit, proportions kept, centred.
// Without a texture it draws nothing.
class TextureRect : public QWidget {
    Q_OBJECT
  public:
    explicit TextureRect(QWidget *parent = nullptr);

    // Loads a packed picture ("Assets/..."); a missing one leaves it empty.
    bool load(const QString &asset_path);
    void set_texture(const QPixmap &texture);
    const QPixmap &texture() const { return m_texture; }
    bool has_texture() const { return !m_texture.isNull(); }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPixmap m_texture;
};
