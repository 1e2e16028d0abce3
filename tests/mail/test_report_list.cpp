// The mail page's report list: one card per report in the state's order,
// its badge, name and time, the tap that opens the details, the name that
// opens the profile instead, and cards that outlive a merge of the list.
#include "fixture_mail.h"

#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "state/GameManager.h"

#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

QStringList texts_of(const QList<ReportCard *> &cards, const QString &name) {
    QStringList texts;
    for (ReportCard *card : cards) {
        if (auto *label = card->findChild<QLabel *>(name))
            texts << label->text();
        else if (auto *button = card->findChild<QPushButton *>(name))
            texts << button->text();
        else
            texts << QStringLiteral("<none>");
    }
    return texts;
}

QPushButton *name_button(ReportCard *card) {
    return card->findChild<QPushButton *>(QStringLiteral("ReportNameButton"));
}

// Puts a player in the state's directory under the same id as the profile carries, which is what
// lets a report's bare name be traced to an id.
void add_profile(MailFixture &f, const QString &id, const QString &name) {
    auto profile = std::make_shared<PlayerProfile>();
    profile->id = id;
    profile->name = name;
    f.gm->state->player_directory[id] = profile;
}

} // namespace

// Each test builds its own MailFixture, so no report, profile or record of what was opened passes
// from one to the next. The order within a test matters: open_mail first, then the reports, then
// show_mail_page, which makes the cards from the list as it stands.
class TestReportList : public QObject {
    Q_OBJECT

  private slots:
    void cards_show_badge_name_and_time_in_order() {
        MailFixture f;
        f.assets = [](const QString &path) { return path.startsWith(u"Assets/Icons/"); };
        f.open_mail();
        // Five reports cover the five badges: a spy report, then attack and defence each won and
        // lost. Only the spy report is unread, which the frame check at the end relies on.
        BattleReport spy = MailFixture::report(QStringLiteral("s"), true, QStringLiteral("attack"), true,
                                               QStringLiteral("spy"));
        BattleReport won = MailFixture::report(QStringLiteral("w"), false, QStringLiteral("attack"), true);
        won.target_name = QStringLiteral("دژ سپید");
        BattleReport held = MailFixture::report(QStringLiteral("h"), false, QStringLiteral("defense"), true);
        held.attacker_name = QStringLiteral("مهاجم");
        BattleReport lost = MailFixture::report(QStringLiteral("l"), false, QStringLiteral("attack"), false);
        BattleReport fell = MailFixture::report(QStringLiteral("f"), false, QStringLiteral("defense"), false);
        // The seconds are dropped: 23:59:00 is expected as 23:59 on the last card. The other
        // reports keep the fixture's time.
        fell.time = QStringLiteral("2024-03-20 23:59:00");
        f.reports() = {spy, won, held, lost, fell};
        f.show_mail_page();
        const QList<ReportCard *> cards = f.cards();
        QCOMPARE(
            texts_of(cards, QStringLiteral("ReportOutcomeBadge")),
            QStringList({QStringLiteral("جاسوسی"), QStringLiteral("پیروزی"), QStringLiteral("دفاع پیروز"),
                         QStringLiteral("شکست"), QStringLiteral("شکست دفاع")}));
        QCOMPARE(texts_of(cards, QStringLiteral("ReportNameButton")),
                 QStringList({QStringLiteral("به دهکده"), QStringLiteral("به دژ سپید"),
                              QStringLiteral("از طرف مهاجم"), QStringLiteral("به دهکده"),
                              QStringLiteral("از طرف دهکده")}));
        QCOMPARE(name_button(cards[1])->toolTip(), QStringLiteral("مشاهده پروفایل دژ سپید"));
        QCOMPARE(texts_of(cards, QStringLiteral("ReportClock")).last(), QStringLiteral("23:59"));
        // The date is shown in the Solar Hijri calendar, where 1403/01/02 is 21 March 2024.
        QCOMPARE(texts_of(cards, QStringLiteral("ReportDate")).first(), QStringLiteral("1403/01/02"));
        auto *clock = cards.first()->findChild<QLabel *>(QStringLiteral("ReportClock"));
        QCOMPARE(clock->text(), QStringLiteral("01:30"));
        QVERIFY(has_explicit_ltr_text(clock));
        // Unread in a gold frame of 2 px, read in a brown one of 1 px.
        const auto frame = [](ReportCard *card) {
            return ControlTheme::record(card).style(ThemeRecord::StyleRole::panel)->border_width.left();
        };
        QCOMPARE(frame(cards[0]), 2);
        QCOMPARE(frame(cards[1]), 1);
    }

