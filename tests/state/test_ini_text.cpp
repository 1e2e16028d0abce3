// The settings files' text, read from bytes in hand and written to bytes:
// whatever QSettings wrote reads the same here, and what is written here
// QSettings reads the same.
#include "state/core/IniText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened gives the same empty bytes as an empty file. IniText::parse accepts
// empty bytes, so in these tests a missing file shows up later, as a value that is not found.
QByteArray file_bytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file, so no tail of a longer earlier text stays behind. A short write, or the
// -1 that QFile returns on error, makes the result false.
bool write_bytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestIniText : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test and row uses this one path. The suffix does not choose the format, since each
    // QSettings here is given IniFormat outright.
    QString file() const { return m_dir.filePath(QStringLiteral("settings.cfg")); }

  private slots:
    // Qt Test calls this before each test function and each data row. QSettings adds to a file it
    // finds, so without the removal the keys of one row would still be there in the next.
    void init() { QFile::remove(file()); }

    void texts_read_and_write_as_qsettings_does_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("default/theme_mode") << QStringLiteral("night");
        // The key is present with an empty text, which must read as an empty value and not as
        // nullopt. A null QString compares equal to an empty one.
        QTest::newRow("empty") << QStringLiteral("session/access_token") << QString();
        // Blanks at the ends of an unquoted INI value are trimmed, so these survive only inside
        // quotes.
        QTest::newRow("blanks around") << QStringLiteral("a/b") << QStringLiteral("  padded  ");
        QTest::newRow("quotes and backslashes")
            << QStringLiteral("a/b") << QStringLiteral(R"(say "hi" \ bye)");
        // Unquoted, the comma would split the value into a list and the semicolon would start a
        // comment.
        QTest::newRow("separators") << QStringLiteral("a/b") << QStringLiteral("x,y;z=w");
        // QSettings uses a leading @ for typed values, and this exact text is its form for an
        // invalid variant. Plain text that starts with @ is therefore written with one more @ in
        // front, which reading takes off again: @@x goes out as @@@x.
        QTest::newRow("a leading @") << QStringLiteral("a/b") << QStringLiteral("@Invalid()");
        QTest::newRow("two leading @") << QStringLiteral("a/b") << QStringLiteral("@@x");
        // The literal is split because C++ would otherwise read the letters a, b and c as more
        // digits of \x01. The file has the same trap: its \x escapes have no fixed length, so a
        // hex digit that follows one must be kept apart from it.
        QTest::newRow("controls, a hex digit after one") << QStringLiteral("a/b")
                                                         << QStringLiteral("\x01"
                                                                           "abc\t\n\r\x7f end");
        // The length is given because fromUtf16 would otherwise stop at the NUL and return just
        // "a".
        QTest::newRow("a NUL") << QStringLiteral("a/b") << QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("Persian and an emoji")
            << QStringLiteral("a/b") << QStringLiteral("دژ‌بان 😀");
        QTest::newRow("a Persian section")
            << QStringLiteral("بازیکن/avatar") << QStringLiteral("Assets/Images/Avatars/3.png");
        // Keys are percent-escaped, so a percent sign in the name is itself escaped and must be
        // decoded exactly once. The file holds %25252F, one decoding gives %252F, and a second
        // would wrongly give %2F.
        QTest::newRow("an escaped section") << QStringLiteral("%252F x/music_volume") << QStringLiteral("35");
        // QSettings puts keys without a section under [General] and writes a section really named
        // General as [%General]. This row and the next hold the two apart.
        QTest::newRow("a section named General") << QStringLiteral("General/k") << QStringLiteral("v");
        QTest::newRow("no section") << QStringLiteral("top") << QStringLiteral("v");
        QTest::newRow("a long token")
            << QStringLiteral("session/access_token") << QString(8192, u'k') + QStringLiteral(".-_~+/=");
    }
    // Goes both ways: QSettings writes and IniText reads, then IniText writes and QSettings reads.
    // The other/kept key shows that an odd key or value does not spoil its neighbour.
    void texts_read_and_write_as_qsettings_does() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        {
            // The inner scope matters: QSettings writes its changes out at the latest when it is
            // destroyed, so it must be gone before the bytes are read.
            QSettings settings(file(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("other/kept"), QStringLiteral("yes"));
            settings.setValue(key, value);
        }
        const std::optional<IniText> read = IniText::parse(file_bytes(file()));
        QVERIFY(read);
        QCOMPARE(read->value(key), std::optional<QString>(value));
        QCOMPARE(read->value(QStringLiteral("other/kept")), std::optional<QString>(u"yes"_qs));

        IniText written;
        written.set_value(QStringLiteral("other/kept"), QStringLiteral("yes"));
        written.set_value(key, value);
        QVERIFY(write_bytes(file(), written.text()));
        QSettings settings(file(), QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value(key).toString(), value);
        QCOMPARE(settings.value(QStringLiteral("other/kept")).toString(), QStringLiteral("yes"));
        QCOMPARE(IniText::parse(written.text())->value(key), std::optional<QString>(value));
    }

    // What it does not read (a list, a byte array, a variant) it writes back
    // as it came; a later key of the same name wins.
    void values_it_does_not_read_are_kept() {
        {
            QSettings settings(file(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("a/list"),
                              QStringList{QStringLiteral("x"), QStringLiteral("y")});
            settings.setValue(QStringLiteral("a/size"), QSize(3, 4));
            settings.setValue(QStringLiteral("a/text"), QStringLiteral("old"));
        }
        // The added lines open section a a second time, so a/text is there twice, first as old and
        // then as new.
        std::optional<IniText> read = IniText::parse(file_bytes(file()) + "[a]\ntext=new\n");
        QVERIFY(read);
        // The entry is in the text, yet its value is reported as nullopt and not as raw file text.
        QCOMPARE(read->value(QStringLiteral("a/list")), std::nullopt);
        QCOMPARE(read->value(QStringLiteral("a/size")), std::nullopt);
        QCOMPARE(read->value(QStringLiteral("a/text")), std::optional<QString>(u"new"_qs));
        read->set_value(QStringLiteral("b/added"), QStringLiteral("1"));
        QVERIFY(write_bytes(file(), read->text()));
        QSettings settings(file(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("a/list")).toStringList(),
                 (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(settings.value(QStringLiteral("a/size")).toSize(), QSize(3, 4));
        QCOMPARE(settings.value(QStringLiteral("b/added")).toString(), QStringLiteral("1"));
    }

    // An empty theme in a row that is read means that no value is compared, only that the text is
    // accepted.
    void texts_by_hand_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("settings"); // false: not a settings text at all
        QTest::addColumn<QString>("theme"); // default/theme_mode, when read
        QTest::newRow("empty") << QByteArray() << true << QString();
        QTest::newRow("comments, blanks and CRLF")
            << QByteArray("; a comment\r\n\r\n[default]\r\n  theme_mode = night ; trailing\r\n") << true
            << QStringLiteral("night");
        // The mark must not count as part of the first line, or [default] would not be seen as a
        // section.
        QTest::newRow("a byte order mark")
            << QByteArray("\xEF\xBB\xBF[default]\ntheme_mode=day\n") << true << QStringLiteral("day");
        QTest::newRow("a quoted semicolon")
            << QByteArray("[default]\ntheme_mode=\"a;b\"\n") << true << QStringLiteral("a;b");
        QTest::newRow("a line that is no key")
            << QByteArray("[default]\nnight\ntheme_mode=night\n") << true << QStringLiteral("night");
        // One unclosed bracket refuses the whole text, including the good line after it.
        QTest::newRow("an open section") << QByteArray("[default\ntheme_mode=night\n") << false << QString();
        // The size is passed because a QByteArray built from a plain literal ends at the first
        // NUL.
        QTest::newRow("a NUL byte") << QByteArray("[default]\ntheme_mode=ni\0ght\n", 27) << false
                                    << QString();
        // The byte C3 opens a two-byte sequence, and 28 cannot be its second byte.
        QTest::newRow("not UTF-8") << QByteArray("[default]\ntheme_mode=\xC3\x28\n") << false << QString();
    }
    void texts_by_hand() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, settings);
        QFETCH(QString, theme);
        const std::optional<IniText> read = IniText::parse(bytes);
        QCOMPARE(read.has_value(), settings);
        if (read && !theme.isEmpty())
            QCOMPARE(read->value(QStringLiteral("default/theme_mode")), std::optional<QString>(theme));
        // QSettings agrees on what is a settings text.
        QVERIFY(write_bytes(file(), bytes));
        QSettings reference(file(), QSettings::IniFormat);
        // The rows with a NUL or a C3 byte are left out, so agreement with QSettings is asked only
        // for the others.
        if (!bytes.contains('\0') && !bytes.contains('\xC3'))
            QCOMPARE(reference.status() == QSettings::NoError, settings);
    }

    // With no values there is not even a section header, and empty bytes are a valid text without
    // keys, not a refusal.
    void nothing_set_writes_an_empty_file() {
        QCOMPARE(IniText().text(), QByteArray());
        QVERIFY(IniText::parse(QByteArray())->is_empty());
    }
};

QTEST_APPLESS_MAIN(TestIniText)
#include "test_ini_text.moc"
