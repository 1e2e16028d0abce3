// A report's own page on the mail page: the battle page with its summary
// card, sides, totals, spoils and force tables; the page for other kinds;
// the spy page; and the signed-in opening that draws at once.
#include "fixture_mail.h"

#include "mail/DirectChatPage.h"
#include "tests/main/look_checks.h"

#include "state/codec/ReportCodecs.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// A battle won by the player as attacker; tests copy it and change single keys. Its units come in
// two forms: takabara splits its losses (20 dead + 10 wounded + 5 prisoners + 5 fled + 60 returned
// = 100), spearman has only losses and survivors (10 + 40 = 50), which count as dead and returned.
// The attacker's totals are thus 150, 30, 10, 5, 5 and 100.
const Json ATTACK = Json::parse(R"({
  "id": "b1", "kind": "battle", "side": "attack", "victory": true, "time": "2024-03-20 10:15:00",
  "attacker_name": "دژبان", "attacker_id": "player", "defender_name": "Rostam", "defender_id": "p9",
  "xp_earned": 143, "attacker_has_commander": true, "commander_damage": 20,
  "attacker_units": [
    {"unit_id": "takabara", "initial": 100, "dead": 20, "wounded": 10, "prisoners": 5, "fled": 5, "returned": 60},
    {"unit_id": "spearman", "initial": 50, "losses": 10, "survivors": 40}],
  "defender_units": [{"unit_id": "swordsman", "initial": 40, "dead": 25, "wounded": 5, "returned": 10}],
  "loot": {"wood": 1200, "iron": 0},
  "is_rebel": true, "resource_reward": {"clay": 300}, "item_dropped": "shield_t3"
})");

// Goes through the codec, so the pages are tested on what a decoded report holds, with its
// defaults for keys left out; the JSON's shape is tested along with the drawing.
BattleReport read(Json json) {
    BattleReport report;
    from_json(json, report);
    return report;
}

// Matches come in the order of the widget tree, so expected lists depend on the order in which the
// page adds its labels.
QStringList texts(QWidget *root, const QString &name) {
    QStringList found;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        if (!label->isHidden() || label->parentWidget()->isVisible())
            found << label->text();
    return found;
}

// Every label's text on the page, in order.
QStringList page_text(MailFixture &f) {
    // Hidden labels count too, so a text expected to be absent must not be on the page at all.
    // Button captions are not labels and are not found.
    QStringList found;
    for (QLabel *label : f.body()->findChildren<QLabel *>())
        found << label->text();
    return found;
}

// Makes the report the only one and opens its page over the list. The page is given the stored
// report and not a temporary one, and end_frame runs what the opening deferred. The returned
// reference holds until the list is replaced.
BattleReport &show(MailFixture &f, const Json &json) {
    f.reports() = {read(json)};
    f.show_mail_page();
    f.tab->_show_battle_report_details(f.reports()[0]);
    f.end_frame();
    return f.reports()[0];
}

} // namespace

// Widgets are found by object name and figures compared as shown text, so renaming a widget or
// changing a number's format breaks tests here as surely as a wrong value does.
class TestReportPages : public QObject {
    Q_OBJECT

