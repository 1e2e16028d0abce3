// The member page's chat: its rows, date pills and sticky header, quotes
// and the jump to them, the long press with its menu, the reply bar and
// sending, signed out on the local alliance and signed in against the fake
// game server.
#include "fixture_alliance.h"

#include "kit/ChatRules.h"
#include "online/OnlineClient.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// Both the fake server's route and the request counts match this path exactly, so a count also has
// to name the method.
const QByteArray MESSAGES = "/api/v1/alliance/messages";

// Builds one message for the record. A null id, time or reply_to leaves its field at the default,
// which is how the tests make untimed messages and messages without an id. An empty string is not
// the same as null here: it still assigns the field.
AllianceMessage line(const char *id, const char *sender, const QString &text, const char *time = nullptr,
                     const char *reply_to = nullptr) {
    AllianceMessage message;
    if (id)
        message.id = QLatin1StringView(id);
    message.sender = QString::fromUtf8(sender);
    message.text = text;
    if (time)
        message.time = QLatin1StringView(time);
    // The test is on the pointer and not on the content, so "" fills in the quoted sender and
    // snippet beside an empty id. The last message of the_rows relies on that to show that an
    // empty id gives no quote.
    if (reply_to) {
        message.reply_to_id = QLatin1StringView(reply_to);
        message.reply_to_sender = QStringLiteral("مهرداد");
        message.reply_to_snippet = QStringLiteral("سلام");
    }
    return message;
}

// The local alliance with the player as a member, on the chat, shown.
AllianceRecord &open_chat(AllianceFixture &f, std::vector<AllianceMessage> messages,
                          QSize size = QSize(1280, 720)) {
    // Opened as a shown window, because the tests after it check visibility, focus and laid-out
    // positions.
    f.open_tab(size, true);
    // The reference points into the game state, so a message sent later through the tab can be
    // read from the record this function returns. at() throws if the id is not there.
    AllianceRecord &pars = *f.gm->state->alliances.at(QStringLiteral("alliance_1"));
    // The village, the member and the sender of the player's own lines carry this same name.
    // Messages under it are the ones the tests expect as own bubbles, so the three have to change
    // together.
    f.village().name = QStringLiteral("دژ من");
    pars.members = {
        AllianceMember{QStringLiteral("player"), QStringLiteral("دژ من"), QStringLiteral("member")}};
    pars.messages = std::move(messages);
    // The village has to point at the record before the frame below runs, or the page would be
    // built for a player outside the alliance.
    f.village().alliance_id = pars.id;
    f.tab->current_section = QStringLiteral("chat");
    f.frame();
    // Builds the page from the record and the section set above. Every widget looked up afterwards
    // belongs to this build.
    f.tab->_refresh();
    f.end_frame();
    // Runs the event loop for a moment, so that queued work such as layout can finish before a
    // test reads positions or scroll values.
    QTest::qWait(10);
    return pars;
}

// The rows come in the order of the messages, untimed ones included, and the tests index them that
// way. Date dividers are not among them: the_rows has six messages and two dividers, and expects
// six rows.
QList<QWidget *> chat_rows(AllianceFixture &f) {
    return f.all(QStringLiteral("AllianceChatRow"));
}

// Finds the bubble by the id its row carries, so it suits messages that have one; those without
// are reached through the last row instead. Null means no such row, which lets a test poll until a
// message appears. Look the bubble up again after a rebuild and don't keep the pointer.
QWidget *bubble_of(AllianceFixture &f, const QString &message_id) {
    for (QWidget *row : chat_rows(f))
        if (row->property("message_id").toString() == message_id)
            return row->findChild<QWidget *>(QStringLiteral("AllianceChatBubble"));
    return nullptr;
}

