#pragma once

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

// What the two chats (the alliance chat and the direct chat) decide alike,
// without a widget: the quote's snippet, where a date divider goes, which
// row names the day under the sticky header and when a held bubble opens
// its menu. They differ only in their data and in how they tell the
// player's own messages.
namespace ChatRules {

// A snippet keeps this many characters of the trimmed text; a longer one
// is cut and gets "…".
inline constexpr int SNIPPET_LIMIT = 60;
// Characters are code points, so a Persian letter, an emoji or a letter
// outside the basic plane each count once.
QString snippet(const QString &text);

// The day a message belongs to, as the divider and the header show it: the
// Jalali date of its time, "" for a time too short or unreadable.
QString date_key(const QString &time);

// Where the dividers go, walking the messages in order: a divider before a
// message whose key is not empty and differs from the last key shown.
// Messages without a key neither add one nor change the remembered key.
class DividerWalk {
  public:
    // The divider's text to put before the message, or "" for none.
    QString next(const QString &key);

  private:
    QString m_last;
};

// The rows the sticky header walks: only those that carry a date key (the
// message rows; the dividers and the empty notice carry none).
struct DatedRow {
    int bottom = 0;
    QString date;
};
// The date of the first row whose bottom edge lies below the scroll offset,
// else the last row's; "" without rows. `row_at` answers rows in order and
// nothing past the last, so the walk stops at the first visible row.
QString header_date(const std::function<std::optional<DatedRow>(int index)> &row_at, int scroll_offset);

// A held bubble opens its menu after this long unless the pointer has
// travelled more than this far from the press.
inline constexpr double LONG_PRESS_SECONDS = 0.45;
inline constexpr int LONG_PRESS_MSEC = 450;
inline constexpr double LONG_PRESS_MOVE_THRESHOLD_PX = 14.0;

// One bubble's long press: armed by a press, disarmed by a release or by
// travel past the threshold; the wait's end opens the menu only while armed.
class LongPress {
  public:
    void press(QPointF at);
    // A bubble never pressed measures from the pointer itself: nothing happens.
    void move(QPointF at);
    void release();
    // The wait has ended: true when the menu opens (once; it disarms).
    bool fire();
    bool armed() const { return m_armed; }

  private:
    bool m_armed = false;
    std::optional<QPointF> m_origin;
};

} // namespace ChatRules
