#include "online/ui/KeyboardLayouts.h"

#include <algorithm>

namespace {

QStringList split_keys(const QString &keys) {
    return keys.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

const std::array<QStringList, 3> FA_ROWS = {
    split_keys(QStringLiteral("ض ص ث ق ف غ ع ه خ ح ج چ")),
    split_keys(QStringLiteral("ش س ی ب ل ا ت ن م ک گ")),
    split_keys(QStringLiteral("ظ ط ز ر ذ د پ و . ؟")),
};

const std::array<QStringList, 3> EN_ROWS = {
    split_keys(QStringLiteral("q w e r t y u i o p")),
    split_keys(QStringLiteral("a s d f g h j k l")),
    split_keys(QStringLiteral("z x c v b n m")),
};

const std::array<QStringList, 3> NUM_ROWS = {
    split_keys(QStringLiteral("1 2 3 4 5 6 7 8 9 0")),
    split_keys(QStringLiteral("- / # : ; ( ) \u066C & @ \"")),
    split_keys(QStringLiteral(". , ? ! '")),
};

// Eight to a line, as the grid shows them; the formatter cannot measure
// emoji and would never settle on a layout of its own.
// clang-format off
const QStringList EMOJI_LIST = split_keys(QStringLiteral("😀 😁 😂 🤣 😅 😊 😇 🙂 "
                                                         "😉 😍 😘 😜 🤪 😎 🥳 😭 "
                                                         "😢 😱 😡 🤔 🥺 😴 🤤 😏 "
                                                         "😬 🙄 👍 👎 👏 🙌 🙏 💪 "
                                                         "👌 🤝 👋 🤗 💕 💖 💗 💓 "
                                                         "💞 💘 💝 🐱 🐶 🐭 🐹 🐰 "
                                                         "🦊 🐻 🐼 🐨 🦁 🐸 🐵 🐔 "
                                                         "🐧 🐴 🐝 🍕 🍔 🍟 🌭 🍿 "
                                                         "🍩 🍪 🎂 🍰 🍭 🍬 🍫 🍎 "
                                                         "🍌 🍇 🍓 ⚽ 🏀 🎮 🎲 🎁 "
                                                         "🎉 🎈 🏆 🔥 ⭐ 🌟 ✨ 💯 "
                                                         "🎵 🎶 🚀 "));
// clang-format on

namespace key_labels {
const QString EMOJI_TOGGLE = QStringLiteral("🙂");
const QString PREVIOUS_FIELD = QStringLiteral("⇤");
const QString NEXT_FIELD = QStringLiteral("⇥");
const QString CLOSE = QStringLiteral("\u2328\uFE0F \u2715");
const QString LANGUAGE = QStringLiteral("🌐");
const QString BACKSPACE = QStringLiteral("⌫");
const QString ENTER = QStringLiteral("⏎");
const QString SHIFT_OFF = QStringLiteral("⇧");
const QString SHIFT_ON = QStringLiteral("⬆");
const QString NUMBERS = QStringLiteral("۱۲۳");
const QString BACK_TO_ENGLISH = QStringLiteral("ABC");
const QString BACK_TO_PERSIAN = QStringLiteral("ابپ");
const QString SPACE_ENGLISH = QStringLiteral("Space");
const QString SPACE_OTHER = QStringLiteral("فاصله");
} // namespace key_labels

QList<double> lay_out_row(const QList<KeySize> &keys, double gap, double available) {
    QList<double> widths(keys.size(), 0.0);
    if (keys.isEmpty())
        return widths;
    const double room = std::max(0.0, available - gap * static_cast<double>(keys.size() - 1));
    double minimum_total = 0.0;
    for (const KeySize &key : keys)
        minimum_total += key.min_width;
    if (minimum_total >= room) {
        const double factor = minimum_total > 0.0 ? room / minimum_total : 0.0;
        for (qsizetype i = 0; i < keys.size(); ++i)
            widths[i] = keys[i].min_width * factor;
        return widths;
    }
    // Keys held at their minimum leave the rest to the others; repeat until
    // every remaining share is at least its key's minimum.
    QList<bool> pinned(keys.size(), false);
    for (bool changed = true; changed;) {
        changed = false;
        double free_room = room;
        double weights = 0.0;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (pinned[i])
                free_room -= keys[i].min_width;
            else
                weights += keys[i].weight;
        }
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (pinned[i]) {
                widths[i] = keys[i].min_width;
                continue;
            }
            widths[i] = weights > 0.0 ? free_room * keys[i].weight / weights : 0.0;
            if (widths[i] < keys[i].min_width) {
                pinned[i] = true;
                changed = true;
            }
        }
    }
    return widths;
}
