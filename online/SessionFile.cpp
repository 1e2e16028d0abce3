#include "online/SessionFile.h"

#include "state/core/ConfigFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

namespace {

Q_LOGGING_CATEGORY(session_file_log, "kohandezh.online")

// A missing file (nothing stored yet) or a small regular one; anything else
// is logged and never opened, read or written.
bool may_open(const QString &path, ConfigFileCheck::Verdict *verdict = nullptr) {
    const ConfigFileCheck::Result checked = ConfigFileCheck::check(path);
    if (verdict)
        *verdict = checked.verdict;
    if (checked.verdict != ConfigFileCheck::Verdict::Refused)
        return true;
    qCWarning(session_file_log).noquote()
        << QStringLiteral("The session file %1 is %2: signed out, and the file is left as it is.")
               .arg(path, checked.reason);
    return false;
}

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
    ConfigFileCheck::Verdict verdict = ConfigFileCheck::Verdict::Missing;
    if (!may_open(path, &verdict) || verdict != ConfigFileCheck::Verdict::Usable)
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(TOKEN_KEY);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool write_token(const QString &path, const QString &token) {
    if (!may_open(path) || !prepare_owner_only(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    if (!token.isEmpty())
        settings.setValue(TOKEN_KEY, token);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace SessionFile
