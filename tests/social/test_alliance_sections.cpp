// The member page's overview, members, requests and support sections
// signed out, on the local alliances: what each shows for the viewer's
// role, the open member card and its actions, the questions, answering
// requests and leaving.
#include "fixture_alliance.h"

#include "kit/TextureRect.h"

#include <QPushButton>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// Id and role are read as Latin-1 and so must stay plain ASCII, while the name is decoded from
// UTF-8 because it is Persian. Fields other than these four keep the record's defaults.
AllianceMember member_of(const char *id, const char *name, const char *role, qint64 power = 0) {
    AllianceMember member;
    member.id = QLatin1StringView(id);
    member.name = QString::fromUtf8(name);
    member.role = QLatin1StringView(role);
    member.power = power;
    return member;
}

// A local alliance of the player in `role`, with an officer, a deputy, a
// plain member and one without a role, on the section shown.
AllianceRecord &join_as(AllianceFixture &f, const char *role, const char *section) {
    // at() throws when the game state has no alliance_1. The reference leads to the live record,
    // so a test can change it in place, but it must not be used after the alliance has been
    // deleted.
    AllianceRecord &pars = *f.gm->state->alliances.at(QStringLiteral("alliance_1"));
    // The order is relied on: the tests address these members by index, for instance members[3]
    // for the plain one and cards[4] for the one without a role. The player comes first, so
    // cutting the list to one entry leaves him alone.
    pars.members = {member_of("player", "من", role), member_of("m_off", "افسر یک", "officer", 2500),
                    member_of("m_dep", "معاون یک", "deputy"), member_of("m_mem", "عضو ساده", "member"),
                    member_of("m_none", "بی‌نقش", "")};
    // Membership hangs on the village's alliance id, and both it and the section are set before
    // the frame, so the page is drawn with the new state when the function returns.
    f.village().alliance_id = pars.id;
    f.tab->current_section = QLatin1StringView(section);
    f.frame();
    return pars;
}

QPushButton *card_of(AllianceFixture &f, const QString &member_id) {
    // Cards are told apart by their member_id property, as they share one object name. Fetch the
    // card again after a click, since a rebuild replaces the widgets. The result is null when no
    // card matches, so ask only for members in the list.
    for (QPushButton *card : f.all<QPushButton>(QStringLiteral("AllianceMemberCard")))
        if (card->property("member_id").toString() == member_id)
            return card;
    return nullptr;
}

