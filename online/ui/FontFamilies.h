#pragma once

// The family names of the packed typefaces (":/Assets/Fonts/"), as the font
// files name themselves. The screens ask for them by these names once the
// faces are registered.
inline constexpr const char *GAME_FONT_FAMILY = "Vazirmatn";
inline constexpr const char *EMOJI_FONT_FAMILY = "Noto Emoji";
inline constexpr const char *SYMBOLS_FONT_FAMILY = "Noto Sans Symbols2";

inline constexpr const char *EMOJI_FONT_FILE = ":/Assets/Fonts/NotoEmoji-Regular.ttf";
inline constexpr const char *SYMBOLS_FONT_FILE = ":/Assets/Fonts/NotoSansSymbols2-Regular.ttf";
