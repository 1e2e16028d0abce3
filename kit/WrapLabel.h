#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>

// A word-wrapped label that measures its text once per width. Qt's label
// lays its whole text out again for every height-for-width question, and
// nested box layouts ask the same label the same question many times while
// a page opens; and it forgets its size hints at every polish, style or
// font event, changed or not. This one keeps its hints and the last few
// heights, and forgets them only when what they are measured from (text,
// font, margins, frame, wrapping, alignment, widest width) changes.
class WrapLabel : public QLabel {
    Q_OBJECT
  public:
    // How many widths' heights are kept; the oldest answer goes first.
    static constexpr int CACHED_WIDTHS = 4;

    explicit WrapLabel(QWidget *parent = nullptr);
    explicit WrapLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // How many times the text was measured for a height (not answered from
    // what was kept): for tests and benchmarks.
    int measure_count() const { return m_measures; }

  private:
    // What the measured heights depend on besides the width.
    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        bool word_wrap = false;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        int frame = 0;
        int maximum_width = 0;
        bool operator==(const Key &other) const = default;
    };
    Key current_key() const;
    // Forgets every kept measure when the key changed.
    void check_key() const;

    struct Entry {
        int width = -1;
        int height = 0;
    };
    mutable Key m_key;
    mutable std::array<Entry, CACHED_WIDTHS> m_entries{};
    mutable int m_next = 0;
    mutable QSize m_hint;
    mutable QSize m_minimum_hint;
    mutable int m_measures = 0;
};
