#pragma once

#include <QColor>
#include <QLayout>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class ModalBackdrop;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The controls both stores are built from.
namespace ItemStoreWidgets {

// Cards in rows that fill from the right edge leftwards and wrap, each row
// at the right or in the middle; its height follows its width.
class RtlFlowLayout : public QLayout {
  public:
    explicit RtlFlowLayout(QWidget *parent = nullptr, bool centred = false, int spacing = 10);
    ~RtlFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

  private:
    int arrange(const QRect &rect, bool apply) const;
    QList<QLayoutItem *> m_items;
    bool m_centred;
    int m_gap;
};

// A widget holding a flow of cards; returned without a parent.
QWidget *new_card_flow(const QString &name, bool centred, RtlFlowLayout **layout);

// Keeps a store's panel `inset` (a fraction of the screen) off every edge
// of its backdrop, and at least `least` in size when the backdrop allows it.
class InsetFit : public QObject {
  public:
    InsetFit(ModalBackdrop *backdrop, QWidget *panel, double inset, QSize least = QSize(0, 0));
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void fit();
    ModalBackdrop *m_backdrop;
    QWidget *m_panel;
    double m_inset;
    QSize m_least;
};

// A plain-text label in `colour`, at `text_size` when above 0.
QLabel *text_label(const QString &text, const QColor &colour, int text_size = 0);
// The same wrapping at word boundaries, centred.
QLabel *centred_note(const QString &text, const QColor &colour);
// The small dark pill at the top of a card.
QLabel *card_pill(const QString &text);
// A card's large figure in the heading face.
QLabel *card_figure(const QString &text);
// A card's small line under the figure.
QLabel *card_line(const QString &text);
// A gold button at the foot of a card.
QPushButton *card_button(const QString &text);
// The column on a 170 px card that holds its texts above its picture.
QWidget *card_face(QFrame *card);

// The profile kit's name-and-value row; on a phone (`narrow`) made smaller,
// as the store's column is narrower than a profile page's and at the kit's
// size a long name runs into its value.
QWidget *store_stat_row(const QString &name, const QString &value, bool narrow);
// Whether a store on a screen this wide has a phone's column.
bool is_narrow_screen(const QWidget *screen);

// The colours of the stores' texts on their parchment panels.
QColor title_colour();
QColor text_colour();

} // namespace ItemStoreWidgets
