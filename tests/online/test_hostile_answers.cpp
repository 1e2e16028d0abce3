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

} // namespace

Q_DECLARE_METATYPE(Framing)

class TestHostileAnswers : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { use_no_proxy(); }

    void hostile_answers_data();
    void hostile_answers();
    void default_limit_is_four_mebibytes();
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

QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "test_hostile_answers.moc"
