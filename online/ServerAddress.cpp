#include "online/ServerAddress.h"

#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

namespace {

bool is_this_machine(const QString &host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString server_base_url(const std::optional<QString> &override_url) {
    const QString fallback = QString::fromLatin1(DEFAULT_BASE_URL);
    if (!override_url || override_url->trimmed().isEmpty())
        return fallback;
    QString candidate = override_url->trimmed();
    while (candidate.endsWith(QLatin1Char('/')))
        candidate.chop(1);
    const QUrl url(candidate, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool acceptable = url.isValid() && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
                            url.userInfo().isEmpty() &&
                            (scheme == u"https" || (scheme == u"http" && is_this_machine(url.host())));
    if (!acceptable) {
        qWarning("%s is not an HTTPS address (or plain HTTP to this machine); using %s", SERVER_URL_ENV,
                 DEFAULT_BASE_URL);
        return fallback;
    }
    return candidate;
}

QString default_base_url() {
    if (!qEnvironmentVariableIsSet(SERVER_URL_ENV))
        return server_base_url(std::nullopt);
    return server_base_url(qEnvironmentVariable(SERVER_URL_ENV));
}

QString default_session_path() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QString::fromLatin1(SESSION_FILE_NAME));
}
