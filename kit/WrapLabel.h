#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>
#include <memory>

// A word-wrapped label that measures its text once per width. Qt's label
// lays its whole text out again for every height-for-width question, and
// nested box layouts ask the same label the same question many times while
// a page opens; and it forgets its size hints at every polish, style or
// font event, changed or not. This one keeps its hints and the last few
// heights, and forgets them only when what they are measured from (text,
// font, margins, frame, wrapping, alignment, direction, least size, widest
// width) changes.
//
// The measures are shared by every wrap label with the same of all these,
// and kept after the label goes: the same line in every card of a list, or
// a page opened again, is not measured again.
class WrapLabel : public QLabel {
    Q_OBJECT
  public:
    // How many widths' heights are kept per text; the oldest goes first.
    static constexpr int CACHED_WIDTHS = 4;
    // How many texts' measures are kept; past that they start anew.
    static constexpr int CACHED_TEXTS = 2048;

    explicit WrapLabel(QWidget *parent = nullptr);
    explicit WrapLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // How many times this label measured its text (not answered from what
    // was kept): for tests and benchmarks.
    int measure_count() const { return m_measures; }

    // What the measures depend on besides the width.
    struct Key {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        bool word_wrap = false;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int frame = 0;
        QSize minimum;
        int maximum_width = 0;
        bool operator==(const Key &other) const = default;
    };
    struct Entry {
        int width = -1;
        int height = 0;
    };
    struct Measures {
        QSize hint;
        QSize minimum_hint;
        std::array<Entry, CACHED_WIDTHS> heights{};
        int next = 0;
    };

  private:
    Key current_key() const;
    // The measures of the label's key as it is now.
    Measures &measures() const;

    mutable Key m_key;
    mutable std::shared_ptr<Measures> m_kept;
    mutable int m_measures = 0;
};

size_t qHash(const WrapLabel::Key &key, size_t seed = 0) noexcept;
