// Whatever sits where the session file belongs, the client starts at once
// (signed out, unless it is a link to a small honest file) and says why in
// the log. Neither a sign-in nor a sign-out writes over a thing that is not a
// regular file; a regular one too large or too garbled to read is ours, and
// the next sign-in replaces it.
#include "fixture_online.h"
#include "tests/support/HostileFiles.h"

#include <QtTest>

Q_DECLARE_METATYPE(HostileFile)

namespace {

QStringList online_warnings;
void collect_online_warnings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && QByteArrayView(context.category) == "kohandezh.online")
        online_warnings.append(message);
}

} // namespace

class TestHostileSessionFiles : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { use_no_proxy(); }
    void hostile_session_files_data();
    void hostile_session_files();
};

void TestHostileSessionFiles::hostile_session_files_data() {
    QTest::addColumn<HostileFile>("kind");
    for (const HostileFileCase &entry : hostile_file_cases())
        QTest::newRow(entry.name) << entry.kind;
}

void TestHostileSessionFiles::hostile_session_files() {
    QFETCH(HostileFile, kind);
    OnlineFixture fixture;
    const QString path = fixture.session_path();
    QVERIFY(make_hostile_file(kind, path, "[session]\naccess_token=tok-linked\n"));
    const QByteArray before = fingerprint(path);
    const bool read_through = kind == HostileFile::LinkToSmallFile;
    const bool ours = kind == HostileFile::Huge || kind == HostileFile::Garbage;
    const bool refused = !read_through && !ours;
    // A regular file's content and size; reading narrows its mode.
    const auto content = [&path] {
        const QByteArray print = fingerprint(path);
        return print.mid(print.indexOf(' ') + 1);
    };
    const QByteArray content_before = content();

    online_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect_online_warnings);
    auto client = fixture.signed_out_client();
    qInstallMessageHandler(previous);
    QVERIFY(client->is_session_ready());
    QCOMPARE(client->is_authenticated(), read_through);
    if (read_through)
        QCOMPARE(run(client->fetch_village_live())->ok, true);
    if (ours)
        QCOMPARE(content(), content_before);
    else
        QCOMPARE(fingerprint(path), before);
    QCOMPARE(online_warnings.size(), read_through ? 0 : 1);
    if (!read_through)
        QVERIFY2(online_warnings.first().contains(path), qPrintable(online_warnings.first()));

    // A sign-in keeps its token in memory; the thing in the file's place stays.
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"access_token":"tok-new"})"));
    QVERIFY(run(client->login(QStringLiteral("ali"), QStringLiteral("pw")))->ok);
    QVERIFY(client->is_authenticated());
    if (refused || read_through)
        QCOMPARE(fingerprint(path), before);
    if (read_through || ours)
        QCOMPARE(SessionFile::read_token(path), std::optional<QString>(QStringLiteral("tok-new")));
    client->logout();
    QVERIFY(!client->is_authenticated());
    if (refused || read_through)
        QCOMPARE(fingerprint(path), before);
}

QTEST_GUILESS_MAIN(TestHostileSessionFiles)
#include "test_hostile_session_files.moc"
