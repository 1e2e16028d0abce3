#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// The text of a settings file in the INI form QSettings reads and writes
// (sections, escaped keys, quoted and escaped values), read from bytes in
// hand and written to bytes: the files read at start come through one
// descriptor (SmallFile), which QSettings, opening files by name itself,
// cannot use. Files written by QSettings read back the same, and QSettings
// reads what this writes. Only texts are kept: these files hold nothing else.
class IniText {
  public:
    // Nothing when the bytes are not such a text: not UTF-8, a NUL byte, or
    // a section left open (what QSettings calls a format error). A line that
    // is no key is passed over, as QSettings does.
    static std::optional<IniText> parse(QByteArrayView bytes);

    // Keys are paths, "section/key"; a key outside any section has no "/".
    // A value QSettings keeps as something other than a text (a byte array,
    // a variant, an invalid value) is not found.
    std::optional<QString> value(const QString &key) const;
    void set_value(const QString &key, const QString &value);
    bool is_empty() const { return m_entries.isEmpty(); }
    QStringList keys() const;

    // The whole file: sections in the order they first appear, keys in the
    // order set; no section and no key gives an empty file.
    QByteArray text() const;

  private:
    // Each key with its value as the file writes it (escaped, maybe quoted),
    // so a value this does not read (a list, a variant) is written back as
    // it came.
    QList<QPair<QString, QByteArray>> m_entries;
    QHash<QString, qsizetype> m_index; // key to its place in m_entries

    void store(const QString &key, QByteArray raw);
};
