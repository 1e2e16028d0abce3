#pragma once

#include <QLayout>
#include <QList>

class QWidget;

// The header's row, left to right: the buttons from the avatar to the
// missions, then the resource bar. Where the whole row fits the bar takes
// the rest of the line; otherwise the bar takes a line of its own under the
// buttons, and on a very narrow screen the buttons wrap onto more lines too.
// The bar's own layout says how tall it stands for the width it gets.
class HeaderLayout : public QLayout {
  public:
    static constexpr int SPACING = 5;
    // After each button, while the buttons' line has room for the gaps.
    static constexpr int BUTTON_GAP = 6;
    static constexpr int LINE_SPACING = 5;
    static constexpr QMargins MARGINS{4, 2, 4, 2};

    explicit HeaderLayout(QWidget *parent);
    ~HeaderLayout() override;

    // The buttons come in their order; the bar is always last.
    void add_button(QWidget *button);
    void set_bar(QWidget *bar);

    // How much taller than on one line the row stands at `width` (the row's
    // own width, never below its narrowest).
    int growth(int width) const;
    // Its height with everything on one line.
    int one_line_height() const;
    // Whether the bar shares the buttons' line at `width`.
    bool bar_shares_line(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

  private:
    // Lays the items into `rect` (only measuring when `apply` is false); the
    // height used, margins included.
    int arrange(const QRect &rect, bool apply) const;
    int buttons_width(bool gaps) const;

    QList<QLayoutItem *> m_buttons;
    QLayoutItem *m_bar = nullptr;
};

// The resource bar's four boxes. With room for all four at their full
// width they stand at the bar's right end; with less they share the width
// in four columns, and below that in two or one, read from the right as a
// right-to-left reader does: the last box added first.
class ResourceBoxGrid : public QLayout {
  public:
    static constexpr int SPACING = 5;
    // A box's width on the shared line, and its narrowest in the columns.
    static constexpr int FULL_BOX_WIDTH = 160;
    static constexpr int NARROW_BOX_WIDTH = 88;

    explicit ResourceBoxGrid(QWidget *parent);
    ~ResourceBoxGrid() override;

    // How many boxes share a line at `width`.
    int columns(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

  private:
    int row_height() const;
    int full_width() const;

    QList<QLayoutItem *> m_items;
};
