#include "state/core/IniText.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>

// The rules below are QSettings' own for its INI files, so that files either
// wrote read the same in both.
namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

QByteArrayView trimmed_right(QByteArrayView text) {
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Keys and section names: "\" stands for "/", "%XX" and "%UXXXX" for a
// character by its code.
// A U+FEFF inside a text is a character like any other, not a mark to drop.
QString from_utf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

QString unescaped_key(QByteArrayView key) {
    const QString decoded = from_utf8(key);
    QString result;
    result.reserve(decoded.size());
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            result += c;
            ++i;
            continue;
        }
        qsizetype first_digit = i + 1;
        int digits = 2;
        if (decoded.at(i + 1) == u'U') {
            ++first_digit;
            digits = 4;
        }
        bool ok = false;
        const ushort code =
            first_digit + digits > decoded.size() ? 0 : decoded.sliced(first_digit, digits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first_digit + digits;
    }
    return result;
}

void append_escaped_key(QByteArray &out, const QString &key) {
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        // A "\" just before the "=" would escape it, and the line would lose
        // its key: the last "/" is written by its code.
        if (c == u'/' && i == key.size() - 1) {
            out += "%2F";
        } else if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                   c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += HEX_DIGITS[c / 16];
            out += HEX_DIGITS[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HEX_DIGITS[(c >> shift) & 0xF];
        }
    }
}

void chop_trailing_blanks(QString &text, qsizetype limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value: blanks around it dropped, quoted parts kept as they are, escapes
// read. An unquoted comma makes a list, which is no text: nothing then.
std::optional<QString> unescaped_value(QByteArrayView raw) {
    QString out;
    bool in_quotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const auto skip_blanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skip_blanks();
    qsizetype chop_limit = 0;
    // One decoder for the whole value, as a character may span two runs.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= raw.size())
                break;
            const char code = raw[i++];
            static constexpr char simple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                                 {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                                 {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            const auto *found = std::find_if(std::begin(simple), std::end(simple),
                                             [code](const char(&pair)[2]) { return pair[0] == code; });
            if (found != std::end(simple)) {
                out += QLatin1Char((*found)[1]);
                chop_limit = out.size();
                continue;
            }
            if (code == 'x' || (code >= '0' && code <= '7')) {
                const bool hex = code == 'x';
                char16_t value = hex ? 0 : char16_t(code - '0');
                if (hex && (i >= raw.size() || hex_value(raw[i]) < 0)) {
                    chop_limit = out.size();
                    continue; // "\x" without digits stands for nothing
                }
                while (i < raw.size()) {
                    const int digit =
                        hex ? hex_value(raw[i]) : (raw[i] >= '0' && raw[i] <= '7' ? raw[i] - '0' : -1);
                    if (digit < 0)
                        break;
                    value = char16_t((value << (hex ? 4 : 3)) + digit);
                    ++i;
                }
                out += QChar(value);
                chop_limit = out.size();
                continue;
            }
            if (is_line_end(code) && i < raw.size() && is_line_end(raw[i]) && raw[i] != code)
                ++i;
            chop_limit = out.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            in_quotes = !in_quotes;
            if (!in_quotes)
                skip_blanks();
            continue;
        }
        if (c == ',' && !in_quotes)
            return std::nullopt;
        qsizetype j = i + 1;
        while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
            ++j;
        out += utf8(raw.sliced(i, j - i));
        i = j;
    }
    if (!quoted)
        chop_trailing_blanks(out, chop_limit);
    return out;
}

// Whether a value as the file wrote it stays one value wherever it is
// written back: on one line, its quotes closed, not ending in an escape.
bool stands_alone(QByteArrayView raw) {
    bool in_quotes = false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (is_line_end(c))
            return false;
        if (c == '\\') {
            if (++i >= raw.size() || is_line_end(raw[i]))
                return false;
        } else if (c == '"') {
            in_quotes = !in_quotes;
        }
    }
    return !in_quotes;
}

// QSettings' text form of a text value: a leading "@" doubled, a NUL kept
// inside "@String(...)".
QString text_form(const QString &value) {
    if (value.contains(QChar::Null))
        return QStringLiteral("@String(") + value + u')';
    if (value.startsWith(u'@'))
        return u'@' + value;
    return value;
}

