/*
 * Answers a wrapped label's size questions from kept results and asks QLabel only for those not
 * there yet. Each question first compares the label's present properties with its last key; when
 * they differ, it takes the matching entry from a process-wide store or makes one. Labels with
 * equal keys hold the same entry, so one label's result serves the others.
 */
#include "kit/WrapLabel.h"

#include <QCoreApplication>
#include <QHash>
#include <QHashFunctions>

namespace {

using Store = QHash<WrapLabel::Key, std::shared_ptr<WrapLabel::Measures>>;

// Fonts must go before the application does.
Store *store() {
    static Store *kept = nullptr;
    // With no application there is nothing to tie the clean-up to, so the caller gets null and
    // uses an entry of its own.
    if (!kept && QCoreApplication::instance()) {
        kept = new Store;
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
            delete kept;
            kept = nullptr;
        });
    }
    return kept;
}

} // namespace

size_t qHash(const WrapLabel::Key &key, size_t seed) noexcept {
    const QMargins &m = key.contents;
    // The minimum size is not hashed, but equality compares it, so keys differing only there stay
    // separate entries.
    return qHashMulti(seed, key.text, key.font, m.left(), m.top(), m.right(), m.bottom(), key.margin,
                      key.indent, key.word_wrap, int(key.format), int(key.alignment), int(key.direction),
                      key.frame, key.maximum_width);
}

WrapLabel::WrapLabel(QWidget *parent) : QLabel(parent) {
    setWordWrap(true);
}

WrapLabel::WrapLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setWordWrap(true);
}

WrapLabel::Key WrapLabel::current_key() const {
    // The order must follow the fields of Key.
    return {text(),       font(),      contentsMargins(), margin(),     indent(),      wordWrap(),
            textFormat(), alignment(), layoutDirection(), frameWidth(), minimumSize(), maximumWidth()};
}

WrapLabel::Measures &WrapLabel::measures() const {
    Key key = current_key();
    if (m_kept && key == m_key)
        return *m_kept;
    m_key = std::move(key);
    m_kept.reset();
    if (Store *kept = store()) {
        // Clearing drops only the store's share; labels still holding an entry keep it alive.
        if (kept->size() >= CACHED_TEXTS)
            kept->clear();
        std::shared_ptr<Measures> &shared = (*kept)[m_key];
        if (!shared)
            shared = std::make_shared<Measures>();
        m_kept = shared;
    } else {
        m_kept = std::make_shared<Measures>();
    }
    return *m_kept;
}

int WrapLabel::heightForWidth(int width) const {
    Measures &kept = measures();
    for (const Entry &entry : kept.heights) {
        if (entry.width == width)
            return entry.height;
    }
    const int height = QLabel::heightForWidth(width);
    ++m_measures;
    // The slots are filled in a ring: with four, the fifth new width replaces the first.
    kept.heights[kept.next] = {width, height};
    kept.next = (kept.next + 1) % CACHED_WIDTHS;
    return height;
}

QSize WrapLabel::sizeHint() const {
    Measures &kept = measures();
    // A default QSize is invalid, which marks hints not yet measured.
    if (!kept.hint.isValid()) {
        // Qt measures both hints at once.
        kept.minimum_hint = QLabel::minimumSizeHint();
        kept.hint = QLabel::sizeHint();
    }
    return kept.hint;
}

QSize WrapLabel::minimumSizeHint() const {
    Measures &kept = measures();
    if (!kept.minimum_hint.isValid()) {
        kept.minimum_hint = QLabel::minimumSizeHint();
        kept.hint = QLabel::sizeHint();
    }
    return kept.minimum_hint;
}
