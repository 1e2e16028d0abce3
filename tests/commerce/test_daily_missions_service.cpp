// The daily missions service on a fake game server: the state replaced
// whole on a refresh or a reroll and kept on every failure, sign-out and
// late answers, and the bodies of the swap and the chest claims.
#include "fixture_liveops.h"

#include <QtTest>

namespace {

// The first state served: one mission, one claimable chest and an unused reroll. Each of these
// differs from REROLLED, so a comparison of the whole JSON shows which answer the service holds.
const QByteArray DAY_ONE = R"({"score":20,"reroll_used":false,
    "missions":[{"id":"R1","label":"آموزش ۱۰ سرباز","points":10,"progress":3,"target":10}],
    "chests":[{"id":"chest1","score":20,"claimable":true}],"chest3_options":[{"family":"shield"}]})";
// Has no "chests" and no "chest3_options" key at all. A merge into DAY_ONE would keep the old
// ones, so their absence afterwards proves a whole replacement.
const QByteArray REROLLED = R"({"score":20,"reroll_used":true,
    "missions":[{"id":"R7","label":"ارتقای یک ساختمان","points":10,"target":1}]})";

} // namespace

// Each slot builds its own fixture and service, so no state passes from one to the next. Answers
// are queued on the fake server before the call that uses them, and the slots then compare the
// state's JSON with the text served.
class TestDailyMissionsService : public QObject {
    Q_OBJECT
  private slots:
    void a_refresh_takes_the_state_and_a_failure_keeps_it() {
        LiveOpsFixture fx;
        DailyMissionsService &service = fx.daily_missions();
        QCOMPARE(service.state().json(), Json::object());

        fx.server.enqueue(ScriptedResponse::json(200, DAY_ONE));
        QVERIFY(finish(service.refresh()));
        QCOMPARE(fx.server.last_request().method, QByteArray("GET"));
        QCOMPARE(fx.server.last_request().target, QByteArray("/api/v1/daily-missions"));
        QCOMPARE(service.state().json(), json_of(DAY_ONE));

        // Two different failures: an error status with a readable body, and status 200 with a body
        // that is not JSON. The second shows that a good status alone must not replace the state.
        for (const ScriptedResponse &failure :
             {ScriptedResponse::json(500, R"({"detail":"down"})"), ScriptedResponse::text(200, "<html>")}) {
            fx.server.enqueue(failure);
            QVERIFY(finish(service.refresh()));
            QCOMPARE(service.state().json(), json_of(DAY_ONE));
        }
    }

    void signed_out_a_refresh_sends_nothing() {
        LiveOpsFixture fx(false);
        DailyMissionsService &service = fx.daily_missions();
        // The task still has to end although no request goes out, or a caller waiting for it would
        // hang.
        QVERIFY(finish(service.refresh()));
        QCOMPARE(fx.server.request_count(), 0);
        QCOMPARE(service.state().json(), Json::object());
    }

    void a_reroll_replaces_the_state_whole_without_the_hub() {
        LiveOpsFixture fx;
        DailyMissionsService &service = fx.daily_missions();
        fx.server.enqueue(ScriptedResponse::json(200, DAY_ONE));
        QVERIFY(finish(service.refresh()));

        // The refusal comes first, while the state is DAY_ONE: the server's "detail" text arrives
        // as the error, and nothing of the state changes.
        fx.server.enqueue(ScriptedResponse::json(409, R"({"detail":"REROLL_ALREADY_USED"})"));
        const std::optional<ApiResult> refused = run(service.reroll("R1"));
        QVERIFY(refused && !refused->ok);
        QCOMPARE(refused->error, QStringLiteral("REROLL_ALREADY_USED"));
        QCOMPARE(service.state().json(), json_of(DAY_ONE));

        fx.server.enqueue(ScriptedResponse::json(200, REROLLED));
        const std::optional<ApiResult> swapped = run(service.reroll("R1"));
        QVERIFY(swapped && swapped->ok);
        QCOMPARE(fx.server.last_request().target, QByteArray("/api/v1/daily-missions/reroll"));
        // Both sides are parsed before they are compared, so key order and spacing in the body
        // don't matter.
        QCOMPARE(json_of(fx.server.last_request().body), json_of(R"({"mission_id":"R1"})"));
        // Not merged: the chests the new state leaves out are gone.
        QCOMPARE(service.state().json(), json_of(REROLLED));
        QVERIFY(service.state().chests().empty());
        QVERIFY(service.state().reroll_used());
    }

