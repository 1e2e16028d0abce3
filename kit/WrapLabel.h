#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>

// A word-wrapped label that measures its text once per width. Qt's label
// lays its whole text out again for every height-for-width question, and
// nested box layouts ask the same label the same question many times while
// a page opens; this one keeps the last few answers and forgets them when
// its text, font, margins or wrapping change.
class WrapLabel : public QLabel {
    Q_OBJECT
  public:
    // How many widths' heights are kept; the oldest answer goes first.
    static constexpr int CACHED_WIDTHS = 4;

    explicit WrapLabel(QWidget *parent = nullptr);
    explicit WrapLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

    // How many times the text was measured for a height (not answered from
    // what was kept): for tests and benchmarks.
    int measure_count() const { return m_measures; }

  protected:
    void changeEvent(QEvent *event) override;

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
        bool operator==(const Key &other) const = default;
    };
    Key current_key() const;
    void forget() const;

    struct Entry {
        int width = -1;
        int height = 0;
    };
    mutable Key m_key;
    mutable std::array<Entry, CACHED_WIDTHS> m_entries{};
    mutable int m_next = 0;
    mutable int m_measures = 0;
};
