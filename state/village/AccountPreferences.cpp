/*
 * Keeps avatar, music and theme choices in an INI file and carries them to and from the account
 * record. Saving reads the whole file first, changes two sections and writes everything back, so
 * other accounts keep their settings. Loading settles the avatar first, since that one may come
 * from the village's stats, and then takes music and theme from the file. Both directions share
 * one reader, which also decides whether the file may be overwritten.
 */
#include "state/village/AccountPreferences.h"

#include "state/core/IniText.h"
#include "state/core/SmallFile.h"
#include "state/core/StateLog.h"

#include <QLocale>

#include <optional>

namespace AccountPreferences {

namespace {

const QString KEY_AVATAR = QStringLiteral("avatar");
const QString KEY_MUSIC_MUTED = QStringLiteral("music_muted");
const QString KEY_MUSIC_VOLUME = QStringLiteral("music_volume");
const QString KEY_THEME_MODE = QStringLiteral("theme_mode");

// An account without a name uses the "default" section itself, so it picks up whatever was saved
// last.
QString account_section(const AccountState &account) {
    return section_for(account.name.isEmpty() ? QString::fromLatin1(DEFAULT_SECTION) : account.name);
}

// The value of a key in the account's section, else in "default", else none.
std::optional<QString> read_with_fallback(const IniText &settings, const QString &section,
                                          const QString &key) {
    // The fallback works key by key: a section that holds only a theme still gets its volume from
    // "default".
    if (std::optional<QString> own = settings.value(section + u'/' + key))
        return own;
    return settings.value(QString::fromLatin1(DEFAULT_SECTION) + u'/' + key);
}

void warn(const QString &file_path, const QString &reason, const char *outcome) {
    qCWarning(kohandezh_state_log).noquote() << QStringLiteral("The preferences file %1 is %2: %3.")
                                                    .arg(file_path, reason, QLatin1StringView(outcome));
}

// What the file holds: its settings when it could be read, else nothing;
// `replaceable` says whether a save may write over it (missing, too large
// or garbled: it is ours). Every refusal is logged once.
std::optional<IniText> read_file(const QString &file_path, bool *replaceable = nullptr) {
    const SmallFile::ReadResult file = SmallFile::read(file_path);
    // A refused file may be overwritten only when its size was the reason. Any other refusal
    // leaves it untouched, since its content could not be judged.
    if (replaceable)
        *replaceable = file.status != SmallFile::Status::Refused || file.oversized;
    if (file.status == SmallFile::Status::Missing)
        return std::nullopt;
    if (file.status == SmallFile::Status::Refused) {
        warn(file_path, file.reason,
             file.oversized ? "the defaults stand, and the next save replaces it"
                            : "the defaults stand and the file is left as it is");
        return std::nullopt;
    }
    std::optional<IniText> settings = IniText::parse(file.bytes);
    if (!settings)
        warn(file_path, QStringLiteral("no settings file"),
             "the defaults stand, and the next save replaces it");
    return settings;
}

// Case and surrounding spaces are ignored, so " TRUE " reads as true; a missing or unknown word
// gives the fallback.
bool to_bool(const std::optional<QString> &value, bool fallback) {
    if (!value)
        return fallback;
    const QString text = value->trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

// Text that is no number, or a number outside 0 to 100, gives the fallback instead of being
// clamped: "150" loads as 70, not 100. NaN fails both comparisons and falls back too.
double to_volume(const std::optional<QString> &value, double fallback) {
    bool ok = false;
    const double volume = value ? value->toDouble(&ok) : 0.0;
    return ok && volume >= 0.0 && volume <= 100.0 ? volume : fallback;
}

} // namespace

// The exact length leaves room for one digit and ".png" after the prefix, so "12.png" or a path
// with further folders fails. The length test also has to come before the digit is read at that
// index.
bool is_avatar_path(const QString &path) {
    static const QString prefix = QStringLiteral("Assets/Images/Avatars/");
    if (!path.startsWith(prefix) || path.size() != prefix.size() + 5)
        return false;
    const QChar digit = path.at(prefix.size());
    return digit >= u'1' && digit <= u'8' && path.endsWith(QLatin1StringView(".png"));
}

// Works in a single pass over the name, so the "%" of an inserted escape is not escaped again:
// "a/b%" becomes "a%2Fb%25". Encoding "%" as well keeps the names "a/b" and "a%2Fb" in different
// sections.
QString section_for(const QString &account_name) {
    QString section;
    section.reserve(account_name.size());
    for (const QChar c : account_name) {
        if (c == u'%')
            section += QStringLiteral("%25");
        else if (c == u'/')
            section += QStringLiteral("%2F");
        else if (c == u'\\')
            section += QStringLiteral("%5C");
        else
            section += c;
    }
    return section;
}

void save(const QString &file_path, const AccountState &account, VillageState *village) {
    const QString theme = account.theme_mode.isEmpty() ? QStringLiteral("day") : account.theme_mode;
    const QString avatar =
        is_avatar_path(account.avatar) ? account.avatar : QString::fromLatin1(DEFAULT_AVATAR_PATH);
    // The other accounts' sections stay as they were; a file that may not be
    // written keeps everything, and the choices still reach the village below.
    bool replaceable = false;
    // A missing or garbled file starts from empty settings, and the loop below fills in both
    // sections.
    IniText settings = read_file(file_path, &replaceable).value_or(IniText());
    if (replaceable) {
        // The copy under "default" is what an account with no section of its own will load. For a
        // nameless account both entries are the same section, and the second round repeats the
        // same values.
        for (const QString &section : {account_section(account), QString::fromLatin1(DEFAULT_SECTION)}) {
            settings.set_value(section + u'/' + KEY_AVATAR, avatar);
            settings.set_value(section + u'/' + KEY_MUSIC_MUTED,
                               account.music_muted ? QStringLiteral("true") : QStringLiteral("false"));
            // The shortest form that reads back as the same double, so saving and loading again
            // does not shift the volume.
            settings.set_value(section + u'/' + KEY_MUSIC_VOLUME,
                               QString::number(account.music_volume, 'g', QLocale::FloatingPointShortest));
            settings.set_value(section + u'/' + KEY_THEME_MODE, theme);
        }
        const SmallFile::WriteResult written = SmallFile::replace(file_path, settings.text(), {});
        if (written.refused)
            warn(file_path, written.reason, "the choices are not saved, and the file is left as it is");
    }
    if (village) {
        village->stats.avatar = avatar;
        village->stats.theme_mode = theme;
    }
}

void load(const QString &file_path, AccountState &account, const VillageState *village,
          const std::function<bool(const QString &)> &asset_exists) {
    const std::optional<IniText> settings = read_file(file_path);
    const QString section = account_section(account);

    // The form is tested before the callback, so only packed avatar paths are ever asked about;
    // without a callback no avatar counts as existing.
    const auto exists = [&](const QString &path) {
        return is_avatar_path(path) && asset_exists && asset_exists(path);
    };

    const QString synced = village && village->stats.avatar ? *village->stats.avatar : QString();
    QString chosen;
    if (exists(synced))
        chosen = synced;
    else if (settings)
        chosen = read_with_fallback(*settings, section, KEY_AVATAR).value_or(QString());
    // The file's choice has not been tested yet, so it goes through the same check here. The
    // default avatar is used without asking whether it exists.
    account.avatar = exists(chosen) ? chosen : QString::fromLatin1(DEFAULT_AVATAR_PATH);

    // Leaves only after the avatar is set, because a synced avatar must apply even when there is
    // no readable file.
    if (!settings)
        return;
    account.music_muted = to_bool(read_with_fallback(*settings, section, KEY_MUSIC_MUTED), false);
    account.music_volume = to_volume(read_with_fallback(*settings, section, KEY_MUSIC_VOLUME), 70.0);
    const QString theme = read_with_fallback(*settings, section, KEY_THEME_MODE).value_or(QString());
    // Only the exact words count; an empty, missing or differently written theme becomes "day".
    account.theme_mode = theme == u"night" || theme == u"day" ? theme : QStringLiteral("day");
}

} // namespace AccountPreferences
