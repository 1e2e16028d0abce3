#pragma once

#include <QPushButton>

struct GameTypefaces;

// The "×" that closes a page or a modal from its header. A square gold
// button (the kit's gold button theme) of SIDE pixels, over the 44 px a
// finger needs on a phone, whatever the window's size; its glyph is drawn
// large in the Bold face and centred on the button by the glyph's own
// outline, not by the face's line height (which the Persian script makes
// tall, and which would sit a small "×" low and to one side).
class CloseButton : public QPushButton {
    Q_OBJECT
  public:
    static constexpr int SIDE = 48;
    // The glyph's outline is scaled to span this much of the button, in
    // either face; the text size sets how heavy its strokes are.
    static constexpr double GLYPH_SPAN = 0.46;
    static constexpr int GLYPH_TEXT_SIZE = 40;

    explicit CloseButton(const GameTypefaces &faces, QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;
};
