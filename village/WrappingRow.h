#pragma once

#include <QLayout>
#include <QList>

class QWidget;

// A right-to-left row that wraps: its items are laid from the right edge
// leftwards and continue on a new line below when the width runs out, so a
// long cost row stays whole on a phone's narrow screen. Lines may be
// centred instead of starting at the right.
class WrappingRow : public QLayout {
  public:
    explicit WrappingRow(QWidget *parent, int spacing = 10, bool centred = false);
    ~WrappingRow() override;

    // A control holding a new wrapping row, made under `parent`, for the
    // screen kit to fill (a cost row, say) in place: items moved into it
    // from another row would each be restyled on the way.
    static QWidget *new_row(QWidget *parent, bool centred = false);

    // The gap between two lines; the items' spacing unless set.
    void set_line_spacing(int gap) { m_line_spacing = gap; }

    void addItem(QLayoutItem *item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

  private:
    // Lays the items into `rect` (only measuring when `apply` is false); the
    // height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    bool m_centred;
    int m_line_spacing = -1;
};