std::optional<QString> from_text_form(const QString &form) {
    if (!form.startsWith(u'@'))
        return form;
    if (form.endsWith(u')')) {
        if (form.startsWith(QLatin1StringView("@String(")))
            return form.sliced(8).chopped(1);
        if (form.startsWith(QLatin1StringView("@ByteArray(")))
            return from_utf8(form.sliced(11).chopped(1).toLatin1());
        for (const char *other : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (form.startsWith(QLatin1StringView(other)))
                return std::nullopt;
        if (form == u"@Invalid()")
            return std::nullopt;
    }
    if (form.startsWith(QLatin1StringView("@@")))
        return form.sliced(1);
    return form;
}

void append_escaped_value(QByteArray &out, const QString &form) {
    const qsizetype start = out.size();
    bool needs_quotes = false;
    bool escape_next_if_digit = false;
    // QSettings writes what a byte array or variant form holds as Latin-1.
    const bool utf8 = !(form.startsWith(QLatin1StringView("@ByteArray(")) ||
                        form.startsWith(QLatin1StringView("@Variant(")));
    for (qsizetype i = 0; i < form.size(); ++i) {
        const QChar qc = form.at(i);
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            needs_quotes = true;
        if (escape_next_if_digit && c < 0x80 && hex_value(char(c)) >= 0) {
            out += "\\x" + QByteArray::number(uint(c), 16);
            continue;
        }
        escape_next_if_digit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escape_next_if_digit = true;
            break;
        case u'\a':
            out += "\\a";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\v':
            out += "\\v";
            break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            const bool lone_surrogate = qc.isSurrogate() && !(qc.isHighSurrogate() && i + 1 < form.size() &&
                                                              form.at(i + 1).isLowSurrogate());
            // A lone half of a pair has no UTF-8: it travels as its code.
            if (c <= 0x1F || (c >= 0x7F && !utf8) || lone_surrogate) {
                out += "\\x" + QByteArray::number(uint(c), 16);
                escape_next_if_digit = true;
            } else if (c >= 0x7F) {
                // Both halves of a pair at once, or the character is lost.
                const bool pair =
                    qc.isHighSurrogate() && i + 1 < form.size() && form.at(i + 1).isLowSurrogate();
                out += form.sliced(i, pair ? 2 : 1).toUtf8();
                if (pair)
                    ++i;
            } else {
                out += char(c);
            }
        }
    }
    if (needs_quotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

} // namespace

std::optional<IniText> IniText::parse(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;

    IniText result;
    QString section; // "" or the section's name and "/"
    const qsizetype n = bytes.size();
    qsizetype pos = 0;
    while (pos < n) {
        while (pos < n && is_space(bytes[pos]))
            ++pos;
        if (pos >= n)
            break;
        const qsizetype start = pos;
        if (bytes[start] == ';') {
            while (pos < n && !is_line_end(bytes[pos]))
                ++pos;
            continue;
        }
        // A line ends at a line break outside quotes, or at a ";" outside
        // quotes, after which the rest of it is a comment.
        bool in_quotes = false;
        qsizetype equals = -1;
        qsizetype i = start;
        while (i < n) {
            const char c = bytes[i];
            if (is_line_end(c) && !in_quotes)
                break;
            if (c == ';' && !in_quotes)
                break;
            if (c == '\\') {
                i = std::min(i + 2, n);
                if (i < n && is_line_end(bytes[i - 1]) && is_line_end(bytes[i]) && bytes[i] != bytes[i - 1])
                    ++i;
                continue;
            }
            if (c == '"')
                in_quotes = !in_quotes;
            else if (c == '=' && !in_quotes && equals < 0)
                equals = i;
            ++i;
        }
        const QByteArrayView line = bytes.sliced(start, i - start);
        pos = i;
        while (pos < n && !is_line_end(bytes[pos]))
            ++pos;

        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            if (close < 0)
                return std::nullopt;
            const QByteArray name = line.sliced(1, close - 1).trimmed().toByteArray();
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                section.clear();
            } else {
                section = name.compare("%general", Qt::CaseInsensitive) == 0
                              ? QString::fromLatin1(name.mid(1))
                              : unescaped_key(name);
                section += u'/';
            }
            continue;
        }
        // A line that is no key says nothing; QSettings passes over it too.
        if (equals < 0)
            continue;
        const QString key = section + unescaped_key(trimmed_right(bytes.sliced(start, equals - start)));
        const QByteArrayView raw = line.sliced(equals - start + 1);
        if (stands_alone(raw)) {
            result.store(key, raw.toByteArray());
            continue;
        }
        // A value over several lines is written anew on one; a list that
        // spread so is dropped.
        if (const std::optional<QString> form = unescaped_value(raw)) {
            QByteArray one_line;
            append_escaped_value(one_line, *form);
            result.store(key, one_line);
        }
    }
    return result;
}

// A key written twice: the later value counts, as in QSettings.
void IniText::store(const QString &key, QByteArray raw) {
    const auto known = m_index.constFind(key);
    if (known != m_index.constEnd()) {
        m_entries[*known].second = std::move(raw);
        return;
    }
    m_index.insert(key, m_entries.size());
    m_entries.append({key, std::move(raw)});
}

std::optional<QString> IniText::value(const QString &key) const {
    const auto known = m_index.constFind(key);
    if (known == m_index.constEnd())
        return std::nullopt;
    const std::optional<QString> form = unescaped_value(m_entries[*known].second);
    return form ? from_text_form(*form) : std::nullopt;
}

void IniText::set_value(const QString &key, const QString &value) {
    QByteArray raw;
    append_escaped_value(raw, text_form(value));
    store(key, std::move(raw));
}

QStringList IniText::keys() const {
    QStringList names;
    names.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        names.append(entry.first);
    return names;
}

QByteArray IniText::text() const {
    // The section is the key up to its first "/" (none for a key without
    // one, [General]); the rest is the key in it.
    struct Section {
        std::optional<QString> name;
        QList<qsizetype> entries;
    };
    QList<Section> sections;
    QHash<QString, qsizetype> named;
    qsizetype unnamed = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QString &key = m_entries[i].first;
        const qsizetype slash = key.indexOf(u'/');
        qsizetype *place = &unnamed;
        if (slash >= 0) {
            auto found = named.find(key.left(slash));
            if (found == named.end())
                found = named.insert(key.left(slash), -1);
            place = &found.value();
        }
        if (*place < 0) {
            *place = sections.size();
            sections.append({slash < 0 ? std::nullopt : std::optional<QString>(key.left(slash)), {}});
        }
        sections[*place].entries.append(i);
    }
    QByteArray out;
    for (const Section &section : sections) {
        if (!out.isEmpty())
            out += '\n';
        QByteArray header;
        if (!section.name)
            header = "General";
        else
            append_escaped_key(header, *section.name);
        // A section named so is not the keys outside any: its name is marked.
        if (section.name && header.compare("general", Qt::CaseInsensitive) == 0)
            header.prepend('%');
        out += '[' + header + "]\n";
        for (const qsizetype i : section.entries) {
            const auto &[name, raw] = m_entries[i];
            append_escaped_key(out, section.name ? name.mid(section.name->size() + 1) : name);
            out += '=' + raw + '\n';
        }
    }
    return out;
}
