#include "online/SessionFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr auto OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString TOKEN_KEY = QStringLiteral("session/access_token");

// QSettings writes through a temporary file that takes over the mode of the
// file it replaces, and creates new files world-readable; so the file is made
// (or narrowed to) owner-only first.
bool prepare_owner_only(const QString &path) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OWNER_ONLY))
            return file.exists() && file.setPermissions(OWNER_ONLY);
        file.close();
        return true;
    }
    return file.setPermissions(OWNER_ONLY);
}

} // namespace

namespace SessionFile {

std::optional<QString> read_token(const QString &path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(TOKEN_KEY);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool write_token(const QString &path, const QString &token) {
    if (!prepare_owner_only(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    if (!token.isEmpty())
        settings.setValue(TOKEN_KEY, token);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace SessionFile
