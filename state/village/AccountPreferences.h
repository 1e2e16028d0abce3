#pragma once

#include "state/records/AccountState.h"
#include "state/records/VillageState.h"

#include <QString>

#include <functional>

// The small per-account preferences file: avatar, music and day/night theme,
// one section per account name plus "default" holding the last save.
namespace AccountPreferences {

inline constexpr const char *FILE_NAME = "account_preferences.cfg";
inline constexpr const char *DEFAULT_SECTION = "default";

// The section an account name is stored under. QSettings splits groups on "/"
// and "\", so those (and "%", the escape itself) are percent-encoded; other
// names stand as they are.
QString section_for(const QString &account_name);

// Whether `path` is one of the packed avatars, "Assets/Images/Avatars/N.png"
// for N from 1 to 8: the one form the file, the snapshot and the loader use.
bool is_avatar_path(const QString &path);

// Writes the account's four keys under its section and under "default", and
// mirrors avatar and theme into the village's stats (how they reach the server).
// An avatar that is not one of the packed avatars is written as avatar 1.
void save(const QString &file_path, const AccountState &account, VillageState *village);

// Reads the preferences into the account. The synced avatar (the village
// stats' avatar) wins when it names an existing packed avatar; any other
// value, in the stats or the file, is never taken. Music and theme change only when the file was read.
void load(const QString &file_path, AccountState &account, const VillageState *village,
          const std::function<bool(const QString &)> &asset_exists);

} // namespace AccountPreferences
