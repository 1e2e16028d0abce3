/*
 * Loads the packed faces into Qt's font database on first use and builds fonts from the families
 * that loaded.
 */
#include "kit/Fonts.h"

#include <QFontDatabase>

namespace {

// Order matters: families are collected in this order, and Qt tries them in turn for a glyph.
constexpr const char *FONT_FILES[] = {
    ":/Assets/Fonts/Vazirmatn-Regular.ttf",  ":/Assets/Fonts/Vazirmatn-Medium.ttf",
    ":/Assets/Fonts/Vazirmatn-SemiBold.ttf", ":/Assets/Fonts/Vazirmatn-Bold.ttf",
    ":/Assets/Fonts/NotoEmoji-Regular.ttf",  ":/Assets/Fonts/NotoSansSymbols2-Regular.ttf",
};

GameFonts load_fonts() {
    GameFonts result;
    for (const char *file : FONT_FILES) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // A face that fails is noted and skipped, so the rest still load.
        if (id < 0) {
            result.failed_files.append(QString::fromLatin1(file));
            continue;
        }
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            // Several weights can report one family name; it is kept once, at its first place.
            if (!result.families.contains(family))
                result.families.append(family);
        }
    }
    return result;
}

} // namespace

const GameFonts &register_game_fonts() {
    // The static runs the load on the first call only, which must come after the QGuiApplication
    // exists.
    static const GameFonts fonts = load_fonts();
    return fonts;
}

QFont game_font(int pixel_size, QFont::Weight weight) {
    QFont font;
    font.setFamilies(register_game_fonts().families);
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    return font;
}