    void a_report_without_a_time_keeps_no_date() {
        MailFixture f;
        f.open_mail();
        BattleReport bare = MailFixture::report(QStringLiteral("b"));
        // Text that is no date at all: the clock label takes it as it stands, and the date label
        // is not made, rather than left empty.
        bare.time = QStringLiteral("دیروز");
        f.reports() = {bare};
        f.show_mail_page();
        ReportCard *card = f.cards().first();
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("ReportClock"))->text(), QStringLiteral("دیروز"));
        QVERIFY(!card->findChild<QLabel *>(QStringLiteral("ReportDate")));
    }

    // The limit is 18 px in a straight line, itself still a tap. The diagonal rows tell this from
    // a limit per axis: 13 px each way is within 18 on both axes but sqrt(338), about 18.4, in
    // length, while 12 each way is sqrt(288), about 17.
    void a_tap_opens_and_a_drag_does_not_data() {
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("opens");
        QTest::newRow("in place") << QPoint(0, 0) << true;
        QTest::newRow("18 px") << QPoint(18, 0) << true;
        QTest::newRow("19 px") << QPoint(19, 0) << false;
        QTest::newRow("diagonal, 18.4 px") << QPoint(13, 13) << false;
        QTest::newRow("diagonal, 17 px") << QPoint(12, 12) << true;
    }
    void a_tap_opens_and_a_drag_does_not() {
        QFETCH(QPoint, moved);
        QFETCH(bool, opens);
        MailFixture f;
        f.open_mail();
        f.reports() = {MailFixture::report(QStringLiteral("r1"), true)};
        f.show_mail_page();
        ReportCard *card = f.cards().first();
        const QPoint start(30, 20);
        // The right button never opens.
        QTest::mouseClick(card, Qt::RightButton, {}, start);
        QVERIFY(f.opened_reports.isEmpty());
        QTest::mousePress(card, Qt::LeftButton, {}, start);
        QTest::mouseRelease(card, Qt::LeftButton, {}, start + moved);
        QCOMPARE(f.opened_reports.size(), opens ? 1 : 0);
        // Opening is also what marks the report read, so a drag must leave unread as it was.
        QCOMPARE(f.reports()[0].unread, !opens);
    }

    void a_name_tap_opens_the_profile_only() {
        MailFixture f;
        f.open_mail();
        add_profile(f, QStringLiteral("a1"), QStringLiteral("مهاجم"));
        BattleReport defence = MailFixture::report(QStringLiteral("d"), true, QStringLiteral("defense"));
        defence.attacker_name = QStringLiteral("مهاجم");
        defence.attacker_id = QStringLiteral("a1");
        f.reports() = {defence};
        f.show_mail_page();
        ReportCard *card = f.cards().first();
        QPushButton *name = name_button(card);
        QCOMPARE(name->text(), QStringLiteral("از طرف مهاجم"));
        QTest::mouseClick(name, Qt::LeftButton);
        // The profile may open after the click has returned, so the check polls for it, running
        // the event loop meanwhile.
        QVERIFY(QTest::qWaitFor([&] { return !f.opened_profiles.isEmpty(); }));
        QCOMPARE(QString::fromStdString(f.opened_profiles.first().value("id", "")), QStringLiteral("a1"));
        QVERIFY(f.opened_reports.isEmpty());
        // The release of the name's tap, had it reached the card, is swallowed.
        QVERIFY(card->suppress_report_open);
        // The mark lasts to the end of the frame; were it to stay, the next real tap on the card
        // would be lost.
        f.end_frame();
        QVERIFY(!card->suppress_report_open);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.opened_reports, QStringList{QStringLiteral("d")});
        QCOMPARE(f.opened_profiles.size(), 1);
    }

    void a_name_press_that_reaches_the_card_does_not_open_it() {
        MailFixture f;
        f.open_mail();
        f.reports() = {MailFixture::report(QStringLiteral("r"))};
        f.show_mail_page();
        ReportCard *card = f.cards().first();
        // A finger on the name inside the list: the press marks the card, and
        // the release the card then sees opens nothing.
        QTest::mousePress(name_button(card), Qt::LeftButton);
        QVERIFY(card->suppress_report_open);
        // The button gets no release here, so the mark has to survive the card's own press and be
        // used up by the release. The click after that opens the report as usual.
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(f.opened_reports.isEmpty());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.opened_reports, QStringList{QStringLiteral("r")});
    }

    void a_name_without_an_id_is_looked_up_by_name_data() {
        QTest::addColumn<QString>("target_name");
        QTest::addColumn<QString>("opens");
        QTest::newRow("a known name") << "دژ سپید"
                                      << "p9";
        QTest::newRow("an unknown name") << "ناشناس"
                                         << "";
        // The shown "دهکده" is never looked up.
        QTest::newRow("no name") << ""
                                 << "";
    }
    void a_name_without_an_id_is_looked_up_by_name() {
        QFETCH(QString, target_name);
        QFETCH(QString, opens);
        MailFixture f;
        f.open_mail();
        add_profile(f, QStringLiteral("p9"), QStringLiteral("دژ سپید"));
        // A profile that bears the placeholder name: were the shown text looked up instead of the
        // empty target_name, the last row would open p10.
        add_profile(f, QStringLiteral("p10"), QStringLiteral("دهکده"));
        BattleReport attack = MailFixture::report(QStringLiteral("r"));
        attack.target_name = target_name;
        f.reports() = {attack};
        f.show_mail_page();
        QTest::mouseClick(name_button(f.cards().first()), Qt::LeftButton);
        // Runs what the tap deferred, so that a count of 0 means no profile and not one still to
        // come.
        f.end_frame();
        QCOMPARE(f.opened_profiles.size(), opens.isEmpty() ? 0 : 1);
        if (!opens.isEmpty())
            QCOMPARE(QString::fromStdString(f.opened_profiles.first().value("id", "")), opens);
        // A failed lookup must not fall through to the report beneath the name.
        QVERIFY(f.opened_reports.isEmpty());
    }

    // A merge replaces the records: a card opens the report with its id, or
    // the one at its place when the report had none.
    void cards_outlive_a_merge_of_the_list_data() {
        // card is an index into the cards as first drawn, read an index into the list after the
        // merge, with -1 for none. So r2's card is 1 while its report is then at 0, and "<no id>"
        // is how the expected list names a report whose id is empty.
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("r1_gone");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("read");
        QTest::newRow("by id, moved") << 1 << false << "r2" << 0;
        QTest::newRow("without an id, by place") << 2 << false << "<no id>" << 2;
        QTest::newRow("a report the list no longer holds") << 0 << true << "" << -1;
    }
    void cards_outlive_a_merge_of_the_list() {
        QFETCH(int, card);
        QFETCH(bool, r1_gone);
        QFETCH(QString, opened);
        QFETCH(int, read);
        MailFixture f;
        f.open_mail();
        f.reports() = {MailFixture::report(QStringLiteral("r1"), true),
                       MailFixture::report(QStringLiteral("r2"), true), MailFixture::report(QString(), true)};
        f.show_mail_page();
        const QList<ReportCard *> cards = f.cards();
        QCOMPARE(cards.size(), 3);
        // The same three, r2 now first; the signature sees no change.
        f.reports() = {MailFixture::report(QStringLiteral("r2"), true),
                       MailFixture::report(QStringLiteral("r1"), true), MailFixture::report(QString(), true)};
        if (r1_gone)
            f.reports().erase(f.reports().begin() + 1);
        // The page is not drawn again, so this card still comes from the first list and must find
        // its report in the new one.
        QTest::mouseClick(cards[card], Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(f.opened_reports, opened.isEmpty() ? QStringList() : QStringList{opened});
        // Exactly one report may turn read; with read at -1 no index matches and all must stay
        // unread.
        for (int index = 0; index < static_cast<int>(f.reports().size()); ++index)
            QCOMPARE(f.reports()[static_cast<size_t>(index)].unread, index != read);
    }
};

QTEST_MAIN(TestReportList)
#include "test_report_list.moc"
