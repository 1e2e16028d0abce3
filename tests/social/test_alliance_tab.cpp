// The alliance tab signed out, on the local alliances: the discovery page
// and its requirements, founding and joining, the member page's frame, the
// status, the question dialog, what a rebuild keeps of the fields, and the
// actions that exist only on the server.
#include "fixture_alliance.h"

#include "online/OnlineClient.h"
#include "tests/support/TaskRunner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// The number goes into both the id and the name, so distinct numbers give distinct members. The
// capacity test uses these members as filler, and the member page test turns one into the player
// by replacing its id and role.
AllianceMember someone(int n) {
    AllianceMember member;
    member.id = QStringLiteral("m_%1").arg(n);
    member.name = QStringLiteral("عضو %1").arg(n);
    member.role = QStringLiteral("member");
    return member;
}

// Returns the record held in the game state itself, so a test can edit it in place and later read
// what the tab did to it. The id must already exist, because the lookup result is dereferenced
// straight away.
AllianceRecord &local(AllianceFixture &f, const char *id) {
    return *f.gm->state->alliances.at(QLatin1StringView(id));
}

// The join button of the listed alliance with this tag.
QPushButton *join_button_of(AllianceFixture &f, const QString &tag) {
    // Rows are matched by what their name button shows, so the result does not depend on the order
    // of the list.
    for (QFrame *row : f.all<QFrame>(QStringLiteral("AllianceResultRow"))) {
        auto *name = row->findChild<QPushButton *>(QStringLiteral("AllianceNameButton"));
        // The brackets are part of the match, so a tag cannot match the tail of a longer one:
        // "[ARS]" does not end "… [PARS]".
        if (name && name->text().endsWith(QStringLiteral("[%1]").arg(tag)))
            return row->findChild<QPushButton *>(QStringLiteral("AllianceJoinButton"));
    }
    // Null means that no listed row carries the tag. The caller clicks the result directly, so it
    // has to ask for an alliance that is listed at that moment.
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row. Every test builds its own AllianceFixture,
// so alliances, gold and feedback from one test or row do not carry into another.
class TestAllianceTab : public QObject {
    Q_OBJECT

  private slots:
    // The rows sit on both sides of the founding limits: level 4 against 5 with plenty of gold,
    // then 4999 against 5000 gold at level 5. Joining is a separate column because at level 4 it
    // is open while founding is not.
    void the_embassy_and_gold_gate_the_page_data() {
        QTest::addColumn<int>("embassy");
        QTest::addColumn<qint64>("gold");
        QTest::addColumn<bool>("joins");
        QTest::addColumn<bool>("founding");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("no embassy, rich")
            << 0 << qint64(90000) << false << false << QStringLiteral("نیازمند سفارتخانه سطح ۵");
        QTest::newRow("embassy 4, rich")
            << 4 << qint64(90000) << true << false << QStringLiteral("نیازمند سفارتخانه سطح ۵");
        QTest::newRow("embassy 5, 4999 gold")
            << 5 << qint64(4999) << true << false << QStringLiteral("حداقل ۵۰۰۰ طلا لازم است");
        QTest::newRow("embassy 5, 5000 gold")
            << 5 << qint64(5000) << true << true << QStringLiteral("باز کردن فرم ساخت اتحاد");
    }
    void the_embassy_and_gold_gate_the_page() {
        QFETCH(int, embassy);
        QFETCH(qint64, gold);
        QFETCH(bool, joins);
        QFETCH(bool, founding);
        QFETCH(QString, tooltip);
        AllianceFixture f;
        f.open_tab();
        f.set_embassy(embassy, gold);
        f.frame(); // the level is part of the signature

        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")),
                 QStringLiteral("سطح سفارتخانه: %1 — برای عضویت سطح ۱ و برای ساخت اتحاد سطح ۵ لازم است.")
                     .arg(embassy));
        // The colour follows the right to join, not to found. At Embassy 4 the line is green
        // although the founding button is still disabled.
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusLine")), joins ? f.green() : f.red());
        const QList<QPushButton *> join_buttons = f.all<QPushButton>(QStringLiteral("AllianceJoinButton"));
        // All three local alliances keep their join button when the Embassy is missing; the button
        // is disabled, not left out.
        QCOMPARE(join_buttons.size(), 3);
        for (QPushButton *join : join_buttons)
            QCOMPARE(join->isEnabled(), joins);
        auto *toggle = f.find<QPushButton>(QStringLiteral("AllianceCreateToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("ساخت اتحاد — ۵۰۰۰ طلا"));
        QCOMPARE(toggle->isEnabled(), founding);
        // The tooltip names the requirement that is lacking, and at level 5 with 5000 gold it
        // describes the action instead.
        QCOMPARE(toggle->toolTip(), tooltip);
    }

    // Every local alliance for the empty query, the most members first;
    // a full one (30 without a capacity of its own) cannot be joined, and
    // any policy but "open" is a request.
    void the_local_list() {
        AllianceFixture f;
        f.open_tab();
        // Level 1 is enough to join, so any disabled join button below comes from the alliance
        // being full and not from the Embassy.
        f.set_embassy(1, 0);
        AllianceRecord &albz = local(f, "alliance_2");
        albz.join_policy = QStringLiteral("invite_only");
        AllianceRecord &kvr = local(f, "alliance_3");
        // Counting starts at the present size, so the alliance ends with exactly 30 members
        // however many it was seeded with.
        for (int n = int(kvr.members.size()); n < 30; ++n)
            kvr.members.push_back(someone(n));
        // This alliance has two members, so a capacity of 2 makes it full by its own limit, while
        // the one above is full by the default of 30.
        local(f, "alliance_1").member_capacity = 2;
        // The records were edited directly, so the page is rebuilt explicitly and the test does
        // not rely on the signature noticing such edits.
        f.tab->_refresh();

        // KVR leads with 30 members. PARS and ALBZ tie at 2 each, and the expected list puts
        // alliance_1 ahead of alliance_2.
        QCOMPARE(names_listed(f),
                 (QStringList{QStringLiteral("سواران کویر [KVR]"), QStringLiteral("شیران پارس [PARS]"),
                              QStringLiteral("نگهبانان البرز [ALBZ]")}));
        const QList<QFrame *> rows = f.all<QFrame>(QStringLiteral("AllianceResultRow"));
        QCOMPARE(rows.size(), 3);
        // Joins the text of every label in a row, so the checks below hold whichever label carries
        // the member count or the description.
        const auto line_of = [](QFrame *row) {
            QStringList texts;
            for (QLabel *label : row->findChildren<QLabel *>())
                texts << label->text();
            return texts.join(u'\n');
        };
        const auto join_of = [](QFrame *row) {
            return row->findChild<QPushButton *>(QStringLiteral("AllianceJoinButton"));
        };
        QVERIFY(line_of(rows[0]).contains(QStringLiteral("30 / 30 عضو — عضویت آزاد")));
        QVERIFY(!join_of(rows[0])->isEnabled());
        QVERIFY(line_of(rows[1]).contains(QStringLiteral("2 / 2 عضو — عضویت آزاد")));
        QVERIFY(!join_of(rows[1])->isEnabled());
        // A full alliance keeps the wording of its policy: the text says join because the policy
        // is open, and only the enabled state shows that there is no room.
        QCOMPARE(join_of(rows[1])->text(), QStringLiteral("عضویت"));
        QVERIFY(line_of(rows[2]).contains(QStringLiteral("2 / 30 عضو — عضویت درخواستی")));
        QVERIFY(line_of(rows[2]).contains(albz.description));
        QCOMPARE(join_of(rows[2])->text(), QStringLiteral("ارسال درخواست"));
        QVERIFY(join_of(rows[2])->isEnabled());

        // Asking to join files a request and keeps the discovery page.
        join_of(rows[2])->click();
        // Runs the event loop until feedback arrives, so the checks that follow do not depend on
        // the answer being ready when the click returns.
        QVERIFY(QTest::qWaitFor([&] { return !f.tab->feedback_text.isEmpty(); }));
        QVERIFY(f.tab->feedback_success);
        // albz refers to the record in the state, so the new request is visible here without
        // looking the alliance up again.
        QCOMPARE(albz.requests.size(), std::size_t(1));
        QVERIFY(f.find(QStringLiteral("AllianceStatusLine")));
        // The feedback takes over the label that showed the Embassy requirement; both use the same
        // object name on the discovery page.
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")), f.tab->feedback_text);

        // A search lists the matches only; none leaves a notice.
        f.find<QLineEdit>(QStringLiteral("AllianceSearchField"))->setText(QStringLiteral("  pars "));
        f.find<QPushButton>(QStringLiteral("AllianceSearchButton"))->click();
        // The stored query has lost the spaces around it, and the lower-case "pars" still finds
        // the tag PARS.
        QCOMPARE(f.tab->search_query, QStringLiteral("pars"));
        QCOMPARE(names_listed(f), QStringList{QStringLiteral("شیران پارس [PARS]")});
        // Calls the search directly, without the field and button, since only the empty result
        // matters here.
        f.tab->_run_search(QStringLiteral("zzz"));
        QVERIFY(names_listed(f).isEmpty());
        QCOMPARE(f.text_of(QStringLiteral("AllianceNoResults")),
                 QStringLiteral("اتحادی با این مشخصات پیدا نشد."));
    }

    void founding_opens_the_member_page_in_the_section_last_chosen() {
        AllianceFixture f;
        f.open_tab();
        f.set_embassy(5, 6000);
        // Set while the player has no alliance and so no section buttons to press. The check near
        // the end proves that the choice survives until the member page is built.
        f.tab->current_section = QStringLiteral("support");
        f.frame();
        f.find<QPushButton>(QStringLiteral("AllianceCreateToggle"))->click();
        QVERIFY(f.tab->creation_expanded);
        auto *tag = f.find<QLineEdit>(QStringLiteral("AllianceTagField"));
        QCOMPARE(tag->maxLength(), 6);
        f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->setText(QStringLiteral("یاران مهر"));
        tag->setText(QStringLiteral("mehr"));
        // Index 2 has to be the entry that stores "invite_only", which is checked on the new
        // record below. Reordering the choices would break this.
        f.find<QComboBox>(QStringLiteral("AlliancePolicyChoice"))->setCurrentIndex(2);
        f.find<QPushButton>(QStringLiteral("AllianceCreateButton"))->click();

        // The three seeded alliances end at alliance_3, so the new one gets the next number. No
        // frame() is run after the click: the founding itself has to leave the member page built.
        QCOMPARE(f.village().alliance_id, QStringLiteral("alliance_4"));
        // 6000 gold minus the price of 5000 leaves 1000.
        QCOMPARE(f.village().gold, qint64(1000));
        QCOMPARE(local(f, "alliance_4").join_policy, QStringLiteral("invite_only"));
        // The tag was typed as "mehr" and is shown in capitals.
        QCOMPARE(f.text_of(QStringLiteral("AllianceTitle")), QStringLiteral("یاران مهر [MEHR]"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceSummary")),
                 QStringLiteral("1 / 30 عضو — عضویت با درخواست"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")),
                 QStringLiteral("اتحاد با موفقیت ساخته شد."));
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("AllianceSection_support"))->isChecked());
        // The status label of the discovery page must be gone; the member page reports through
        // AllianceStatusNotice instead.
        QVERIFY(!f.find(QStringLiteral("AllianceStatusLine")));
    }

    // A refusal reports the local rule's text and keeps what was typed, so
    // a taken name can be mended.
    void a_refused_founding_keeps_the_form_as_typed() {
        AllianceFixture f;
        f.open_tab();
        f.set_embassy(5, 6000);
        // The flag is set directly instead of clicking the toggle. set_embassy has changed the
        // level, so the next frame rebuilds the page and shows the form opened.
        f.tab->creation_expanded = true;
        f.frame();
        f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->setText(QStringLiteral("شیران پارس"));
        f.find<QLineEdit>(QStringLiteral("AllianceTagField"))->setText(QStringLiteral("NEW"));
        f.find<QPushButton>(QStringLiteral("AllianceCreateButton"))->click();

        // The name belongs to alliance_1 while the tag NEW is free, so a clash in the name alone
        // is enough for the refusal.
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")),
                 QStringLiteral("نام یا نشان اتحاد تکراری است."));
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusLine")), f.red());
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->text(),
                 QStringLiteral("شیران پارس"));
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceTagField"))->text(), QStringLiteral("NEW"));
        // The price is taken only when the founding succeeds, so the full 6000 remain.
        QCOMPARE(f.village().gold, qint64(6000));
    }

    // A rebuild for another reason (the signature) carries what is being
    // typed; a search refills its field with the query run, and another
    // page starts from its own values.
    void a_rebuild_keeps_what_is_being_typed() {
        AllianceFixture f;
        f.open_tab(QSize(1280, 720), true);
        f.set_embassy(5, 6000);
        f.tab->creation_expanded = true;
        f.frame();
        auto *search = f.find<QLineEdit>(QStringLiteral("AllianceSearchField"));
        search->setText(QStringLiteral("شیر"));
        f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->setText(QStringLiteral("یاران"));
        f.find<QComboBox>(QStringLiteral("AlliancePolicyChoice"))->setCurrentIndex(1);
        auto *tag = f.find<QLineEdit>(QStringLiteral("AllianceTagField"));
        tag->setText(QStringLiteral("YAR"));
        tag->setFocus();
        // Position 1 lies inside "YAR". Setting a line edit's text moves the cursor to the end,
        // here 3, so finding 1 after the rebuild proves that the cursor was restored and not just
        // the text.
        tag->setCursorPosition(1);
        // Kept only to compare addresses after the rebuild.
        QWidget *before = f.tab->page_root();

        // Going from 5 to 6 crosses neither the joining nor the founding limit, so the page is
        // rebuilt only because the level changed.
        f.village().buildings[QStringLiteral("Embassy")].level = 6;
        f.frame();
        // Without this check the ones below would also pass on a page that had never been rebuilt.
        QVERIFY(f.tab->page_root() != before);
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceSearchField"))->text(), QStringLiteral("شیر"));
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->text(), QStringLiteral("یاران"));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("AlliancePolicyChoice"))->currentIndex(), 1);
        // The field has to be looked up again, because the earlier pointer belongs to the page
        // that was replaced.
        tag = f.find<QLineEdit>(QStringLiteral("AllianceTagField"));
        QCOMPARE(tag->text(), QStringLiteral("YAR"));
        QVERIFY(tag->hasFocus());
        QCOMPARE(tag->cursorPosition(), 1);

        f.find<QLineEdit>(QStringLiteral("AllianceSearchField"))->setText(QStringLiteral("  پارس  "));
        f.find<QPushButton>(QStringLiteral("AllianceSearchButton"))->click();
        // Here the field does not keep what was typed: it shows the trimmed query that was run.
        // The founding form, which the search does not concern, keeps its text.
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceSearchField"))->text(), QStringLiteral("پارس"));
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->text(), QStringLiteral("یاران"));

        // Into an alliance and out again: the form starts empty, the query stays.
        QVERIFY(f.gm->request_or_join_alliance(QStringLiteral("alliance_1")).ok);
        // Joining went through the game manager and not through the tab, so a frame is needed for
        // the tab to notice the change. The same holds after leaving below.
        f.frame();
        QVERIFY(f.find(QStringLiteral("AllianceHeader")));
        QVERIFY(f.gm->leave_alliance().ok);
        f.frame();
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceNameField"))->text(), QString());
        QCOMPARE(f.find<QComboBox>(QStringLiteral("AlliancePolicyChoice"))->currentIndex(), 0);
        QCOMPARE(f.find<QLineEdit>(QStringLiteral("AllianceSearchField"))->text(), QStringLiteral("پارس"));
        // Whether the form is open is kept by the tab itself, so it outlives the change of page
        // while the values typed into the form do not.
        QVERIFY(f.tab->creation_expanded);
    }

    // A status stays through rebuilds and on both pages until replaced,
    // and once there it stands in for the Embassy line.
    void a_status_stays_until_the_next() {
        AllianceFixture f;
        f.open_tab();
        f.set_embassy(1, 0);
        f.frame();
        QWidget *built = f.tab->page_root();
        f.tab->_show_status(QStringLiteral("پیام کپی شد."), true);
        // On the discovery page the existing label is updated in place, so the page root stays the
        // same object.
        QCOMPARE(f.tab->page_root(), built); // shown at once, without a rebuild
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")), QStringLiteral("پیام کپی شد."));
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusLine")), f.green());
        f.tab->_refresh();
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")), QStringLiteral("پیام کپی شد."));

        // PARS is open to everyone, so this click makes the player a member at once and the checks
        // continue on the member page.
        join_button_of(f, QStringLiteral("PARS"))->click();
        QCOMPARE(f.village().alliance_id, QStringLiteral("alliance_1"));
        // The message is taken from the tab instead of being spelled out, because the test is
        // about how long it stays and not about its wording.
        const QString joined = f.tab->feedback_text;
        QVERIFY(!joined.isEmpty() && f.tab->feedback_success);
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")), joined);
        f.tab->_switch_section(QStringLiteral("chat"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")), joined);

        f.tab->_show_status(QStringLiteral("پیام اصلی در دسترس نیست."), false);
        // On the member page the new status is stored, but the label already built keeps the old
        // text.
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")), joined); // until the next build
        // Leaving through the game manager reports nothing to the tab, so the page built next
        // shows the status stored above, in the red of a failure.
        QVERIFY(f.gm->leave_alliance().ok);
        f.frame();
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusLine")), QStringLiteral("پیام اصلی در دسترس نیست."));
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusLine")), f.red());
    }

    void the_member_page_frame_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("requests");
        QTest::addColumn<QString>("management"); // "" for the settings card
        const QString no_requests = QStringLiteral(
            "فقط مدیر و معاونان به درخواست‌ها دسترسی دارند.");
        const QString no_management = QStringLiteral("این بخش در اختیار رهبر و افسران اتحاد است.");
        const QString none_waiting = QStringLiteral("درخواست عضویت جدیدی وجود ندارد.");
        // Qt Test turns a plain string literal streamed into a row into a QString, so it fits the
        // QString column.
        QTest::newRow("leader") << "leader" << none_waiting << QString();
        QTest::newRow("officer") << "officer" << none_waiting << QString();
        QTest::newRow("member") << "member" << no_requests << no_management;
        // A role that is not known gets the same refusals as an ordinary member, not the rights of
        // an officer.
        QTest::newRow("a role the table lacks") << "king" << no_requests << no_management;
    }
    void the_member_page_frame() {
        QFETCH(QString, role);
        QFETCH(QString, requests);
        QFETCH(QString, management);
        AllianceFixture f;
        f.open_tab();
        // The player is written into the alliance by hand, because joining would not let the test
        // choose the role. Both sides must agree before the frame: the member list holds the
        // player and the village names the alliance.
        AllianceRecord &pars = local(f, "alliance_1");
        AllianceMember player = someone(0);
        player.id = QStringLiteral("player");
        player.role = role;
        pars.members.push_back(player);
        f.village().alliance_id = pars.id;
        f.frame();

        QCOMPARE(f.text_of(QStringLiteral("AllianceTitle")), QStringLiteral("شیران پارس [PARS]"));
        // Two seeded members and the player make 3.
        QCOMPARE(f.text_of(QStringLiteral("AllianceSummary")), QStringLiteral("3 / 30 عضو — عضویت آزاد"));
        QVERIFY(!f.find(QStringLiteral("AllianceStatusNotice")));
        const QStringList menu{QStringLiteral("نمای کلی"),        QStringLiteral("اعضا"),
                               QStringLiteral("گفت‌وگو"), QStringLiteral("درخواست‌ها"),
                               QStringLiteral("نیروی کمکی"),      QStringLiteral("مدیریت")};
        const char *ids[] = {"overview", "members", "chat", "requests", "support", "management"};
        // With nothing chosen yet the overview is the section that opens, so only the first button
        // is checked.
        for (int i = 0; i < 6; ++i) {
            auto *button =
                f.find<QPushButton>(QStringLiteral("AllianceSection_") + QLatin1StringView(ids[i]));
            QCOMPARE(button->text(), menu[i]);
            QCOMPARE(button->isChecked(), i == 0);
        }

        f.find<QPushButton>(QStringLiteral("AllianceSection_requests"))->click();
        QCOMPARE(f.tab->current_section, QStringLiteral("requests"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")), requests);
        QVERIFY(f.find<QPushButton>(QStringLiteral("AllianceSection_requests"))->isChecked());
        QVERIFY(!f.find<QPushButton>(QStringLiteral("AllianceSection_overview"))->isChecked());
        f.find<QPushButton>(QStringLiteral("AllianceSection_management"))->click();
        // An empty column stands for the roles that may manage: they see the settings card and no
        // notice.
        if (management.isEmpty()) {
            QVERIFY(f.find(QStringLiteral("AllianceSettingsCard")));
            QVERIFY(!f.find(QStringLiteral("AllianceSectionNotice")));
        } else {
            QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")), management);
        }

        // The title opens the alliance's profile with its record.
        QList<Json> asked;
        QObject::connect(f.tab, &AllianceUI::alliance_profile_requested,
                         [&](const Json &alliance) { asked << alliance; });
        auto *title = f.find<QLabel>(QStringLiteral("AllianceTitle"));
        QCOMPARE(title->toolTip(), QStringLiteral("مشاهده پروفایل اتحاد"));
        // The title is a label, which has no click signal of its own, so the mouse press alone has
        // to open the profile.
        QTest::mousePress(title, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0]["id"] == Json("alliance_1"));
        QCOMPARE(asked[0]["members"].size(), std::size_t(3));
    }

    void the_profile_requests() {
        AllianceFixture f;
        f.open_tab();
        QList<Json> asked;
        QObject::connect(f.tab, &AllianceUI::player_profile_requested, [&](const Json &p) { asked << p; });
        QList<Json> alliances;
        QObject::connect(f.tab, &AllianceUI::alliance_profile_requested,
                         [&](const Json &a) { alliances << a; });
        // The seeded members stand for players of the world by now.
        const AllianceMember &bahram = local(f, "alliance_2").members.front();
        const AllianceMember &kourosh = local(f, "alliance_1").members.front();
        // The two routes, by id and by name, end in the same signal. The unknown id that follows
        // must emit nothing, which is why the count stays at two.
        f.tab->_open_member_profile(bahram.id);
        f.tab->_open_player_profile_by_name(kourosh.name);
        f.tab->_open_member_profile(QStringLiteral("nobody"));
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0]["id"] == Json(bahram.id.toStdString()));
        QVERIFY(asked[1]["id"] == Json(kourosh.id.toStdString()));

        f.all<QPushButton>(QStringLiteral("AllianceNameButton")).first()->click();
        QCOMPARE(alliances.size(), 1);
        QVERIFY(alliances[0]["tag"] == Json("PARS")); // two members, listed first
    }

    // The question is the tab's own: a rebuild drops it unanswered, "خیر"
    // only closes it, "بله" closes it and then acts, once.
    void the_question_dialog() {
        AllianceFixture f;
        f.open_tab();
        int yes = 0;
        f.tab->_show_confirm_dialog(QStringLiteral("آیا مطمئن هستید؟"), [&] { ++yes; });
        // The dialog's parent is the tab and not the page root, so replacing the page would not by
        // itself remove it.
        QCOMPARE(f.find(QStringLiteral("AllianceConfirmDialog"))->parentWidget(), f.tab);
        f.tab->_refresh();
        QVERIFY(!f.find(QStringLiteral("AllianceConfirmDialog")));
        QCOMPARE(yes, 0);

        f.tab->_show_confirm_dialog(QStringLiteral("آیا مطمئن هستید؟"), [&] { ++yes; });
        f.find<QPushButton>(QStringLiteral("AllianceConfirmNo"))->click();
        f.end_frame();
        QCOMPARE(yes, 0);
        f.tab->_show_confirm_dialog(QStringLiteral("آیا مطمئن هستید؟"), [&] { ++yes; });
        auto *confirm = f.find<QPushButton>(QStringLiteral("AllianceConfirmYes"));
        confirm->click();
        // The second click uses the same pointer, so the button must outlive its own handler, and
        // the dialog must not run the action twice even though the button is still there.
        confirm->click();
        QCOMPARE(yes, 1);
    }

    // Signed out the client refuses the actions that exist only on the
    // server without sending anything; the tab reports that in red.
    void server_only_actions_need_the_sign_in_data() {
        // The number selects the case in run() below, so the rows and the switch have to stay in
        // step.
        QTest::addColumn<int>("action");
        QTest::newRow("expel") << 0;
        QTest::newRow("hand over the leadership") << 1;
        QTest::newRow("save the settings") << 2;
        QTest::newRow("ask to become a branch") << 3;
        QTest::newRow("answer a branch request") << 4;
        QTest::newRow("recall support") << 5;
    }
    void server_only_actions_need_the_sign_in() {
        QFETCH(int, action);
        AllianceFixture f;
        f.open_tab();
        f.set_embassy(1, 0);
        // The player has to be a member first, because the refusal is looked for in the notice of
        // the member page.
        QVERIFY(f.gm->request_or_join_alliance(QStringLiteral("alliance_1")).ok);
        f.frame();
        // Counted after joining, so that only requests caused by the action itself would show up
        // as a difference.
        const int before = f.server.request_count();
        OnlineClient &client = *f.client;
        // Returns an empty optional if the call gives no answer, which fails the check after the
        // switch instead of being taken for a refusal.
        const auto run = [&]() -> std::optional<ApiResult> {
            switch (action) {
            case 0:
                return run_to_completion(client.kick_alliance_member(QStringLiteral("ai_member_1")));
            case 1:
                return run_to_completion(client.transfer_alliance_leadership(QStringLiteral("ai_member_1")));
            case 2:
                return run_to_completion(client.update_alliance(QStringLiteral("x"), std::nullopt,
                                                                QStringLiteral("y"), std::nullopt));
            case 3:
                return run_to_completion(client.request_alliance_branch(QStringLiteral("alliance_2"), 1));
            case 4:
                return run_to_completion(client.handle_alliance_branch_request(QStringLiteral("r1"), true));
            // Covers action 5, recalling support.
            default:
                return run_to_completion(client.recall_alliance_support(QStringLiteral("c1")));
            }
        };
        const std::optional<ApiResult> answer = run();
        QVERIFY(answer);
        // The success text is the same for every action because it must never appear: the
        // refusal's own text has to win over it.
        f.tab->_apply_alliance_response(*answer, QStringLiteral("عضو از اتحاد اخراج شد."));
        QCOMPARE(f.server.request_count(), before);
        QCOMPARE(f.tab->feedback_text, QStringLiteral("ابتدا وارد حساب شوید"));
        QVERIFY(!f.tab->feedback_success);
        QCOMPARE(f.colour_of(QStringLiteral("AllianceStatusNotice")), f.red());
        // Two seeded members and the player: the refused expulsion has removed nobody locally.
        QCOMPARE(local(f, "alliance_1").members.size(), std::size_t(3));
        QVERIFY(f.find(QStringLiteral("AllianceHeader")));
    }

    // Both pages at a phone's size and at desktop sizes: nothing runs past
    // the tab's sides, no button or single-line text is cut, and nothing of
    // the page lies under the floating events button.
    void both_pages_fit_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("member");
        // Three sizes with two pages each give six rows. Only the width of 412 is below the 800 at
        // which the layout becomes compact.
        for (const QSize size : {QSize(412, 915), QSize(1280, 720), QSize(1920, 1080)}) {
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(QStringLiteral("discovery, ") + at)) << size << false;
            QTest::newRow(qPrintable(QStringLiteral("member page, ") + at)) << size << true;
        }
    }
    void both_pages_fit() {
        QFETCH(QSize, size);
        QFETCH(bool, member);
        AllianceFixture f;
        f.open_tab(size, true);
        f.set_embassy(5, 6000);
        // The opened form and a status line put more controls on the discovery page, so more of
        // them are measured.
        f.tab->creation_expanded = true;
        if (member)
            QVERIFY(f.gm->request_or_join_alliance(QStringLiteral("alliance_1")).ok);
        f.tab->_show_status(QStringLiteral("نام یا نشان اتحاد تکراری است."), false);
        f.frame();
        // Delivers the layout requests still waiting, so that the positions and widths measured
        // below are final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(f.tab->compact() == (size.width() < 800));

        const QRect tab = f.tab->rect();
        const QWidget *events = f.main->header.events_button.data();
        QVERIFY(events && events->isVisible());
        // The events button lies outside the tab, so its corner is first mapped up to the main
        // window and then down into the tab. Only then can it be compared with the controls, which
        // are mapped to the tab as well.
        const QRect events_rect(f.tab->mapFrom(f.main.get(), events->mapTo(f.main.get(), QPoint(0, 0))),
                                events->size());
        // Null on the member page, so the test further down checks it before use.
        const QWidget *list = f.find(QStringLiteral("AllianceResultList"));
        for (QWidget *control : f.tab->page_root()->findChildren<QWidget *>()) {
            // Hidden controls and those without width have no meaningful place on the page.
            if (!control->isVisible() || control->width() <= 0)
                continue;
            const QRect at(control->mapTo(f.tab, QPoint(0, 0)), control->size());
            const QString what =
                control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
            // QRect::right() is the last column inside the rectangle. In a tab 412 wide it is 411,
            // so a control of full width at 0 passes and the same control moved to 1 fails.
            QVERIFY2(at.left() >= 0 && at.right() <= tab.right(), qPrintable(what));
            // What lies inside the result list can be scrolled clear of the events button, so it
            // is exempt from the overlap check but not from the others.
            const bool scrolls = list && list->isAncestorOf(control);
            // Only controls without child widgets are checked, since a container may well stretch
            // under the button while its contents stay clear of it.
            if (!scrolls && !control->findChild<QWidget *>())
                QVERIFY2(!at.intersects(events_rect),
                         qPrintable(what + QStringLiteral(" under the events button")));
            QString text;
            if (auto *button = qobject_cast<QPushButton *>(control))
                text = button->text();
            else if (auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap())
                text = label->text();
            // Compares the width of the text in the control's own font with the space inside its
            // margins. Labels that wrap are left out above because they may use several lines.
            if (!text.isEmpty())
                QVERIFY2(control->fontMetrics().horizontalAdvance(text) <= control->contentsRect().width(),
                         qPrintable(what + QStringLiteral(": ") + text));
        }
    }

    // The tab does nothing while another page shows, and looks again at once
    // when it comes back.
    void a_hidden_tab_waits() {
        AllianceFixture f;
        f.open_tab();
        f.main->main_tabs->set_current_tab(Main::VILLAGE_TAB);
        // Taken after switching away, so the comparison covers only what happens while the tab is
        // hidden.
        QWidget *built = f.tab->page_root();
        // This change of level would cause a rebuild if the tab were showing, so the unchanged
        // root proves that the hidden tab ignored it.
        f.set_embassy(1, 0);
        f.frame();
        QCOMPARE(f.tab->page_root(), built);
        f.main->main_tabs->set_current_tab(Main::ALLIANCE_TAB);
        // A single frame after the return has to be enough for the new page.
        f.frame();
        QVERIFY(f.tab->page_root() != built);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAllianceTab)
#include "test_alliance_tab.moc"
