#include "online/SessionFile.h"

#include "state/core/IniText.h"
#include "state/core/SmallFile.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(session_file_log, "kohandezh.online")

const QString TOKEN_KEY = QStringLiteral("session/access_token");

void warn(const QString &path, const QString &reason, const char *outcome) {
    qCWarning(session_file_log).noquote()
        << QStringLiteral("The session file %1 is %2: %3.").arg(path, reason, QLatin1StringView(outcome));
}

} // namespace

namespace SessionFile {

std::optional<QString> read_token(const QString &path) {
    SmallFile::ReadOptions options;
    options.owner_only = true;
    const SmallFile::ReadResult file = SmallFile::read(path, options);
    if (file.status == SmallFile::Status::Missing)
        return std::nullopt;
    if (file.status == SmallFile::Status::Refused) {
        warn(path, file.reason, "signed out, and the file is left as it is");
        return std::nullopt;
    }
    const std::optional<IniText> settings = IniText::parse(file.bytes);
    if (!settings) {
        warn(path, QStringLiteral("no settings file"), "signed out, and the next sign-in replaces it");
        return std::nullopt;
    }
    return settings->value(TOKEN_KEY).value_or(QString());
}

bool write_token(const QString &path, const QString &token) {
    IniText settings;
    if (!token.isEmpty())
        settings.set_value(TOKEN_KEY, token);
    SmallFile::WriteOptions options;
    options.owner_only = true;
    const SmallFile::WriteResult written = SmallFile::replace(path, settings.text(), options);
    if (written.refused)
        warn(path, written.reason, "the session is kept in memory only, and the file is left as it is");
    return written.written;
}

} // namespace SessionFile