  private slots:
    void the_battle_page() {
        MailFixture f;
        f.open_mail(QSize(1280, 720));
        show(f, ATTACK);
        QWidget *body = f.body();
        QVERIFY(body->findChild<QPushButton *>(QStringLiteral("ReportBackButton")));
        auto *card = body->findChild<QFrame *>(QStringLiteral("BattleSummaryCard"));
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("BattleReportTime"))->text(),
                 QStringLiteral("2024-03-20 10:15:00"));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("BattleOutcome"))->text(),
                 QStringLiteral("پیروزی"));
        auto *defender = card->findChild<QWidget *>(QStringLiteral("DefenderBlock"));
        auto *attacker = card->findChild<QWidget *>(QStringLiteral("AttackerBlock"));
        // xp_earned is the attacker's 143; the 47 is nowhere in the report and has to be worked
        // out for the defender.
        QCOMPARE(defender->findChild<QLabel *>(QStringLiteral("ReportXpText"))->text(),
                 QStringLiteral("+47"));
        QCOMPARE(attacker->findChild<QLabel *>(QStringLiteral("ReportXpText"))->text(),
                 QStringLiteral("+143"));
        QCOMPARE(attacker->findChild<QLabel *>(QStringLiteral("ReportPowerLost"))->text(),
                 QStringLiteral("کاهش قدرت اسمی: 57"));
        QCOMPARE(defender->findChild<QLabel *>(QStringLiteral("ReportPowerLost"))->text(),
                 QStringLiteral("کاهش قدرت اسمی: 143"));
        // The totals: defender at the left, attacker at the right.
        QCOMPARE(texts(card, QStringLiteral("AttackerFigure")),
                 QStringList({"150", "30", "10", "5", "5", "100"}));
        // The swordsmen have no prisoners or fled keys, and both count as 0: 40 = 25 + 5 + 0 + 0 +
        // 10.
        QCOMPARE(texts(card, QStringLiteral("DefenderFigure")),
                 QStringList({"40", "25", "5", "0", "0", "10"}));
        // The spoils: one loot icon, the clay and the shield.
        QCOMPARE(texts(card, QStringLiteral("ReportLootAmount")), QStringList{QStringLiteral("1.2k")});
        // The clay reward of 300 is shown in full, while the looted wood of 1200 becomes 1.2k, and
        // the item's t3 is shown as rank III.
        QCOMPARE(texts(card, QStringLiteral("RebelCardValue")),
                 QStringList({QStringLiteral("300"), QStringLiteral("رتبه III")}));
        QVERIFY(card->findChild<QLabel *>(QStringLiteral("RebelSpoilsNote")));
        // Both force tables; the commander's column on the player's side
        // tells of the damage.
        QCOMPARE(body->findChildren<QFrame *>(QStringLiteral("ForceStatusTable")).size(), 2);
        QVERIFY(page_text(f).contains(QStringLiteral("نیروهای مهاجم")));
        QVERIFY(page_text(f).contains(QStringLiteral("فرمانده")));

        QTest::mouseClick(body->findChild<QPushButton *>(QStringLiteral("ReportBackButton")), Qt::LeftButton);
        f.end_frame();
        QCOMPARE(f.cards().size(), 1);
    }

    void the_sides_stand_left_to_right() {
        MailFixture f;
        f.open_mail(QSize(412, 915));
        // Positions mean something only once the window is shown and its layout has run, hence the
        // wait for exposure and the short pause after the page is drawn.
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        show(f, ATTACK);
        QTest::qWait(20);
        auto *defender = f.body()->findChild<QWidget *>(QStringLiteral("DefenderBlock"));
        auto *attacker = f.body()->findChild<QWidget *>(QStringLiteral("AttackerBlock"));
        QVERIFY(defender->mapTo(f.main.get(), QPoint()).x() < attacker->mapTo(f.main.get(), QPoint()).x());
    }

    void pages_by_kind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("battle_page");
        // An empty kind here means the key is removed, not sent empty; a report without one counts
        // as a battle.
        QTest::newRow("no kind") << "" << true;
        QTest::newRow("battle") << "battle" << true;
        QTest::newRow("siege") << "siege" << false;
    }
    void pages_by_kind() {
        QFETCH(QString, kind);
        QFETCH(bool, battle_page);
        MailFixture f;
        f.open_mail();
        Json json = ATTACK;
        if (kind.isEmpty())
            json.erase("kind");
        else
            json["kind"] = kind.toStdString();
        // 1500 tells the pages apart: the battle page shortens it to +1.5k, the other writes
        // +1500.
        json["xp_earned"] = 1500;
        // Of the two lines the second splits at its colon into a name and a value; the first has
        // no colon and stays whole. The battle page is not to show the value.
        json["body"] = "نبرد در گذرگاه\nبرج: فروریخت";
        show(f, json);
        QCOMPARE(bool(f.body()->findChild<QFrame *>(QStringLiteral("BattleSummaryCard"))), battle_page);
        const QStringList shown = page_text(f);
        if (battle_page) {
            QVERIFY(shown.contains(QStringLiteral("+1.5k")));
            QVERIFY(!shown.contains(QStringLiteral("فروریخت")));
            return;
        }
        for (const QString &expected :
             {QStringLiteral("گزارش نظامی"), QStringLiteral("مهاجم"), QStringLiteral("+1500"),
              QStringLiteral("-20 سلامتی"), QStringLiteral("اطلاعات"), QStringLiteral("نبرد در گذرگاه"),
              QStringLiteral("برج"), QStringLiteral("فروریخت")})
            QVERIFY2(shown.contains(expected), qPrintable(expected));
    }

    void the_spy_page_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QString resources = QStringLiteral("منابع شناسایی‌شده دهکده");
        const QString garrison = QStringLiteral("نیروهای شناسایی‌شده در پادگان");
        const QString spies = QStringLiteral("وضعیت نیروهای جاسوسی");
        const QString empty = QStringLiteral("هیچ نیروی مدافعی در این هدف شناسایی نشد یا پادگان خالی است.");
        // A failed mission brings nothing back: the report has wood and swordsmen, yet neither
        // section may show.
        QTest::newRow("failed, whatever it carries")
            << R"({"kind":"spy","victory":false,"resources":{"wood":5},"defender_units":{"swordsman":3}})"
            << QStringList{spies, "شکست عملیات"} << QStringList{resources, garrison};
        // Wood and wheat are read out of the body, 1200 as 1.2k and 50 as it is, and the wood's
        // line must be gone from the text. The line without a figure remains as further
        // information. Without defender_units the sentence for an empty garrison shows, and the
        // spies are 5 sent, 3 back and 2 dead.
        QTest::newRow("the body's resources, and none of their lines after")
            << R"({"kind":"spy","victory":true,"target_name":"دژ","body":"چوب: 1200\nگندم: 50\nدیده‌بان خواب بود",
                  "attacker_sent":{"royal_eye":5},"attacker_survivors":{"royal_eye":3},"attacker_dead":{"royal_eye":2}})"
            << QStringList{resources, "1.2k",
                           "50",      empty,
                           "5 نفر",   "3 نفر",
                           "2 نفر",   "اطلاعات تکمیلی",
                           "توضیحات", "دیده‌بان خواب بود"}
            << QStringList{"چوب: 1200"};
        // An empty array for defender_units is read like an absent one, though the rows with units
        // use an object.
        QTest::newRow("no spies counted: the title alone")
            << R"({"kind":"spy","victory":true,"defender_units":[]})" << QStringList{spies, empty}
            << QStringList{"جاسوسان اعزامی", "اطلاعات تکمیلی"};
    }
    void the_spy_page() {
        QFETCH(QString, report);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        MailFixture f;
        f.open_mail();
        show(f, Json::parse(report.toStdString()));
        const QStringList shown = page_text(f);
        for (const QString &text : present)
            QVERIFY2(shown.contains(text), qPrintable(text));
        for (const QString &text : absent)
            QVERIFY2(!shown.contains(text), qPrintable(text));
    }

    // Each page as a player sees it, on a phone and a wide screen, by day
    // and by night: no wrapped text is cut, and nothing lies beyond the
    // page's right or left edge.
    void every_page_reads_whole_data() { LookChecks::add_phone_and_desktop_by_day_and_night(); }
    void every_page_reads_whole() {
        QFETCH(QSize, size);
        QFETCH(bool, night);
        MailFixture f;
        f.assets = [](const QString &) { return true; };
        f.open_mail(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        if (night) {
            f.gm->state->account.theme_mode = QStringLiteral("night");
            f.main->_apply_game_theme();
        }
        Json spy = Json::parse(R"({"id":"s1","kind":"spy","victory":true,"target_name":"دژ",
            "time":"2024-03-20 10:15:00","body":"چوب: 1200\nگندم: 50\nدیده‌بان خواب بود",
            "attacker_sent":{"royal_eye":5},"attacker_survivors":{"royal_eye":3},
            "attacker_dead":{"royal_eye":2},"defender_units":{"swordsman":12,"spearman":30}})");
        // The same battle seen from the losing defender, and unread, so that the list also has an
        // unread card and a defeat.
        Json defence = ATTACK;
        defence["id"] = "b2";
        defence["side"] = "defense";
        defence["victory"] = false;
        defence["unread"] = true;
        // The order matters: the battle is opened by index 0 and the spy report by index 1 below.
        f.reports() = {read(ATTACK), read(spy), read(defence)};
        f.show_mail_page();
        const auto look = [&](const QString &page) {
            // Wrapped labels take their height from their width, so one layout pass can call for
            // another; three rounds of a frame and the posted layout requests let the page settle
            // before it is measured.
            for (int i = 0; i < 3; ++i) {
                f.frame(0.05);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            QWidget *body = f.body();
            const QRect page_rect(body->mapTo(f.main.get(), QPoint()), body->size());
            for (QLabel *label : body->findChildren<QLabel *>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                const QString what = page + QStringLiteral(": ") + label->text();
                QVERIFY2(LookChecks::label_text_fits(label), qPrintable(what));
                // A force table scrolls sideways: its cells may lie past the edge.
                if (LookChecks::inside_scroll_area(label, body))
                    continue;
                const QRect shown(label->mapTo(f.main.get(), QPoint()), label->size());
                QVERIFY2(shown.left() >= page_rect.left() - 1 && shown.right() <= page_rect.right() + 1,
                         qPrintable(what));
            }
            LookChecks::save_grab(f.main.get(), QStringLiteral("mail_") + page, size, night);
        };
        look(QStringLiteral("list"));
        f.tab->_show_battle_report_details(f.reports()[0]);
        look(QStringLiteral("battle"));
        f.tab->_show_battle_report_details(f.reports()[1]);
        look(QStringLiteral("spy"));
    }

    // Every village payload replaces the reports, one sent again as well:
    // a report read since the last one is as the payload has it again.
    void a_payload_sent_again_writes_over_a_report_read_since() {
        MailFixture f;
        f.open_mail();
        Json unread = ATTACK;
        unread["unread"] = true;
        const Json village{{"name", "دژ"}, {"battle_reports", Json::array({unread})}};
        const Json account{{"id", 42}, {"username", "sara"}};
        f.gm->apply_online_village(account, village);
        f.show_mail_page();
        // Without a session the tap marks the report read in the state alone, which the second
        // payload then overwrites with unread again.
        QTest::mouseClick(f.cards().first(), Qt::LeftButton, {}, QPoint(10, 10));
        f.end_frame();
        QVERIFY(f.body()->findChild<QFrame *>(QStringLiteral("BattleSummaryCard")));
        QVERIFY(!f.reports().front().unread);
        f.gm->apply_online_village(account, village);
        QVERIFY(f.reports() == std::vector<BattleReport>{read(unread)});
    }

    // Signed in, the page does not wait for the read mark: a player who
    // turned to the chat meanwhile keeps the chat when the answer comes.
    void signed_in_the_page_is_drawn_at_once() {
        MailFixture f(true);
        f.open_mail();
        // The answer is held at the server, which fixes the order: the page is drawn and the chat
        // opened while the read mark is still unanswered.
        f.server.route("POST", "/api/v1/reports/b1/read",
                       ScriptedResponse::held_until_released(200, QByteArray(R"({"unread":{"reports":0}})")));
        f.reports() = {read(ATTACK)};
        f.show_mail_page();
        QTest::mouseClick(f.cards().first(), Qt::LeftButton, {}, QPoint(10, 10));
        f.end_frame();
        QVERIFY(f.body()->findChild<QFrame *>(QStringLiteral("BattleSummaryCard")));
        // Makes sure the read mark has been sent before the player turns away.
        QVERIFY(QTest::qWaitFor([&] { return f.server.held_count() == 1; }));
        // Listens before the switch, as the signal could come before a later spy existed.
        QSignalSpy lists(&f.main->direct_chat(), &DirectChatPage::conversations_loaded);
        f.tab->_switch_mail_mode(QStringLiteral("chat"));
        // The chat's own list load draws its answer; only the read mark's must not.
        QVERIFY(lists.wait());
        f.end_frame();
        // Counted once the chat has settled, so that a further draw can be put down to the read
        // mark's answer.
        const int draws = f.tab->body_draws();
        f.server.release_held();
        // The reports count appears in the client only when the answer has been taken in; checked
        // sooner, an unchanged draw count would prove nothing.
        QVERIFY(QTest::qWaitFor([&] { return f.client->message_unread().contains("reports"); }));
        f.end_frame();
        QCOMPARE(f.tab->body_draws(), draws);
        QVERIFY(!f.body()->findChild<QFrame *>(QStringLiteral("BattleSummaryCard")));
        QCOMPARE(f.main->mail.mail_mode, QStringLiteral("chat"));
    }
};

QTEST_MAIN(TestReportPages)
#include "test_report_pages.moc"
