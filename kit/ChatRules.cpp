/*
 * Plain decisions for a chat view, without widgets: callers hand in texts, row positions and
 * pointer events and act on the strings or yes/no they get back. The free functions keep nothing
 * between calls; DividerWalk and LongPress each carry state, so one object must follow one walk or
 * one bubble.
 */
#include "kit/ChatRules.h"

#include "state/core/Calendar.h"

#include <QLineF>
#include <QList>

namespace ChatRules {

QString snippet(const QString &text) {
    const QString trimmed = text.trimmed();
    const QList<uint> points = trimmed.toUcs4();
    if (points.size() <= SNIPPET_LIMIT)
        return trimmed;
    // Counted in code points, the cut cannot split a surrogate pair; 61 of them become 60 plus the
    // ellipsis.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), SNIPPET_LIMIT) +
           QStringLiteral("…");
}

QString date_key(const QString &time) {
    return Calendar::format_jalali_date(time);
}

QString DividerWalk::next(const QString &key) {
    if (key.isEmpty() || key == m_last)
        return {};
    m_last = key;
    return key;
}

QString header_date(const std::function<std::optional<DatedRow>(int index)> &row_at, int scroll_offset) {
    QString last_seen;
    for (int index = 0;; ++index) {
        const std::optional<DatedRow> row = row_at(index);
        if (!row)
            break;
        // A row ending exactly at the offset is already passed: with bottoms 40 and 90 and offset
        // 40, the second row's date is returned.
        if (row->bottom > scroll_offset)
            return row->date;
        last_seen = row->date;
    }
    return last_seen;
}

void LongPress::press(QPointF at) {
    m_armed = true;
    m_origin = at;
}

void LongPress::move(QPointF at) {
    const QPointF from = m_origin.value_or(at);
    if (QLineF(from, at).length() > LONG_PRESS_MOVE_THRESHOLD_PX)
        m_armed = false;
}

void LongPress::release() {
    m_armed = false;
}

bool LongPress::fire() {
    if (!m_armed)
        return false;
    m_armed = false;
    return true;
}

} // namespace ChatRules
