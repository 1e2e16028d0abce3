/*
 * Encodes texts for use in a request address and checks the finished path's segments. Encoding
 * leaves dots alone, so an id of ".." passes through it unchanged and only the path check stops
 * it.
 */
#include "online/ApiPath.h"

#include <QList>
#include <QStringView>

namespace {

bool is_unreserved(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '_' || byte == '.' || byte == '~';
}

} // namespace

QString percent_encoded(const QString &text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString encoded;
    encoded.reserve(utf8.size());
    for (const char byte : utf8) {
        if (is_unreserved(byte)) {
            encoded += QLatin1Char(byte);
            continue;
        }
        // A plain char may be negative, which would give a negative table index. "é" is the bytes
        // C3 A9 and becomes "%C3%A9".
        const auto value = static_cast<unsigned char>(byte);
        encoded += QLatin1Char('%');
        encoded += QLatin1Char(hex[value >> 4]);
        encoded += QLatin1Char(hex[value & 0x0F]);
    }
    return encoded;
}

bool is_sendable_path(const QString &path) {
    const qsizetype query_start = path.indexOf(QLatin1Char('?'));
    const QStringView route = QStringView(path).left(query_start < 0 ? path.size() : query_start);
    if (!route.startsWith(QLatin1Char('/')))
        return false;
    // Empty parts are kept by the split, so "/a//b", "/a/" and "/" alone all fail.
    const auto segments = route.mid(1).split(QLatin1Char('/'));
    for (const QStringView segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}
