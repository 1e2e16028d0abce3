#pragma once

#include <QString>

#include <optional>

inline constexpr const char *DEFAULT_AVATAR_PATH = "Assets/Images/Avatars/1.png";

// The player's account as the game knows it; `name` is also the preferences
// section of the account.
struct AccountState {
    QString name = QStringLiteral("بازیکن");
    QString avatar = QString::fromLatin1(DEFAULT_AVATAR_PATH);
    bool music_muted = false;
    double music_volume = 70.0;                 // 0 to 100
    QString theme_mode = QStringLiteral("day"); // "day" or "night"
    std::optional<QString> online_id;           // the server's account id, signed in only
};
