/*
 * Runs one table of JSON values through three ways of reading a whole number and checks each
 * result against its own expected column. A Case holds the value and the three answers; the single
 * test walks the table, calls JsonWhole::read with two ranges and JsonRead::whole once, and stops
 * at the first mismatch. Rows share no state, so a new edge case needs only a new row.
 */
#include "state/codec/JsonRead.h"
#include "state/core/JsonWhole.h"

#include <QtTest>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 MOST = std::numeric_limits<qint64>::max();
constexpr qint64 LEAST = std::numeric_limits<qint64>::min();
// The codecs' bound is the same on both sides: what lies below is cut to -CODEC, as what lies
// above is cut to CODEC.
constexpr qint64 CODEC = JsonRead::MAX_MAGNITUDE;
constexpr double NAN_REAL = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// What one value reads as under each of the readers' bounds: the full range,
// the saturating full range, and the codecs' range of JsonRead.
struct Case {
    const char *name;
    Json value;
    // In the three expected columns nullopt means that the value is refused, which is not the same
    // as reading 0.
    std::optional<qint64> full;
    std::optional<qint64> saturating;
    std::optional<qint64> codec;
};

QString shown(const std::optional<qint64> &value) {
    return value ? QString::number(*value) : QStringLiteral("nothing");
}

} // namespace

class TestJsonWhole : public QObject {
    Q_OBJECT

  private slots:
    void every_reader_agrees_at_the_edges() {
        // Finite numbers out of range are clamped, never refused. NaN and the infinities are where
        // full and saturating part: NaN is refused by one and 0 in the other. 9.0e18 lies below
        // 2^63 (about 9.22e18), so it comes through exactly. MOST is made unsigned before 1 is
        // added, since the signed sum would overflow.
        const Case cases[] = {
            {"zero", Json(0), 0, 0, 0},
            {"a real cut toward zero", Json(2.9), 2, 2, 2},
            {"a negative real cut toward zero", Json(-2.9), -2, -2, -2},
            {"NaN", Json(NAN_REAL), std::nullopt, 0, std::nullopt},
            {"+inf", Json(INF), std::nullopt, MOST, std::nullopt},
            {"-inf", Json(-INF), std::nullopt, LEAST, std::nullopt},
            {"a huge real", Json(1e300), MOST, MOST, CODEC},
            {"a huge negative real", Json(-1e300), LEAST, LEAST, -CODEC},
            {"2^63 as a real", Json(9223372036854775808.0), MOST, MOST, CODEC},
            {"-2^63 as a real", Json(-9223372036854775808.0), LEAST, LEAST, -CODEC},
            {"a real just inside 64 bits", Json(9.0e18), qint64(9'000'000'000'000'000'000),
             qint64(9'000'000'000'000'000'000), CODEC},
            {"the largest int64", Json(MOST), MOST, MOST, CODEC},
            {"the smallest int64", Json(LEAST), LEAST, LEAST, -CODEC},
            {"an unsigned just above int64", Json(std::uint64_t(MOST) + 1), MOST, MOST, CODEC},
            {"the largest uint64", Json(std::numeric_limits<std::uint64_t>::max()), MOST, MOST, CODEC},
            {"just past the codecs' range", Json(CODEC + 1), CODEC + 1, CODEC + 1, CODEC},
            {"just below the codecs' range", Json(-CODEC - 1), -CODEC - 1, -CODEC - 1, -CODEC},
            {"a number in a string", Json("12"), std::nullopt, std::nullopt, std::nullopt},
            {"true", Json(true), std::nullopt, std::nullopt, std::nullopt},
            {"null", Json(), std::nullopt, std::nullopt, std::nullopt},
            {"a list", Json::array({1}), std::nullopt, std::nullopt, std::nullopt},
            {"a record", Json::object({{"n", 1}}), std::nullopt, std::nullopt, std::nullopt},
        };
        for (const Case &c : cases) {
            // QVERIFY2 returns only from the lambda on failure, so the loop has to ask
            // currentTestFailed after each call to stop there.
            const auto check = [&c](const char *reader, const std::optional<qint64> &got,
                                    const std::optional<qint64> &expected) {
                QVERIFY2(got == expected,
                         qPrintable(QStringLiteral("%1, %2: %3, expected %4")
                                        .arg(QString::fromLatin1(c.name), QString::fromLatin1(reader),
                                             shown(got), shown(expected))));
            };
            check("full", JsonWhole::read(c.value, JsonWhole::FULL_RANGE), c.full);
            if (QTest::currentTestFailed())
                return;
            check("saturating", JsonWhole::read(c.value, JsonWhole::SATURATING), c.saturating);
            if (QTest::currentTestFailed())
                return;
            // This reader takes no range argument; its bound is built in.
            check("codec", JsonRead::whole(c.value), c.codec);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(TestJsonWhole)
#include "test_json_whole.moc"
