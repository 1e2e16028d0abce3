// The mail page on a main screen: its header and modes, the body drawn
// again only when what it shows changes, the unread badges by day and the
// signed-in poll and read mark against the fake game server.
#include "fixture_mail.h"

#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"

#include <QFontMetrics>
#include <QVariantAnimation>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;
const QByteArray UNREAD = "/api/v1/messages/unread";

QByteArray body(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

int requests_to(const MailFixture &f, const QByteArray &method, const QByteArray &path) {
    int count = 0;
    for (const RecordedRequest &request : f.server.requests())
        count += request.method == method && request.path() == path;
    return count;
}

bool styled_current(QPushButton *button) {
    const auto box = ControlTheme::record(button).style(ThemeRecord::StyleRole::normal);
    return box && box->border_width.left() == 2 &&
           box == ControlTheme::record(button).style(ThemeRecord::StyleRole::hover) &&
           button->font().weight() == QFont::Bold;
}

// The title shows whole on its one line.
bool title_fits(QPushButton *button) {
    return QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width();
}

// Ends a badge's pop-in at once, as if its quarter second had passed.
void finish_pop(CountBadge *badge) {
    if (auto *pop = badge->findChild<QVariantAnimation *>())
        pop->setCurrentTime(pop->duration());
}

} // namespace

class TestMailTab : public QObject {
    Q_OBJECT

  private slots:
    void header_holds_two_half_width_modes() {
        MailFixture f;
        f.open_mail(QSize(412, 915));
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.show_mail_page();
        QPushButton *reports = f.mode_button(QStringLiteral("reports"));
        QPushButton *chat = f.mode_button(QStringLiteral("chat"));
        QVERIFY(reports && chat);
        QCOMPARE(reports->text(), QStringLiteral("گزارش‌های نبرد"));
        QCOMPARE(chat->text(), QStringLiteral("گفتگو"));
        // Beside the floating button a phone has no room for a row: the
        // reports above the chat.
        QVERIFY(reports->mapTo(f.main.get(), QPoint()).y() < chat->mapTo(f.main.get(), QPoint()).y());
        QCOMPARE(reports->height(), 44);
        QCOMPARE(reports->focusPolicy(), Qt::NoFocus);
        QVERIFY(f.main->findChild<QWidget *>(QStringLiteral("MailHeader"))->height() >= 56);
        QVERIFY(styled_current(reports));
        QVERIFY(!styled_current(chat));
        // Narrower than the look's 28 and 26 allow, the titles still fit.
        QVERIFY(title_fits(reports) && title_fits(chat));
        // Clear of the floating events button.
        QWidget *events = f.main->header.events_button;
        QVERIFY(events && events->isVisible());
        QVERIFY(!QRect(events->mapTo(f.main.get(), QPoint()), events->size())
                     .intersects(QRect(reports->mapTo(f.main.get(), QPoint()), reports->size())));
        // The page opens in the reports mode with its empty list.
        const QList<QLabel *> notices = f.body()->findChildren<QLabel *>(QStringLiteral("EmptyListLabel"));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first()->text(), QStringLiteral("هنوز گزارش نبردی دریافت نشده است."));