// Delivers the event straight to the widget and at once, without the window system or hit testing.
// As Qt expects, a move names no button of its own and carries the pressed ones in `held`, while a
// release names the left button with nothing held any more.
void send_mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, target->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Seconds past the hold; whether the menu opened.
bool menu_after(AllianceFixture &f, QWidget *bubble, int moved_px, bool release_early) {
    // The point is in the bubble's own coordinates. The moves below are purely horizontal, so the
    // distance from the press is exactly moved_px.
    const QPoint from(30, 20);
    send_mouse(bubble, QEvent::MouseButtonPress, from, Qt::LeftButton);
    if (moved_px)
        send_mouse(bubble, QEvent::MouseMove, from + QPoint(moved_px, 0), Qt::LeftButton);
    if (release_early)
        send_mouse(bubble, QEvent::MouseButtonRelease, from + QPoint(moved_px, 0), Qt::NoButton);
    // Waits in real time for the hold to run out, with 150 ms to spare for a slow machine. An
    // early release has already been sent by now, so the wait also shows that no menu comes late.
    QTest::qWait(ChatRules::LONG_PRESS_MSEC + 150);
    // Read before the closing release, so that the release cannot affect the answer.
    const bool opened = f.tab->chat_menu() != nullptr;
    // Ends the press that is still open, so that the bubble is not left held down for the next
    // step. With an early release it has already ended.
    if (!release_early)
        send_mouse(bubble, QEvent::MouseButtonRelease, from + QPoint(moved_px, 0), Qt::NoButton);
    return opened;
}

// Null when no menu is open or it has no such action. The callers trigger the result directly, so
// they first check that menu_after returned true.
QAction *menu_action(AllianceFixture &f, const char *name) {
    QMenu *menu = f.tab->chat_menu();
    return menu ? menu->findChild<QAction *>(QLatin1StringView(name)) : nullptr;
}

} // namespace

// Each test builds its own fixture, so messages, scroll position and reply target do not carry
// over from one to the next. Widgets are found by object name, so renaming one in the page breaks
// the lookups here.
class TestAllianceChat : public QObject {
    Q_OBJECT

  private slots:
    void without_messages_the_notice_shows() {
        AllianceFixture f;
        open_chat(f, {});
        QCOMPARE(f.text_of(QStringLiteral("AllianceChatEmpty")),
                 QStringLiteral("هنوز پیامی ارسال نشده است."));
        // With no message there is no day to name, so the header stays hidden as well.
        QVERIFY(f.tab->chat_date_header()->isHidden());
    }

    // The rows: dividers by the Iran day, the clock in Iran time, own
    // bubbles at the right without a sender, quotes only for an answered id.
    void the_rows() {
        AllianceFixture f;
        // The opening line has no time, m3 has a time without a zone, and m5 has quote details but
        // an empty id. m1 to m3 fall on one day and m4 and m5 on the next.
        open_chat(f, {line(nullptr, "بابک", QStringLiteral("پیام آغاز")),
                      line("m1", "بابک", QStringLiteral("یک"), "2024-03-19T10:00:00Z"),
                      line("m2", "دژ من", QStringLiteral("دو"), "2024-03-19T11:00:00Z", "m1"),
                      line("m3", "بابک", QStringLiteral("سه"), "2024-03-19 16:45:00"),
                      line("m4", "دژ من", QStringLiteral("چهار"), "2024-03-20T09:00:00Z"),
                      line("m5", "بابک", QStringLiteral("پنج"), "2024-03-20T10:00:00Z", "")});
        // Five timed messages over two days give two pills, one where each day starts. The untimed
        // opening adds none.
        QStringList dividers;
        for (QLabel *pill : f.all<QLabel>(QStringLiteral("AllianceChatDateDividerText")))
            dividers << pill->text();
        // The expected texts come from the game's own formatter, so this checks where the days
        // divide and not how a date is spelled. The hour in the argument does not matter within a
        // day.
        QCOMPARE(dividers, (QStringList{GameManager::format_jalali_date(u"2024-03-19T10:00:00Z"),
                                        GameManager::format_jalali_date(u"2024-03-20T10:00:00Z")}));
        const QList<QWidget *> rows = chat_rows(f);
        QCOMPARE(rows.size(), 6);
        // One entry per row, in message order. A time ending in Z is moved on by three and a half
        // hours, so 10:00 shows as 13:30 and 09:00 as 12:30, while m3's time without a zone stays
        // 16:45. m5 expects no quote in spite of its stored snippet.
        const struct {
            QString clock;
            bool own;
            bool quote;
        } expected[] = {{QString(), false, false},
                        {QStringLiteral("13:30"), false, false},
                        {QStringLiteral("14:30"), true, true},
                        {QStringLiteral("16:45"), false, false},
                        {QStringLiteral("12:30"), true, false},
                        {QStringLiteral("13:30"), false, false}};
        for (int index = 0; index < rows.size(); ++index) {
            QWidget *row = rows[index];
            const auto &want = expected[index];
            // The clock label exists in the untimed row too, with an empty text, so it can be read
            // without a null check.
            QCOMPARE(row->findChild<QLabel *>(QStringLiteral("AllianceChatTime"))->text(), want.clock);
            QWidget *bubble = row->findChild<QWidget *>(QStringLiteral("AllianceChatBubble"));
            QCOMPARE(bubble->findChild<QPushButton *>(QStringLiteral("AllianceChatSender")) == nullptr,
                     want.own);
            QCOMPARE(bubble->findChild<QPushButton *>(QStringLiteral("AllianceChatQuote")) != nullptr,
                     want.quote);
            QLabel *clock = row->findChild<QLabel *>(QStringLiteral("AllianceChatTime"));
            if (want.own) {
                QVERIFY(bubble->x() > clock->x());
                // QRect::right() is the last pixel inside the bubble, so the difference is the gap
                // plus one. In a row 400 px wide, a bubble ending on pixel 391 gives 9 for a gap
                // of 8.
                QVERIFY(row->width() - bubble->geometry().right() < 12);
            } else {
                QVERIFY(bubble->x() < clock->x());
                QVERIFY(bubble->x() < 12);
            }
        }
        // The quote shows the sender and snippet stored with the answer. Here they differ on
        // purpose from the real sender and text of m1, so a quote looked up from the original
        // message would fail.
        QCOMPARE(rows[2]->findChild<QPushButton *>(QStringLiteral("AllianceChatQuote"))->toolTip(),
                 QStringLiteral("↩ مهرداد: سلام"));
    }