// The action row's buttons, right to left as they stand.
QStringList actions_shown(AllianceFixture &f) {
    QList<QPushButton *> buttons;
    // Without an open card there is no row, and the result is an empty list.
    if (QWidget *row = f.find(QStringLiteral("AllianceMemberActions")))
        buttons = row->findChildren<QPushButton *>();
    // findChildren gives no on-screen order, so the buttons are sorted by x, largest first. With
    // buttons at x 200, 100 and 0 the one at 200 comes first, as in right-to-left reading.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() > b->x(); });
    QStringList texts;
    for (QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

QString question(AllianceFixture &f) {
    QWidget *dialog = f.find(QStringLiteral("AllianceConfirmDialog"));
    if (!dialog)
        return QStringLiteral("<none>");
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    // All label texts are joined, so comparing with a single sentence also fails if the dialog
    // shows a further label.
    return texts.join(u'\n');
}

} // namespace

// Drives the tab as a signed-out player. Each test builds a fresh AllianceFixture, opens the tab,
// and uses join_as to put the player into alliance_1 with a given role and section. It then clicks
// or reads widgets found by object name and, where something should change, compares the live
// record as well, since with no server the local rules make the changes. Actions and sections that
// need the server are expected to end in a refusal or a notice instead.
class TestAllianceSections : public QObject {
    Q_OBJECT

  private slots:
    // Signed out the rank never comes (and is never asked for); only the
    // leader's emblem opens the picker.
    void the_overview_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("role_line");
        QTest::addColumn<bool>("picker");
        QTest::newRow("leader") << "leader" << QStringLiteral("نقش شما: رئیس") << true;
        QTest::newRow("officer") << "officer" << QStringLiteral("نقش شما: افسر") << false;
        QTest::newRow("member") << "member" << QStringLiteral("نقش شما: عضو") << false;
    }
    void the_overview() {
        QFETCH(QString, role);
        QFETCH(QString, role_line);
        QFETCH(bool, picker);
        AllianceFixture f;
        f.open_tab();
        int opened = 0;
        // Setting the callback here lets the presses be counted. A failed QVERIFY inside it
        // returns from the lambda only; the failure is still recorded.
        f.tab->open_emblem_picker = [&](const Json &alliance) {
            ++opened;
            QVERIFY(alliance["id"] == Json("alliance_1"));
        };
        AllianceRecord &pars = join_as(f, role.toLatin1().constData(), "overview");
        pars.ranking_xp = 12500;
        pars.description = QStringLiteral("پاسداران مرز");
        // join_as has already drawn the page, so the new xp and description need a rebuild to
        // show.
        f.tab->_refresh();

        QCOMPARE(f.text_of(QStringLiteral("AllianceOverviewName")), QStringLiteral("شیران پارس [PARS]"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceOverviewRole")), role_line);
        // The stat rows share the value label's name, so the search starts from the row.
        const auto value_of = [&](const char *row) {
            QWidget *line = f.find(QLatin1StringView(row));
            QLabel *value = line ? line->findChild<QLabel *>(QStringLiteral("AllianceStatValue")) : nullptr;
            return value ? value->text() : QStringLiteral("<none>");
        };
        const qsizetype members = qsizetype(pars.members.size());
        QCOMPARE(value_of("AllianceCapacityRow"), QStringLiteral("%1 / 30 عضو").arg(members));
        QCOMPARE(value_of("AllianceXpRow"), GameManager::format_resource_amount(12500));
        QCOMPARE(value_of("AllianceRankRow"), QStringLiteral("در حال محاسبه..."));
        QCOMPARE(f.text_of(QStringLiteral("AllianceDescription")), QStringLiteral("پاسداران مرز"));
        QVERIFY(!f.find(QStringLiteral("AllianceAnnouncement")));
        QVERIFY(!f.find(QStringLiteral("AllianceParentLine")));
        QCOMPARE(f.server.request_count(), 0);

        auto *badge = f.find<TextureRect>(QStringLiteral("AllianceEmblem"));
        QVERIFY(badge && badge->has_texture());
        QCOMPARE(badge->toolTip().isEmpty(), !picker);
        QCOMPARE(bool(f.find(QStringLiteral("AllianceEmblemChange"))), picker);
        // The emblem is pressed in every role, but only the leader's press is counted. With his
        // change button clicked too he reaches 2; the others stay at 0.
        QTest::mouseClick(badge, Qt::LeftButton);
        if (picker)
            f.find<QPushButton>(QStringLiteral("AllianceEmblemChange"))->click();
        QCOMPARE(opened, picker ? 2 : 0);
        auto *leave = f.find<QPushButton>(QStringLiteral("AllianceLeaveButton"));
        QVERIFY(leave);
        QCOMPARE(leave->text(), QStringLiteral("خروج از اتحاد"));
    }

    // Leaving asks nothing. A leader with members is refused; the last
    // member's leaving deletes the alliance, and the list no longer has it.
    void leaving() {
        AllianceFixture f;
        f.open_tab();
        join_as(f, "leader", "overview");
        // Five members and the player as leader: the local rule refuses, so the overview must
        // still stand afterwards.
        f.find<QPushButton>(QStringLiteral("AllianceLeaveButton"))->click();
        QCOMPARE(f.tab->feedback_text, QStringLiteral("پیش از خروج باید مدیریت را واگذار کنید."));
        QVERIFY(!f.tab->feedback_success);
        QVERIFY(f.find(QStringLiteral("AllianceOverviewCard")));

        AllianceRecord &pars = *f.gm->state->alliances.at(QStringLiteral("alliance_1"));
        // Keeps only members[0], the player, which turns the next press into the last member's
        // leaving.
        pars.members.resize(1);
        f.tab->_refresh();
        f.find<QPushButton>(QStringLiteral("AllianceLeaveButton"))->click();
        QVERIFY(!f.find(QStringLiteral("AllianceConfirmDialog")));
        QCOMPARE(f.tab->feedback_text, QStringLiteral("از اتحاد خارج شدید."));
        QVERIFY(f.tab->feedback_success);
        QVERIFY(f.village().alliance_id.isEmpty());
        QVERIFY(!f.gm->state->alliances.count(QStringLiteral("alliance_1")));
        QVERIFY(f.find(QStringLiteral("AllianceStatusLine")));
        // Checked first because an empty list would satisfy the next line without proving
        // anything.
        QVERIFY(!names_listed(f).isEmpty());
        QVERIFY(!names_listed(f).contains(QStringLiteral("شیران پارس [PARS]")));
    }

    // The open card's action row by the viewer's rank over the member's.
    void the_action_row_data() {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("actions");
        const QString details = QStringLiteral("جزئیات");
        const QString promote = QStringLiteral("ارتقا");
        const QString kick = QStringLiteral("بیرون انداختن");
        QTest::newRow("leader on an officer") << "leader"
                                              << "m_off" << QStringList{details, promote, kick};
        QTest::newRow("leader on a plain member") << "leader"
                                                  << "m_mem" << QStringList{details, promote, kick};
        QTest::newRow("leader on a member without a role") << "leader"
                                                           << "m_none" << QStringList{details, promote, kick};
        // The leader's rank 2 isn't above his own 2, so only the details remain.
        QTest::newRow("leader on himself") << "leader"
                                           << "player" << QStringList{details};
        QTest::newRow("officer on a plain member") << "officer"
                                                   << "m_mem" << QStringList{details, kick};
        QTest::newRow("officer on a deputy") << "officer"
                                             << "m_dep" << QStringList{details};
        QTest::newRow("deputy on a member without a role") << "deputy"
                                                           << "m_none" << QStringList{details, kick};
        QTest::newRow("member on a member without a role") << "member"
                                                           << "m_none" << QStringList{details};
    }
    void the_action_row() {
        QFETCH(QString, viewer);
        QFETCH(QString, member);
        QFETCH(QStringList, actions);
        AllianceFixture f;
        f.open_tab();
        join_as(f, viewer.toLatin1().constData(), "members");
        QVERIFY(!f.find(QStringLiteral("AllianceMemberActions")));
        card_of(f, member)->click();
        QCOMPARE(f.tab->_expanded_member_id, member);
        QCOMPARE(actions_shown(f), actions);
        const auto *row = f.find(QStringLiteral("AllianceMemberActions"));
        // The shared parent shows that the row opened in the clicked member's own block. The row
        // can't be null here: every table entry expects at least one button, so the comparison
        // before would have ended the test.
        QCOMPARE(row->parentWidget(), card_of(f, member)->parentWidget());
    }

    // The cards in the record's order, one open at a time; a press on the
    // open card closes it.
    void the_member_cards() {
        AllianceFixture f;
        f.open_tab();
        join_as(f, "officer", "members");
        const QList<QPushButton *> cards = f.all<QPushButton>(QStringLiteral("AllianceMemberCard"));
        QCOMPARE(cards.size(), 5);
        const auto texts_of = [](QWidget *card) {
            QStringList texts;
            for (const char *name :
                 {"AllianceMemberName", "AllianceMemberRole", "AllianceMemberSeen", "AllianceMemberPower"})
                texts << card->findChild<QLabel *>(QLatin1StringView(name))->text();
            return texts;
        };
        QCOMPARE(texts_of(cards[1]),
                 (QStringList{QStringLiteral("افسر یک"), QStringLiteral("افسر"), QStringLiteral("نامشخص"),
                              GameManager::format_resource_amount(2500)}));
        // An empty role reads as a plain member, the same as in the rules.
        QCOMPARE(texts_of(cards[4])[1], QStringLiteral("عضو"));

        card_of(f, QStringLiteral("m_mem"))->click();
        QCOMPARE(f.all(QStringLiteral("AllianceMemberActions")).size(), 1);
        // Opening a second card must close the first, hence still one action row in all.
        card_of(f, QStringLiteral("m_off"))->click();
        QCOMPARE(f.tab->_expanded_member_id, QStringLiteral("m_off"));
        QCOMPARE(f.all(QStringLiteral("AllianceMemberActions")).size(), 1);
        card_of(f, QStringLiteral("m_off"))->click();
        QVERIFY(f.tab->_expanded_member_id.isEmpty());
        QVERIFY(!f.find(QStringLiteral("AllianceMemberActions")));
    }

    // Promoting asks first: "خیر" changes nothing, "بله" makes a plain
    // member an officer on the local rules; the details open the profile.
    void promoting_a_plain_member() {
        AllianceFixture f;
        f.open_tab();
        AllianceRecord &pars = join_as(f, "leader", "members");
        QList<Json> asked;
        QObject::connect(f.tab, &AllianceUI::player_profile_requested, [&](const Json &p) { asked << p; });
        card_of(f, QStringLiteral("m_mem"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceMemberPromote"))->click();
        const QString promote_question = QStringLiteral(
            "آیا مطمئن هستید که می‌خواهید عضو ساده را ارتقا "
            "دهید؟");
        QCOMPARE(question(f), promote_question);
        f.find<QPushButton>(QStringLiteral("AllianceConfirmNo"))->click();
        f.end_frame();
        // Index 3 is m_mem; the No answer must leave the record itself untouched, not only the
        // page.
        QCOMPARE(pars.members[3].role, QStringLiteral("member"));

        // The card is still open after No, so the next action needs no new click on it.
        f.find<QPushButton>(QStringLiteral("AllianceMemberKick"))->click();
        const QString kick_question = QStringLiteral(
            "آیا مطمئن هستید که می‌خواهید عضو ساده را از اتحاد "
            "اخراج کنید؟");
        QCOMPARE(question(f), kick_question);
        // A rebuild drops the question unanswered.
        f.tab->_refresh();
        QCOMPARE(question(f), QStringLiteral("<none>"));
        QCOMPARE(pars.members.size(), std::size_t(5));

        // The open card survives the rebuild too: the promote button is found without pressing the
        // card again.
        f.find<QPushButton>(QStringLiteral("AllianceMemberPromote"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceConfirmYes"))->click();
        QCOMPARE(pars.members[3].role, QStringLiteral("officer"));
        QCOMPARE(card_of(f, QStringLiteral("m_mem"))
                     ->findChild<QLabel *>(QStringLiteral("AllianceMemberRole"))
                     ->text(),
                 QStringLiteral("افسر"));
        QVERIFY(f.tab->feedback_text.isEmpty());
    }

    // Signed out, handing over and expelling go to the client, which
    // refuses them in red without a request.
    void server_only_member_actions_are_refused() {
        AllianceFixture f;
        f.open_tab();
        AllianceRecord &pars = join_as(f, "leader", "members");
        card_of(f, QStringLiteral("m_off"))->click();
        // m_off is already an officer, so promoting him means handing over the leadership instead
        // of a rise from member to officer.
        f.find<QPushButton>(QStringLiteral("AllianceMemberPromote"))->click();
        f.find<QPushButton>(QStringLiteral("AllianceConfirmYes"))->click();
        QVERIFY(QTest::qWaitFor([&] { return !f.tab->feedback_text.isEmpty(); }));
        QCOMPARE(f.tab->feedback_text, QStringLiteral("ابتدا وارد حساب شوید"));
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusNotice")), f.red());
        // A handover would change two roles, the leader's and the officer's, so both are checked.
        QCOMPARE(pars.members[0].role, QStringLiteral("leader"));
        QCOMPARE(pars.members[1].role, QStringLiteral("officer"));
        QCOMPARE(f.server.request_count(), 0);
    }

    void the_requests_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("answers");
        QTest::newRow("leader") << "leader" << true;
        QTest::newRow("officer") << "officer" << true;
        QTest::newRow("deputy") << "deputy" << true;
        QTest::newRow("member") << "member" << false;
    }
    void the_requests() {
        QFETCH(QString, role);
        QFETCH(bool, answers);
        AllianceFixture f;
        f.open_tab();
        AllianceRecord &pars = join_as(f, role.toLatin1().constData(), "requests");
        if (answers)
            QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")),
                     QStringLiteral("درخواست عضویت جدیدی وجود ندارد."));
        pars.requests = {member_of("r_1", "خواهان یک", "member", 1200),
                         member_of("r_2", "خواهان دو", "member", 80)};
        // No _refresh is called: the frame by itself has to notice that the request list went from
        // 0 to 2.
        f.frame();
        if (!answers) {
            QCOMPARE(
                f.text_of(QStringLiteral("AllianceSectionNotice")),
                QStringLiteral(
                    "فقط مدیر و معاونان به درخواست‌ها دسترسی دارند."));
            QVERIFY(!f.find(QStringLiteral("AllianceRequestRow")));
            return;
        }
        const QList<QWidget *> rows = f.all(QStringLiteral("AllianceRequestRow"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->findChild<QLabel *>(QStringLiteral("AllianceRequestNameText"))->text(),
                 QStringLiteral("خواهان یک — قدرت 1200"));
        rows[0]->findChild<QPushButton *>(QStringLiteral("AllianceRequestAccept"))->click();
        // The rows are fetched anew because accepting r_1 changes the page; row 0 is now r_2.
        f.all(QStringLiteral("AllianceRequestRow"))[0]
            ->findChild<QPushButton *>(QStringLiteral("AllianceRequestReject"))
            ->click();
        QVERIFY(pars.requests.empty());
        // The accepted applicant is appended behind the existing members; r_2 at the back would
        // mean that the rejection had added him.
        QCOMPARE(pars.members.back().id, QStringLiteral("r_1"));
        QVERIFY(f.tab->feedback_text.isEmpty());
        QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")),
                 QStringLiteral("درخواست عضویت جدیدی وجود ندارد."));
    }

    void support_needs_the_server() {
        AllianceFixture f;
        f.open_tab();
        // Even the leader gets only the notice, since join_as gives the local record no support
        // figures.
        join_as(f, "leader", "support");
        QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")),
                 QStringLiteral("اطلاعات نیروی کمکی در دسترس نیست."));
        QVERIFY(!f.find(QStringLiteral("AllianceSupportSummary")));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets built here need.
QTEST_MAIN(TestAllianceSections)
#include "test_alliance_sections.moc"
