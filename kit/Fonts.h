#pragma once

#include "online/ui/FontFamilies.h"

#include <QFont>
#include <QString>
#include <QStringList>

// The game's typefaces, packed under ":/Assets/Fonts/".
struct GameFonts {
    // Families that loaded, in the order they are tried for a missing glyph.
    QStringList families;
    // Files that could not be read or parsed; empty when every face loaded.
    QStringList failed_files;

    bool complete() const { return failed_files.isEmpty(); }
};

// Registers every packed face with the font database once per process.
// Safe to call again: later calls return the first result.
const GameFonts &register_game_fonts();

// Vazirmatn with the emoji and symbol faces as fallbacks, at the given pixel
// size and weight.
QFont game_font(int pixel_size = 16, QFont::Weight weight = QFont::Normal);
