#pragma once

#include "kit/TextureRect.h"

#include <QString>

class MainContext;

// A unit kind's picture that opens the kind's information popup when it is
// tapped, and stays tappable inside scrolling lists (a drag over it still
// scrolls). Empty when the kind's picture is not packed.
class UnitPicture : public TextureRect {
    Q_OBJECT
  public:
    UnitPicture(MainContext &context, const QString &unit_id, int size, QWidget *parent = nullptr);

    const QString &unit_id() const { return m_unit_id; }

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    MainContext &m_context;
    QString m_unit_id;
    bool m_pressed = false;
};
