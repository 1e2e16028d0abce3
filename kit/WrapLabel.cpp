#include "kit/WrapLabel.h"

#include <QEvent>

WrapLabel::WrapLabel(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
}

WrapLabel::WrapLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setWordWrap(true);
}

WrapLabel::Key WrapLabel::current_key() const {
    return {text(), font(), contentsMargins(), margin(), indent(), wordWrap(), textFormat(), alignment()};
}

void WrapLabel::forget() const {
    m_entries.fill(Entry{});
    m_next = 0;
}

int WrapLabel::heightForWidth(int width) const {
    Key key = current_key();
    if (!(key == m_key)) {
        m_key = std::move(key);
        forget();
    }
    for (const Entry &entry : m_entries) {
        if (entry.width == width)
            return entry.height;
    }
    const int height = QLabel::heightForWidth(width);
    ++m_measures;
    m_entries[m_next] = {width, height};
    m_next = (m_next + 1) % CACHED_WIDTHS;
    return height;
}

void WrapLabel::changeEvent(QEvent *event) {
    // A style (a new sheet's border or padding) changes the room the text
    // has without touching anything in the key.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        forget();
    QLabel::changeEvent(event);
}