    // Scrolled to the top the untimed opening hides the header; past the
    // first day's last message it names the second day.
    void the_sticky_header() {
        AllianceFixture f;
        std::vector<AllianceMessage> messages{line(nullptr, "بابک", QStringLiteral("آغاز"))};
        // Row 0 is the untimed opening. n from 0 to 5 gives rows 1 to 6 on the first day, and n
        // from 6 to 11 gives rows 7 to 12 on the second.
        for (int n = 0; n < 12; ++n)
            messages.push_back(line(nullptr, "بابک",
                                    QStringLiteral("پیامی بلند برای پر کردن فهرست %1").arg(n),
                                    n < 6 ? "2024-03-19T08:00:00Z" : "2024-03-20T08:00:00Z"));
        open_chat(f, messages, QSize(412, 915));
        QScrollArea *list = f.tab->chat_list();
        QVERIFY(list);
        // It opened at the newest message.
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        const QString day1 = GameManager::format_jalali_date(u"2024-03-19T08:00:00Z");
        const QString day2 = GameManager::format_jalali_date(u"2024-03-20T08:00:00Z");
        // The header is read after a frame here and after each scroll below, since the frame gives
        // the tab its chance to follow the list.
        f.frame();
        QCOMPARE(f.tab->chat_date_header()->text(), day2);

        list->verticalScrollBar()->setValue(0);
        f.frame();
        QVERIFY(f.tab->chat_date_header()->isHidden());

        const QList<QWidget *> rows = chat_rows(f);
        const QRect first = rows[1]->geometry();
        // Puts the list's top edge through the middle of row 1, the first timed one, with the
        // untimed opening wholly scrolled away. Row positions are used directly as scroll values.
        list->verticalScrollBar()->setValue(first.y() + first.height() / 2);
        f.frame();
        QVERIFY(f.tab->chat_date_header()->isVisible());
        QCOMPARE(f.tab->chat_date_header()->text(), day1);

        // Row 6 holds n = 5, the last message of the first day. Its y plus its height is the first
        // pixel below it, so nothing of that day is left in view.
        const QRect last_of_day1 = rows[6]->geometry();
        list->verticalScrollBar()->setValue(last_of_day1.y() + last_of_day1.height());
        f.frame();
        QCOMPARE(f.tab->chat_date_header()->text(), day2);
    }

