// Answers no honest server sends: too big, with or without a length, packed
// small and inflating, trickled slowly. Each ends with a clear failure (or,
// at the limit itself, a success), never a hang, and leaves the caches as
// the last good answer left them.
#include "fixture_online.h"

#include <QNetworkReply>
#include <QtTest>

namespace {

enum class Framing { ByLength, ClaimedLength, ByClose };

const QString TOO_LARGE = QStringLiteral("ارتباط با سرور قطع شد (answer too large)");

// A valid account answer of exactly `size` bytes, padded in one text.
QByteArray account_answer(qsizetype size) {
    const QByteArray head = R"({"id":"p-2","username":"بزرگ","village":{"id":9},"pad":")";
    const QByteArray tail = R"("})";
    const qsizetype pad = std::max<qsizetype>(size - head.size() - tail.size(), 0);
    return head + QByteArray(pad, 'x') + tail;
}

// An account answer carrying a list of `elements` zeros, or a record of
// `members` keys: within the size limit, but each element costs a record.
QByteArray account_with_list(int elements) {
    QByteArray list;
    for (int i = 0; i < elements; ++i)
        list += i ? ",0" : "0";
    return R"({"id":"p-2","username":"u","village":{"id":9},"pad":[)" + list + "]}";
}
QByteArray account_with_record(int members) {
    QByteArray record;
    for (int i = 0; i < members; ++i)
        record += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
    return R"({"id":"p-2","username":"u","village":{"id":9},"pad":{)" + record + "}}";
}

// A raw deflate (zlib) stream, as "Content-Encoding: deflate" carries it.
QByteArray deflated(const QByteArray &data) {
    return qCompress(data, 9).mid(4);
}

quint32 crc32_of(const QByteArray &data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void append_le32(QByteArray &out, quint32 value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += char((value >> shift) & 0xFF);
}

// A gzip member: its header, the raw deflate stream inside qCompress's zlib
// frame, then the CRC and the size.
QByteArray gzipped(const QByteArray &data) {
    const QByteArray zlib = deflated(data);
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += zlib.mid(2, zlib.size() - 2 - 4);
    append_le32(out, crc32_of(data));
    append_le32(out, quint32(data.size()));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Framing)

class TestHostileAnswers : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { use_no_proxy(); }

    void hostile_answers_data();
    void hostile_answers();
    void default_limit_is_four_mebibytes();
    void a_decompression_bomb_is_a_failure_data();
    void a_decompression_bomb_is_a_failure();
};

void TestHostileAnswers::hostile_answers_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<qint64>("claimed_length");
    QTest::addColumn<bool>("deflate");
    QTest::addColumn<int>("trickle_bytes");
    QTest::addColumn<qint64>("size_limit");
    QTest::addColumn<QString>("expected_error"); // "" for success

    constexpr qint64 limit = 64 * 1024;
    const QByteArray small = account_answer(1000);
    const QByteArray over = account_answer(limit + 1);

    QTest::newRow("exactly at the limit")
        << account_answer(limit) << Framing::ByLength << qint64(0) << false << 0 << limit << QString();
    QTest::newRow("a list at its limit") << account_with_list(int(MAX_ANSWER_LIST)) << Framing::ByLength
                                         << qint64(0) << false << 0 << limit << QString();
    QTest::newRow("a list one past it") << account_with_list(int(MAX_ANSWER_LIST) + 1) << Framing::ByLength
                                        << qint64(0) << false << 0 << limit << TOO_LARGE;
    QTest::newRow("a record at its limit") << account_with_record(int(MAX_ANSWER_RECORD)) << Framing::ByLength
                                           << qint64(0) << false << 0 << limit << QString();
    QTest::newRow("a record one past it")
        << account_with_record(int(MAX_ANSWER_RECORD) + 1) << Framing::ByLength << qint64(0) << false << 0
        << limit << TOO_LARGE;
    QTest::newRow("one byte over, with its length")
        << over << Framing::ByLength << qint64(0) << false << 0 << limit << TOO_LARGE;
    // The claim alone is refused: the server sends the head and then nothing,
    // so waiting for the body would end in the time-out instead.
    QTest::newRow("a claimed gigabyte, body never sent")
        << QByteArray() << Framing::ClaimedLength << (qint64(1) << 30) << false << 0 << limit << TOO_LARGE;
    QTest::newRow("a claim one over the limit")
        << QByteArray() << Framing::ClaimedLength << limit + 1 << false << 0 << limit << TOO_LARGE;
    QTest::newRow("over, ended by closing (no length)")
        << account_answer(4 * limit) << Framing::ByClose << qint64(0) << false << 0 << limit << TOO_LARGE;
    QTest::newRow("small, ended by closing")
        << small << Framing::ByClose << qint64(0) << false << 0 << limit << QString();
    // 8 MiB of blanks pack into a few kilobytes; what counts is what they inflate to.
    QTest::newRow("packed small, inflating past the limit")
        << deflated(" " + account_answer(8 * 1024 * 1024)) << Framing::ByLength << qint64(0) << true << 0
        << limit << TOO_LARGE;
    QTest::newRow("packed, inflating to below the limit")
        << deflated(small) << Framing::ByLength << qint64(0) << true << 0 << limit << QString();
    QTest::newRow("a huge body trickled with no length")
        << account_answer(64 * limit) << Framing::ByClose << qint64(0) << false << 8 * 1024 << limit
        << TOO_LARGE;
    QTest::newRow("a huge body trickled with its length")
        << account_answer(64 * limit) << Framing::ByLength << qint64(0) << false << 8 * 1024 << limit
        << TOO_LARGE;
    // Below the limit but slower than the whole-call limit: the time-out ends it.
    QTest::newRow("a small body trickled too slowly")
        << account_answer(32 * 1024) << Framing::ByLength << qint64(0) << false << 64 << limit
        << QStringLiteral("ارتباط با سرور قطع شد (%1)").arg(int(QNetworkReply::TimeoutError));
}