        QTest::mouseClick(chat, Qt::LeftButton);
        QCOMPARE(f.main->mail.mail_mode, QStringLiteral("chat"));
        QVERIFY(styled_current(chat));
        QVERIFY(!styled_current(reports));
        QVERIFY(title_fits(reports) && title_fits(chat));
    }

    void wide_mode_buttons_keep_the_looks_sizes() {
        MailFixture f;
        f.open_mail(QSize(1920, 1080));
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.show_mail_page();
        QPushButton *reports = f.mode_button(QStringLiteral("reports"));
        QPushButton *chat = f.mode_button(QStringLiteral("chat"));
        // Right to left: the reports first, at the right, each half the row.
        QVERIFY(reports->mapTo(f.main.get(), QPoint()).x() > chat->mapTo(f.main.get(), QPoint()).x());
        QCOMPARE(reports->y(), chat->y());
        QVERIFY(qAbs(reports->width() - chat->width()) <= 1);
        QCOMPARE(Typography::effective_text_size(reports), 28);
        QCOMPARE(Typography::effective_text_size(chat), 26);
    }

    void leaving_the_page_comes_back_to_the_reports() {
        MailFixture f;
        f.open_mail();
        f.reports() = {MailFixture::report(QStringLiteral("r1"))};
        f.show_mail_page();
        f.tab->_switch_mail_mode(QStringLiteral("chat"));
        f.main->mail.active_chat_player_id = QStringLiteral("P7");
        f.frame();
        QVERIFY(f.cards().isEmpty());
        f.main->main_tabs->set_current_tab(Main::VILLAGE_TAB);
        QCOMPARE(f.main->mail.mail_mode, QStringLiteral("reports"));
        QCOMPARE(f.main->mail.active_chat_player_id, QString());
        QVERIFY(styled_current(f.mode_button(QStringLiteral("reports"))));
        f.show_mail_page();
        QCOMPARE(f.cards().size(), 1);
    }

    void the_body_redraws_only_when_its_signature_changes() {
        MailFixture f;
        f.open_mail();
        f.reports() = {MailFixture::report(QStringLiteral("r1"), true)};
        f.show_mail_page();
        const int draws = f.tab->body_draws();
        QCOMPARE(f.main->mail.mail_signature, QStringLiteral("reports:1:"));
        // A read flag or a text alone: the card keeps the look it was drawn with.
        f.reports()[0].unread = false;
        f.reports()[0].title = QStringLiteral("دیگر");
        f.frame();
        QCOMPARE(f.tab->body_draws(), draws);
        f.reports().insert(f.reports().begin(), MailFixture::report(QStringLiteral("r2")));
        f.frame();
        QCOMPARE(f.tab->body_draws(), draws + 1);
        QCOMPARE(f.cards().size(), 2);
        // Off the page nothing is drawn, whatever changes.
        f.main->main_tabs->set_current_tab(Main::VILLAGE_TAB);
        const int off_page = f.tab->body_draws();
        f.reports().clear();
        f.frame();
        QCOMPARE(f.tab->body_draws(), off_page);
    }

    void badges_count_the_local_flags() {
        MailFixture f;
        f.open_mail();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        CountBadge *nav = f.tab->mail_unread_badge;
        CountBadge *reports_badge = f.tab->mail_reports_unread_badge;
        CountBadge *chat_badge = f.tab->mail_chat_unread_badge;
        QVERIFY(nav && reports_badge && chat_badge);
        // Over the mail button's top right corner.
        QWidget *mail_button = f.main->navigation_buttons[Main::MAIL_TAB].data();
        const QPoint corner = mail_button->mapTo(f.main.get(), QPoint(mail_button->width() - 1, 0));
        const auto badge_area = [&](QWidget *badge) {
            return QRect(badge->mapTo(f.main.get(), QPoint()), badge->size()).adjusted(-1, -1, 1, 1);
        };
        QVERIFY(nav->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(nav->isHidden());

        for (int n = 0; n < 60; ++n)
            f.reports().push_back(MailFixture::report(QStringLiteral("r%1").arg(n), true));
        f.converse(QStringLiteral("P7"), 50, 50);
        f.frame();
        QCOMPARE(nav->text(), QStringLiteral("99+"));
        QCOMPARE(reports_badge->text(), QStringLiteral("60"));
        QCOMPARE(chat_badge->text(), QStringLiteral("50"));
        QVERIFY(!nav->isHidden() && nav->popping());
        QVERIFY(badge_area(nav).contains(corner));

        // Everything read: all three hide.
        for (BattleReport &report : f.reports())
            report.unread = false;
        f.converse(QStringLiteral("P7"), 50, 0);
        f.frame();
        QVERIFY(nav->isHidden() && reports_badge->isHidden() && chat_badge->isHidden());

        // 0 to 2 pops in; 2 to 5 only changes the text.
        f.reports()[0].unread = f.reports()[1].unread = true;
        f.frame();
        QVERIFY(!nav->isHidden() && nav->popping());
        QCOMPARE(nav->scale(), CountBadge::POP_START_SCALE);
        finish_pop(nav);
        finish_pop(reports_badge);
        QCOMPARE(nav->scale(), 1.0);
        for (int n = 2; n < 5; ++n)
            f.reports()[static_cast<size_t>(n)].unread = true;
        f.frame();
        QCOMPARE(nav->text(), QStringLiteral("5"));
        QVERIFY(!nav->popping() && !reports_badge->popping());
    }

    void the_poll_runs_every_ten_seconds_one_at_a_time() {
        MailFixture f(true);
        f.open_mail();
        QVERIFY(f.client->is_authenticated());
        f.server.route("GET", UNREAD, ScriptedResponse::held_until_released(200, body({{"reports", 3}})));
        f.run_frames(9.9, 0.1);
        QTest::qWait(20);
        QCOMPARE(requests_to(f, "GET", UNREAD), 0);
        f.run_frames(0.2, 0.1);
        QVERIFY(QTest::qWaitFor([&] { return requests_to(f, "GET", UNREAD) == 1; }));
        // Held for 12 s of frames: no second poll meanwhile.
        f.run_frames(12.0, 0.1);
        QTest::qWait(20);
        QCOMPARE(requests_to(f, "GET", UNREAD), 1);
        f.server.route("GET", UNREAD, ScriptedResponse::json(500, body({{"error", "down"}})));
        f.server.release_held();
        QVERIFY(QTest::qWaitFor([&] { return !f.main->refresh.online_message_polling; }));
        f.frame();
        QCOMPARE(f.tab->mail_reports_unread_badge->text(), QStringLiteral("3"));
        QCOMPARE(f.tab->mail_unread_badge->text(), QStringLiteral("3"));
        // The slow poll is followed at once; that one fails and keeps the cache.
        QVERIFY(QTest::qWaitFor([&] { return requests_to(f, "GET", UNREAD) == 2; }));
        QVERIFY(QTest::qWaitFor([&] { return !f.main->refresh.online_message_polling; }));
        f.frame();
        QCOMPARE(f.client->message_unread(), Json({{"reports", 3}}));
        QCOMPARE(f.tab->mail_unread_badge->text(), QStringLiteral("3"));
    }

    void a_read_mark_takes_the_counts_it_answers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reports_badge");
        QTest::newRow("the server's counts") << body({{"unread", {{"reports", 7}, {"messages", 0}}}}) << "7";
        // No counts: the local flags, where the opened report is read now and
        // one other is still unread.
        QTest::newRow("an answer without counts") << body(Json::object()) << "1";
    }
    void a_read_mark_takes_the_counts_it_answers() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, reports_badge);
        MailFixture f(true);
        f.open_mail();
        f.client->set_message_unread({{"reports", 5}, {"messages", 0}});
        f.reports() = {MailFixture::report(QStringLiteral("r1"), true),
                       MailFixture::report(QStringLiteral("r2"), true)};
        f.show_mail_page();
        QCOMPARE(f.tab->mail_reports_unread_badge->text(), QStringLiteral("5"));
        f.server.route("POST", "/api/v1/reports/r1/read", ScriptedResponse::json(200, answer));
        ReportCard *card = f.cards().first();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.opened_reports, QStringList{QStringLiteral("r1")});
        QVERIFY(!f.reports()[0].unread);
        QVERIFY(QTest::qWaitFor([&] { return requests_to(f, "POST", "/api/v1/reports/r1/read") == 1; }));
        QVERIFY(QTest::qWaitFor([&] { return f.tab->mail_reports_unread_badge->text() == reports_badge; }));
        // A report opened again, read by now, tells the server again.
        f.tab->_refresh_mail_ui();
        f.end_frame();
        QTest::mouseClick(f.cards().first(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(QTest::qWaitFor([&] { return requests_to(f, "POST", "/api/v1/reports/r1/read") == 2; }));
    }
};

QTEST_MAIN(TestMailTab)
#include "test_mail_tab.moc"