    void a_chest_claim_sends_its_choice_only_when_given_and_leaves_the_state() {
        LiveOpsFixture fx;
        DailyMissionsService &service = fx.daily_missions();
        fx.server.enqueue(ScriptedResponse::json(200, DAY_ONE));
        QVERIFY(finish(service.refresh()));
        // A default answer rather than a queued one, because the loop below sends three claims
        // that all get the same reply.
        fx.server.set_default_response(ScriptedResponse::json(200, R"({"village":{"id":"v1","gold":90}})"));

        struct Claim {
            const char *chest_id;
            std::optional<qint64> choice;
            const char *body;
        };
        // Index 0 is a real choice and must be sent, so the service has to test whether a choice
        // is present and not whether it is non-zero. Without one the key is left out altogether,
        // not sent as null.
        for (const Claim &claim : {Claim{"chest1", std::nullopt, R"({"chest_id":"chest1"})"},
                                   Claim{"chest3", 0, R"({"chest_id":"chest3","choice_index":0})"},
                                   Claim{"chest3", std::nullopt, R"({"chest_id":"chest3"})"}}) {
            const std::optional<ApiResult> result = run(service.claim_chest(claim.chest_id, claim.choice));
            QVERIFY(result && result->ok);
            QCOMPARE(fx.server.last_request().target, QByteArray("/api/v1/daily-missions/claim-chest"));
            QCOMPARE(json_of(fx.server.last_request().body), json_of(claim.body));
            // The village reaches the caller through the result; the missions state takes nothing
            // from it.
            QCOMPARE(result->object_at("village").value("gold", 0), 90);
        }
        // The chest still shows as ready until the caller refreshes.
        QVERIFY(service.state().chests().front().claimable());
        QCOMPARE(service.state().json(), json_of(DAY_ONE));
    }

    void an_answer_after_sign_out_is_dropped() {
        LiveOpsFixture fx;
        DailyMissionsService &service = fx.daily_missions();
        fx.server.enqueue(ScriptedResponse::held_until_released(200, DAY_ONE));
        fx.server.enqueue(ScriptedResponse::held_until_released(200, REROLLED));
        PendingTask<bool> refresh(as_finished(service.refresh()));
        PendingTask<ApiResult> reroll(service.reroll("R1"));
        // Both requests must have reached the server before the logout. Otherwise the state could
        // stay empty just because nothing was sent, and the late answers would not be tested.
        QVERIFY(fx.server.wait_for_requests(2));
        fx.client->logout();
        fx.server.release_held();
        // Dropping an answer must not leave its task open: both still finish after the sign-out.
        QVERIFY(refresh.wait() && reroll.wait());
        QCOMPARE(service.state().json(), Json::object());
    }

    void without_a_client_nothing_is_sent() {
        LiveOpsFixture fx;
        // Built on its own and not taken from the fixture, which is here to count requests.
        // Refresh ends quietly, while reroll and claim report an error code.
        DailyMissionsService lone;
        QVERIFY(finish(lone.refresh()));
        const std::optional<ApiResult> reroll = run(lone.reroll("R1"));
        const std::optional<ApiResult> claim = run(lone.claim_chest("chest1"));
        QVERIFY(reroll && claim);
        QCOMPARE(reroll->error, QStringLiteral("CLIENT_NOT_AVAILABLE"));
        QCOMPARE(claim->error, QStringLiteral("CLIENT_NOT_AVAILABLE"));
        QCOMPARE(fx.server.request_count(), 0);
    }
};

// The service needs no widgets, so the main made here runs without a GUI application. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDailyMissionsService)
#include "test_daily_missions_service.moc"