void TestHostileAnswers::hostile_answers() {
    QFETCH(QByteArray, body);
    QFETCH(Framing, framing);
    QFETCH(qint64, claimed_length);
    QFETCH(bool, deflate);
    QFETCH(int, trickle_bytes);
    QFETCH(qint64, size_limit);
    QFETCH(QString, expected_error);

    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    client->set_answer_size_limit(size_limit);
    client->set_request_time_limit(std::chrono::milliseconds(1500));
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"id":"p-1","username":"u","village":{"id":7}})"));
    QVERIFY(run(client->fetch_account())->ok);
    const Json account_before = client->account();
    const Json village_before = client->village();

    ScriptedResponse hostile = ScriptedResponse::json(200, body);
    hostile.length_by_close = framing == Framing::ByClose;
    if (framing == Framing::ClaimedLength) {
        hostile.declared_length = claimed_length;
        hostile.stall_after_head = true;
    }
    if (deflate)
        hostile.headers.append({QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("deflate")});
    hostile.trickle_bytes = trickle_bytes;
    hostile.trickle_interval = std::chrono::milliseconds(trickle_bytes > 0 ? 5 : 0);
    fixture.server.enqueue(hostile);

    const auto result = run(client->fetch_account());
    QVERIFY2(result, "the call never ended");
    if (expected_error.isEmpty()) {
        QVERIFY(result->ok);
        QCOMPARE(client->account().value("id", ""), "p-2");
        return;
    }
    QVERIFY(!result->ok);
    QCOMPARE(result->error, expected_error);
    QVERIFY(!result->has_data());
    QCOMPARE(client->account(), account_before);
    QCOMPARE(client->village(), village_before);
    QVERIFY(client->is_authenticated());

    // The client goes on working: the next honest answer is taken.
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"id":"p-3","username":"u","village":{"id":7}})"));
    const auto next = run(client->fetch_account());
    QVERIFY(next && next->ok);
    QCOMPARE(client->account().value("id", ""), "p-3");
}

void TestHostileAnswers::default_limit_is_four_mebibytes() {
    OnlineFixture fixture;
    auto client = fixture.signed_in_client();
    QCOMPARE(client->answer_size_limit(), qint64(4) * 1024 * 1024);
    fixture.server.enqueue(ScriptedResponse::json(200, account_answer(4 * 1024 * 1024)));
    const auto at_limit = run(client->fetch_account());
    QVERIFY(at_limit && at_limit->ok);
    fixture.server.enqueue(ScriptedResponse::json(200, account_answer(4 * 1024 * 1024 + 1)));
    const auto over = run(client->fetch_account());
    QVERIFY(over);
    QCOMPARE(over->error, TOO_LARGE);
}

void TestHostileAnswers::a_decompression_bomb_is_a_failure_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("sign_in");
    QTest::newRow("gzip, fetching the account") << QByteArrayLiteral("gzip") << false;
    QTest::newRow("deflate, fetching the account") << QByteArrayLiteral("deflate") << false;
    QTest::newRow("gzip, signing in") << QByteArrayLiteral("gzip") << true;
}

// Qt stops inflating a body whose ratio gives it away, but keeps the status
// of 200: that is a body that never arrived whole, not an answer. Qt looks
// only past 10 MiB of output, which a small bomb reaches within one read,
// before the size limit ever sees the bytes.
void TestHostileAnswers::a_decompression_bomb_is_a_failure() {
    QFETCH(QByteArray, encoding);
    QFETCH(bool, sign_in);
    OnlineFixture fixture;
    auto client = fixture.signed_in_client(QStringLiteral("tok-old"));
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"id":"p-1","username":"u","village":{"id":7}})"));
    QVERIFY(run(client->fetch_account())->ok);
    const Json account_before = client->account();
    const Json village_before = client->village();

    const QByteArray zeros(16 * 1024 * 1024, '\0');
    ScriptedResponse bomb =
        ScriptedResponse::json(200, encoding == "gzip" ? gzipped(zeros) : deflated(zeros));
    bomb.headers.append({QByteArrayLiteral("Content-Encoding"), encoding});
    fixture.server.enqueue(bomb);
    const auto result = sign_in ? run(client->login(QStringLiteral("ali"), QStringLiteral("password1")))
                                : run(client->fetch_account());
    QVERIFY2(result, "the call never ended");
    QVERIFY(!result->ok);
    QCOMPARE(result->status, 200);
    QVERIFY(!result->has_data());
    QVERIFY2(result->error.startsWith(QStringLiteral("ارتباط با سرور قطع شد (")), qPrintable(result->error));

    QCOMPARE(client->account(), account_before);
    QCOMPARE(client->village(), village_before);
    QVERIFY(client->is_authenticated());
    QCOMPARE(SessionFile::read_token(fixture.session_path()), std::optional<QString>(u"tok-old"_qs));
    fixture.server.enqueue(ScriptedResponse::json(200, R"({"id":"p-3","username":"u","village":{"id":7}})"));
    QVERIFY(run(client->fetch_account())->ok);
    QCOMPARE(fixture.server.last_request().header("Authorization"), QByteArrayLiteral("Bearer tok-old"));
}

QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "test_hostile_answers.moc"
