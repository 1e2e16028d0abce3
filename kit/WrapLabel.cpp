#include "kit/WrapLabel.h"

WrapLabel::WrapLabel(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
}

WrapLabel::WrapLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setWordWrap(true);
}

WrapLabel::Key WrapLabel::current_key() const {
    return {text(),     font(),       contentsMargins(), margin(),     indent(),
            wordWrap(), textFormat(), alignment(),       frameWidth(), maximumWidth()};
}

void WrapLabel::check_key() const {
    Key key = current_key();
    if (key == m_key)
        return;
    m_key = std::move(key);
    m_entries.fill(Entry{});
    m_next = 0;
    m_hint = QSize();
    m_minimum_hint = QSize();
}

int WrapLabel::heightForWidth(int width) const {
    check_key();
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

QSize WrapLabel::sizeHint() const {
    check_key();
    if (!m_hint.isValid())
        m_hint = QLabel::sizeHint();
    return m_hint;
}

QSize WrapLabel::minimumSizeHint() const {
    check_key();
    if (!m_minimum_hint.isValid())
        m_minimum_hint = QLabel::minimumSizeHint();
    return m_minimum_hint;
}
