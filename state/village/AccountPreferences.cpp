#include "state/village/AccountPreferences.h"

#include "state/core/ConfigFileCheck.h"
#include "state/core/StateLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace AccountPreferences {

namespace {

const QString KEY_AVATAR = QStringLiteral("avatar");
const QString KEY_MUSIC_MUTED = QStringLiteral("music_muted");
const QString KEY_MUSIC_VOLUME = QStringLiteral("music_volume");
const QString KEY_THEME_MODE = QStringLiteral("theme_mode");

QString account_section(const AccountState &account) {
    return section_for(account.name.isEmpty() ? QString::fromLatin1(DEFAULT_SECTION) : account.name);
}

// The value of a key in the account's section, else in "default", else none.
QVariant read_with_fallback(QSettings &settings, const QString &section, const QString &key) {
    const QString own = section + u'/' + key;
    if (settings.contains(own))
        return settings.value(own);
    const QString fallback = QString::fromLatin1(DEFAULT_SECTION) + u'/' + key;
    return settings.value(fallback);
}

// Whether the file may be opened: missing (the defaults; a save creates it)
// or a small regular file. Anything else is logged and left alone.
bool may_open(const QString &file_path, ConfigFileCheck::Verdict *verdict = nullptr) {
    const ConfigFileCheck::Result checked = ConfigFileCheck::check(file_path);
    if (verdict)
        *verdict = checked.verdict;
    if (checked.verdict != ConfigFileCheck::Verdict::Refused)
        return true;
    qCWarning(kohandezh_state_log).noquote()
        << QStringLiteral("The preferences file %1 is %2: the defaults stand and the file is left as it is.")
               .arg(file_path, checked.reason);
    return false;
}

bool to_bool(const QVariant &value, bool fallback) {
    if (!value.isValid())
        return fallback;
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

double to_volume(const QVariant &value, double fallback) {
    bool ok = false;
    const double volume = value.toString().toDouble(&ok);
    return ok && volume >= 0.0 && volume <= 100.0 ? volume : fallback;
}

} // namespace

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
        account.avatar.isEmpty() ? QString::fromLatin1(DEFAULT_AVATAR_PATH) : account.avatar;
    // QSettings reads the old file before it writes the new one, so a file
    // that may not be read is not written either; the choices still reach
    // the village below.
    if (may_open(file_path)) {
        QDir().mkpath(QFileInfo(file_path).absolutePath());
        QSettings settings(file_path, QSettings::IniFormat);
        for (const QString &section : {account_section(account), QString::fromLatin1(DEFAULT_SECTION)}) {
            settings.beginGroup(section);
            settings.setValue(KEY_AVATAR, avatar);
            settings.setValue(KEY_MUSIC_MUTED, account.music_muted);
            settings.setValue(KEY_MUSIC_VOLUME, account.music_volume);
            settings.setValue(KEY_THEME_MODE, theme);
            settings.endGroup();
        }
        settings.sync();
    }
    if (village) {
        village->stats.avatar = avatar;
        village->stats.theme_mode = theme;
    }
}

void load(const QString &file_path, AccountState &account, const VillageState *village,
          const std::function<bool(const QString &)> &asset_exists) {
    ConfigFileCheck::Verdict verdict = ConfigFileCheck::Verdict::Missing;
    const bool loaded = may_open(file_path, &verdict) && verdict == ConfigFileCheck::Verdict::Usable;
    // Only a file that passed the check is opened at all.
    std::optional<QSettings> opened;
    if (loaded)
        opened.emplace(file_path, QSettings::IniFormat);
    const bool parsed = opened && opened->status() == QSettings::NoError;
    const QString section = account_section(account);

    const auto exists = [&](const QString &path) {
        return !path.isEmpty() && asset_exists && asset_exists(path);
    };

    const QString synced = village && village->stats.avatar ? *village->stats.avatar : QString();
    QString chosen;
    if (exists(synced))
        chosen = synced;
    else if (parsed)
        chosen = read_with_fallback(*opened, section, KEY_AVATAR).toString();
    account.avatar = exists(chosen) ? chosen : QString::fromLatin1(DEFAULT_AVATAR_PATH);

    if (!parsed)
        return;
    QSettings &settings = *opened;
    account.music_muted = to_bool(read_with_fallback(settings, section, KEY_MUSIC_MUTED), false);
    account.music_volume = to_volume(read_with_fallback(settings, section, KEY_MUSIC_VOLUME), 70.0);
    const QString theme = read_with_fallback(settings, section, KEY_THEME_MODE).toString();
    account.theme_mode = theme == u"night" || theme == u"day" ? theme : QStringLiteral("day");
}

} // namespace AccountPreferences