    void quotes_jump_or_report() {
        AllianceFixture f;
        std::vector<AllianceMessage> messages{
            line("m1", "بابک", QStringLiteral("اصل"), "2024-03-19T08:00:00Z")};
        // Enough lines between the original and its answer to push the original out of view in the
        // narrow window.
        for (int n = 0; n < 15; ++n)
            messages.push_back(line(nullptr, "بابک", QStringLiteral("میانه %1").arg(n)));
        messages.push_back(line("m2", "دژ من", QStringLiteral("پاسخ"), nullptr, "m1"));
        messages.push_back(line("m3", "دژ من", QStringLiteral("پاسخ به رفته"), nullptr, "gone"));
        open_chat(f, messages, QSize(412, 915));
        QScrollArea *list = f.tab->chat_list();
        // The list has to start away from the top, or finding m1 in view afterwards would prove
        // nothing about the jump.
        QVERIFY(list->verticalScrollBar()->value() > 0);

        QTest::mouseClick(
            bubble_of(f, QStringLiteral("m2"))->findChild<QPushButton *>(QStringLiteral("AllianceChatQuote")),
            Qt::LeftButton);
        auto *target = bubble_of(f, QStringLiteral("m1"));
        // Brought into view and flashed toward gold, then back.
        const QRect place = target->parentWidget()->geometry();
        // Read straight after the click with no wait, so the jump itself must be immediate. The
        // row has to lie wholly between this offset and the offset plus the viewport's height.
        const int offset = list->verticalScrollBar()->value();
        QVERIFY(place.y() >= offset && place.y() + place.height() <= offset + list->viewport()->height());
        // The flash is an animated number on the bubble. It has to pass one half within 400 ms and
        // then come back to exactly zero, so that no tint remains.
        QVERIFY(QTest::qWaitFor([&] { return target->property("flash").toDouble() > 0.5; }, 400));
        QVERIFY(QTest::qWaitFor([&] { return target->property("flash").toDouble() == 0.0; }, 1500));
        QCOMPARE(f.tab->feedback_text, QString());

        QTest::mouseClick(
            bubble_of(f, QStringLiteral("m3"))->findChild<QPushButton *>(QStringLiteral("AllianceChatQuote")),
            Qt::LeftButton);
        // No message has the id "gone", so the click cannot scroll anywhere and reports a failure,
        // where the jump above left the feedback empty.
        QCOMPARE(f.tab->feedback_text, QStringLiteral("پیام اصلی در دسترس نیست."));
        QVERIFY(!f.tab->feedback_success);
    }

    // A hold opens the menu unless released first or moved past 14 px.
    void the_long_press_data() {
        QTest::addColumn<int>("moved");
        QTest::addColumn<bool>("release_early");
        QTest::addColumn<bool>("opens");
        // The two moves lie on either side of the limit: 10 px still counts as holding still, 15
        // px does not.
        QTest::newRow("held still") << 0 << false << true;
        QTest::newRow("moved 10 px") << 10 << false << true;
        QTest::newRow("moved 15 px") << 15 << false << false;
        QTest::newRow("released early") << 0 << true << false;
    }

    void the_long_press() {
        QFETCH(int, moved);
        QFETCH(bool, release_early);
        QFETCH(bool, opens);
        AllianceFixture f;
        open_chat(f, {line("m1", "بابک", QStringLiteral("سلام بر همه"), "2024-03-19T08:00:00Z")});
        QCOMPARE(menu_after(f, bubble_of(f, QStringLiteral("m1")), moved, release_early), opens);
    }

