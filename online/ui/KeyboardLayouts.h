#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The on-screen keyboard's layouts and the sizes of its keys, as data.

enum class KeyKind { Char, Special, Action, Nav };
enum class KeySound { Tap, Space, Special, Delete, Enter };

struct KeySize {
    double min_width = 45.0;
    double weight = 1.0;
};

namespace key_sizes {
inline constexpr KeySize LETTER{45.0, 1.0};
inline constexpr KeySize EMOJI{56.0, 1.0};
inline constexpr KeySize SHIFT{72.0, 1.2};
inline constexpr KeySize NUMBERS{70.0, 1.1};
inline constexpr KeySize LANGUAGE{65.0, 1.0};
inline constexpr KeySize SPACE{180.0, 4.5};
inline constexpr KeySize BACKSPACE{72.0, 1.2};
inline constexpr KeySize ENTER{75.0, 1.3};
inline constexpr KeySize NAV{75.0, 1.0};
inline constexpr KeySize CLOSE{120.0, 1.5};
} // namespace key_sizes

// Three rows each, left to right; never mirrored.
extern const std::array<QStringList, 3> FA_ROWS;
extern const std::array<QStringList, 3> EN_ROWS; // lower case; the shift key leads row 3
extern const std::array<QStringList, 3> NUM_ROWS;
extern const QStringList EMOJI_LIST; // 91 keys, one code point each

inline constexpr int EMOJI_COLUMNS = 8;
inline constexpr double EMOJI_GAP = 6.0;

namespace key_labels {
extern const QString EMOJI_TOGGLE;
extern const QString PREVIOUS_FIELD;
extern const QString NEXT_FIELD;
extern const QString CLOSE;
extern const QString LANGUAGE;
extern const QString BACKSPACE;
extern const QString ENTER;
extern const QString SHIFT_OFF;
extern const QString SHIFT_ON;
extern const QString NUMBERS; // outside the numbers layout
extern const QString BACK_TO_ENGLISH;
extern const QString BACK_TO_PERSIAN;
extern const QString SPACE_ENGLISH;
extern const QString SPACE_OTHER;
} // namespace key_labels

// Widths of one row's keys that share `available` pixels with `gap` between
// them: each key takes its weight's share, and one whose share falls below its
// minimum width keeps the minimum while the others share the rest. A row whose
// minimums and gaps do not fit (a narrow phone) scales the minimums down to fit.
QList<double> lay_out_row(const QList<KeySize> &keys, double gap, double available);
