// The main screen's answers to the maps' camp requests: the recall signed
// in and out with its messages, and the dispatch modal's target of a camp.
#include "fixture_dispatch.h"

#include "state/GameManager.h"

#include <QLabel>
#include <QTest>

namespace {

QString popup_text(Main &main) {
    if (!main.resource_details_popup)
        return QStringLiteral("<none>");
    QStringList texts;
    for (QLabel *label : main.resource_details_popup->findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(u'|');
}

// Makes a camp that has an id and otherwise default values. The tests rely on this: no founder is
// set, and the position comes out as (0, 0).
std::shared_ptr<WorldCamp> camp(const QString &id) {
    auto made = std::make_shared<WorldCamp>();
    made->id = id;
    return made;
}

} // namespace

// Signed in, a recall goes to the scripted server and its answer arrives later through the event
// loop, so the test waits for the popup. Signed out, the answer is there when the call returns.
class TestCampHandlers : public QObject {
    Q_OBJECT
  private slots:
    void signed_in_the_recall_says_what_the_server_said_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("done") << 200 << QByteArray(R"({"ok": true})") << "نیروهای کمپ در راه بازگشت هستند.";
        QTest::newRow("refused with a reason")
            << 400 << QByteArray(R"({"detail": "کمپ شما نیست"})") << "کمپ شما نیست";
    }
    void signed_in_the_recall_says_what_the_server_said() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        DispatchFixture f(true);
        // The route is set before the recall, so the request finds its scripted answer. A
        // refusal's "detail" text is shown to the player as it came.
        f.server.route("POST", "/api/v1/camps/recall", ScriptedResponse::json(status, body));
        f.main->_recall_world_camp(camp(QStringLiteral("camp_4")));
        QVERIFY(QTest::qWaitFor([&] { return f.main->resource_details_popup; }));
        QTEST(popup_text(*f.main), "message");
        // The body is compared byte by byte, so an added field or a space would fail.
        QCOMPARE(f.server.last_request().body, QByteArray(R"({"camp_id":"camp_4"})"));
    }

    void signed_out_a_vanished_camp_says_so() {
        DispatchFixture f;
        f.main->_recall_world_camp(camp(QStringLiteral("camp_404")));
        // No wait is needed here, and the id is one that the signed-out state does not know.
        QCOMPARE(popup_text(*f.main), QStringLiteral("کمپ پیدا نشد."));
    }

    void a_camp_target_is_named_after_its_founder_data() {
        QTest::addColumn<QString>("founder");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << "رستم"
                               << "کمپ رستم";
        QTest::newRow("without a founder") << QString() << "کمپ ناشناس";
    }
    void a_camp_target_is_named_after_its_founder() {
        QFETCH(QString, founder);
        DispatchFixture f;
        auto target = camp(QStringLiteral("camp_9"));
        // For the row without a founder the field is left untouched, so the fallback name is
        // tested on a camp as the helper made it.
        if (!founder.isEmpty())
            target->founder_name = founder;
        f.main->_open_camp_combat_modal(target, QStringLiteral("camp_attack"));
        QVERIFY(f.modal().is_open());
        QTEST(f.modal().target_village.name, "name");
        QCOMPARE(f.modal().target_village.id, QStringLiteral("camp_9"));
        QCOMPARE(f.modal().target_village.pos, std::optional<QPointF>(QPointF(0, 0)));
        QCOMPARE(f.modal().mission_type, QStringLiteral("camp_attack"));
    }
};

QTEST_MAIN(TestCampHandlers)
#include "test_camp_handlers.moc"