    // "کپی" and "پاسخ"; the reply outlives a rebuild, which drops an open menu.
    void the_menu_and_the_reply_bar() {
        AllianceFixture f;
        // Longer than the 60 letters a reply target keeps, and wrapped in spaces, so that copying
        // and quoting can be told apart: the copy keeps every character, the quote is trimmed and
        // cut.
        const QString seventy = QString(70, u'ک');
        open_chat(f, {line("m1", "بابک", QStringLiteral("  ") + seventy + QStringLiteral(" ")),
                      line(nullptr, "بابک", QStringLiteral("بی‌شناسه"))});
        QWidget *bubble = bubble_of(f, QStringLiteral("m1"));
        QVERIFY(menu_after(f, bubble, 0, false));
        menu_action(f, "AllianceChatMenuCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("  ") + seventy + QStringLiteral(" "));
        QCOMPARE(f.tab->feedback_text, QStringLiteral("پیام کپی شد."));

        QVERIFY(menu_after(f, bubble_of(f, QStringLiteral("m1")), 0, false));
        menu_action(f, "AllianceChatMenuReply")->trigger();
        QVERIFY(f.tab->chat_reply_bar()->isVisible());
        QCOMPARE(f.text_of(QStringLiteral("AllianceChatReplyTitle")), QStringLiteral("پاسخ به بابک"));
        // Trimming comes before cutting. Cut first, the two leading spaces would use up places and
        // leave 58 letters; this way there are 60 and an ellipsis.
        QCOMPARE(f.tab->active_alliance_reply_target["text"].get<std::string>(),
                 (QString(60, u'ک') + QStringLiteral("…")).toStdString());
        QVERIFY(f.tab->chat_input()->hasFocus());

        // Opens the menu again while a reply target is set, so that the rebuild below meets both
        // at once.
        QVERIFY(menu_after(f, bubble_of(f, QStringLiteral("m1")), 0, false));
        QVERIFY(f.tab->chat_menu());
        f.tab->_refresh();
        f.end_frame();
        // The menu may close through the event loop and not within the rebuild, hence the polling.
        // The reply bar comes back because its target is a field of the tab.
        QVERIFY(QTest::qWaitFor([&] { return f.tab->chat_menu() == nullptr; }, 1000));
        QVERIFY(f.tab->chat_reply_bar()->isVisible());

        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceChatReplyCancel")), Qt::LeftButton);
        QVERIFY(f.tab->chat_reply_bar()->isHidden());
        QVERIFY(f.tab->active_alliance_reply_target.empty());
    }

    // Signed out: blanks send nothing; an answer to a message without an id
    // stores no quote; the 101st message drops the oldest.
    void sending_signed_out() {
        AllianceFixture f;
        std::vector<AllianceMessage> messages;
        // Exactly the number the record keeps, numbered 0 to 99, so that a single send goes over
        // it.
        for (int n = 0; n < 100; ++n)
            messages.push_back(line(nullptr, "بابک", QStringLiteral("پیام %1").arg(n)));
        AllianceRecord &pars = open_chat(f, messages);
        f.tab->chat_input()->setText(QStringLiteral("   "));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceChatSend")), Qt::LeftButton);
        QCOMPARE(pars.messages.size(), std::size_t(100));
        QCOMPARE(f.tab->feedback_text, QString());

        QWidget *last = chat_rows(f).last()->findChild<QWidget *>(QStringLiteral("AllianceChatBubble"));
        QVERIFY(menu_after(f, last, 0, false));
        menu_action(f, "AllianceChatMenuReply")->trigger();
        f.tab->chat_input()->setText(QStringLiteral("پاسخ من"));
        QTest::keyClick(f.tab->chat_input(), Qt::Key_Return);
        // One message was added and one dropped, so the size stays at 100. The front is now number
        // 1, which shows that number 0 was the one to go.
        QCOMPARE(pars.messages.size(), std::size_t(100));
        QCOMPARE(pars.messages.front().text, QStringLiteral("پیام 1"));
        QCOMPARE(pars.messages.back().text, QStringLiteral("پاسخ من"));
        // The snippet of the answered message is stored even though that message has no id. The
        // row further down still shows no quote, because a quote needs an id.
        QCOMPARE(pars.messages.back().reply_to_snippet.value_or(QString()), QStringLiteral("پیام 99"));
        f.end_frame();
        QVERIFY(f.tab->chat_input()->text().isEmpty());
        QVERIFY(f.tab->active_alliance_reply_target.empty());
        QVERIFY(chat_rows(f).last()->findChild<QPushButton *>(QStringLiteral("AllianceChatQuote")) ==
                nullptr);
        QVERIFY(chat_rows(f).last()->findChild<QPushButton *>(QStringLiteral("AllianceChatSender")) ==
                nullptr);
    }

    // Signed in: the text trimmed, the reply id only when there is one; a
    // blank text posts nothing; a refusal keeps the reply target.
    void sending_signed_in() {
        AllianceFixture f(true);
        Json alliance{{"id", "al_7"},
                      {"name", "یاران مهر"},
                      {"tag", "MEHR"},
                      {"viewer_role", "member"},
                      {"members", Json::array({Json{{"id", "p1"}, {"name", "دژ من"}, {"role", "member"}}})},
                      {"messages", Json::array({Json{{"id", "s1"},
                                                     {"sender", "بابک"},
                                                     {"text", "درود"},
                                                     {"time", "2024-03-19T08:00:00Z"},
                                                     {"reply_to_id", nullptr}},
                                                Json{{"sender", "بابک"}, {"text", "بی‌شناسه"}}})}};
        f.serve_alliance(alliance);
        f.serve_alliance_list(Json{{"alliances", Json::array()}});
        f.open_tab(QSize(1280, 720), true);
        f.village().name = QStringLiteral("دژ من");
        f.tab->current_section = QStringLiteral("chat");
        f.tab->_refresh();
        f.end_frame();
        // A reply_to_id that is present but null counts as no answer at all.
        QVERIFY(bubble_of(f, QStringLiteral("s1"))
                    ->findChild<QPushButton *>(QStringLiteral("AllianceChatQuote")) == nullptr);
        // The record as the server returns it after a successful send. s2 exists nowhere else, so
        // its bubble can appear only once the tab has taken this answer over.
        Json answered = alliance;
        answered["messages"].push_back(Json{{"id", "s2"}, {"sender", "دژ من"}, {"text", "سلام"}});
        f.server.route(
            "POST", MESSAGES,
            ScriptedResponse::json(200, QByteArray::fromStdString(Json{{"alliance", answered}}.dump())));

        f.tab->chat_input()->setText(QStringLiteral(" \t "));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceChatSend")), Qt::LeftButton);
        // A request that must not happen cannot be polled for, so this leaves time for one to
        // arrive before counting.
        QTest::qWait(50);
        QCOMPARE(f.requests_to("POST", MESSAGES), 0);

        const auto sent = [&](int index) {
            QList<RecordedRequest> posts;
            for (const RecordedRequest &request : f.server.requests())
                if (request.method == "POST" && request.path() == MESSAGES)
                    posts << request;
            // value() gives an empty request when the index is past the end, and parsing without
            // exceptions turns an empty body into a discarded value. A missing request therefore
            // fails the comparison and does not throw.
            return Json::parse(posts.value(index).body.toStdString(), nullptr, false);
        };
        // An answer to a message without an id is a plain message.
        QWidget *plain = chat_rows(f).last()->findChild<QWidget *>(QStringLiteral("AllianceChatBubble"));
        QVERIFY(menu_after(f, plain, 0, false));
        menu_action(f, "AllianceChatMenuReply")->trigger();
        f.tab->chat_input()->setText(QStringLiteral("  سلام "));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceChatSend")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return f.requests_to("POST", MESSAGES) == 1; }, 5000));
        // Compares the whole body, so a reply_to_id, even a null one, would fail here. The spaces
        // around the text are gone.
        QCOMPARE(sent(0), (Json{{"text", "سلام"}}));
        QVERIFY(QTest::qWaitFor([&] { return bubble_of(f, QStringLiteral("s2")) != nullptr; }, 5000));
        QVERIFY(f.tab->active_alliance_reply_target.empty());

        // Replaces the earlier answer for this path, so the next send is refused. The server's own
        // detail text is what the player should read.
        f.server.route("POST", MESSAGES,
                       ScriptedResponse::json(429, QByteArray(R"({"detail":"آهسته‌تر"})")));
        QVERIFY(menu_after(f, bubble_of(f, QStringLiteral("s1")), 0, false));
        menu_action(f, "AllianceChatMenuReply")->trigger();
        f.tab->chat_input()->setText(QStringLiteral("دوباره"));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceChatSend")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return f.requests_to("POST", MESSAGES) == 2; }, 5000));
        // The same target in the tab, this time with an id, adds the second key. An ordered_json
        // object compares its members in order, so the text has to come first.
        QCOMPARE(sent(1), (Json{{"text", "دوباره"}, {"reply_to_id", "s1"}}));
        QVERIFY(QTest::qWaitFor([&] { return f.tab->feedback_text == QStringLiteral("آهسته‌تر"); },
                                5000));
        f.end_frame();
        // After the refusal the target and the bar stay, ready for another try, but the typed text
        // is already gone from the input.
        QCOMPARE(f.tab->active_alliance_reply_target["id"], Json("s1"));
        QVERIFY(f.tab->chat_reply_bar()->isVisible());
        QVERIFY(f.tab->chat_input()->text().isEmpty());
    }
};

// Supplies main() with the QApplication that widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAllianceChat)
#include "test_alliance_chat.moc"
