// The chat mode of the mail page on a main screen: the conversation list,
// one conversation with its dividers, replies, long press and send, the
// typed text kept across redraws, and the signed-in loads against the fake
// game server.
#include "fixture_mail.h"

#include "kit/RetiredControls.h"
#include "kit/style/Contrast.h"
#include "kit/style/ThemeRecord.h"
#include "mail/ChatBubble.h"
#include "mail/ChatMessageRow.h"
#include "mail/DirectChatPage.h"
#include "mail/Envelope.h"
#include "online/OnlineClient.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// A free function for request and answer bodies. Inside ChatFixture the plain name body() means
// the fixture's own member, the widget holding the page's content.
QByteArray body(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

ChatMessage message(const QString &id, const QString &sender, const QString &text, const QString &time,
                    const std::optional<QString> &reply_to = std::nullopt) {
    ChatMessage made;
    made.id = id;
    made.sender_id = sender;
    made.text = text;
    made.time = time;
    // Messages from the partner start unread and the player's own start read, as the list and the
    // marking as read expect.
    made.unread = sender != QLatin1String("player");
    made.reply_to_id = reply_to;
    // An id that is given but empty still fills in the sender and the snippet. The quote test uses
    // that to show that such a message is not drawn as a reply.
    if (reply_to) {
        made.reply_to_sender = QStringLiteral("شما");
        made.reply_to_snippet = QStringLiteral("اول");
    }
    return made;
}

// Puts the mail fixture's main screen into chat mode. The usual order is open_mail(), then know()
// and store(), then open_chat_mode() and open_partner(), because the helpers write straight into
// the game state and the page reads it when it draws.
struct ChatFixture : MailFixture {
    explicit ChatFixture(bool signed_in = false) : MailFixture(signed_in) {}

    DirectChatPage &chat() { return main->direct_chat(); }
    // A conversation whose partner has no profile is left out of the list, so a test calls this
    // for each partner it wants to see as a card.
    void know(const QString &id, const QString &name) {
        auto profile = std::make_shared<PlayerProfile>();
        profile->id = id;
        profile->name = name;
        profile->is_real_player = true;
        gm->state->player_directory[id] = profile;
    }
    // Replaces the partner's whole conversation and does not ask for a redraw itself.
    void store(const QString &partner, Conversation messages) {
        gm->state->conversations[partner] = std::make_shared<Conversation>(std::move(messages));
    }
    void open_chat_mode() {
        show_mail_page();
        tab->_switch_mail_mode(QStringLiteral("chat"));
        frame();
    }
    // Selects the partner directly instead of tapping a card, so a conversation can be opened that
    // the list does not show.
    void open_partner(const QString &partner) {
        chat()._select_chat_recipient(partner);
        frame();
    }
    // What the body shows now; the controls of earlier draws wait for their deletion.
    template <class T> QList<T *> shown(const QString &name = {}) const {
        QList<T *> found;
        for (T *control : body()->findChildren<T *>(name)) {
            bool retired = false;
            // Walks up to the body because an old control may be retired through one of its
            // parents while it carries no mark itself. Without this, controls of an earlier draw
            // would be counted twice.
            for (QWidget *at = control; at && at != body(); at = at->parentWidget())
                retired = retired || is_retired_control(at);
            if (!retired)
                found << control;
        }
        return found;
    }
    QList<ChatBubble *> bubbles() const { return shown<ChatBubble>(); }
    QList<ConversationCard *> list_cards() const { return shown<ConversationCard>(); }
    int dividers() const { return shown<QWidget>(QStringLiteral("ChatDateDivider")).size(); }
    // A redraw can put a new field in place of the old one, so ask for it again after each frame
    // instead of keeping the pointer.
    QLineEdit *field() { return chat().active_chat_input; }
    // Gives the text of the first message panel that has a label, or an empty text when no message
    // is up. Tests use the empty answer to show that nothing was said.
    QString popup_text() const {
        const QList<QFrame *> panels = main->findChildren<QFrame *>(QStringLiteral("SimpleMessage"));
        for (QFrame *panel : panels)
            if (auto *label = panel->findChild<QLabel *>())
                return label->text();
        return {};
    }
    // Counts the requests recorded so far with exactly this method and path. Answers arrive later
    // than the call that caused them, so tests poll this count before they go on.
    int requests(const QByteArray &method, const QByteArray &path) const {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.method == method && request.path() == path;
        return count;
    }
};

} // namespace

class TestDirectChatPage : public QObject {
    Q_OBJECT

  private slots:
    void the_list_orders_and_opens_by_tap_data() {
        QTest::addColumn<int>("travel");
        QTest::addColumn<bool>("opens");
        QTest::newRow("18 px") << 18 << true;
        QTest::newRow("19 px") << 19 << false;
    }
    // Each test builds its own ChatFixture, so no stored conversation, draft or open partner
    // carries over from one row to the next.
    void the_list_orders_and_opens_by_tap() {
        QFETCH(int, travel);
        QFETCH(bool, opens);
        ChatFixture f;
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.know(QStringLiteral("b"), QStringLiteral("بهرام"));
        f.store(QStringLiteral("a"), {message("1", "a", "قدیمی", "2024-04-30T23:00:00Z")});
        f.store(QStringLiteral("b"), {message("1", "player", "تازه", "2024-05-01T10:00:00Z")});
        // Nobody's profile: left out.
        f.store(QStringLiteral("ghost"), {message("1", "ghost", "?", "2024-06-01T10:00:00Z")});
        f.open_chat_mode();
        const QList<ConversationCard *> cards = f.list_cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->partner_id(), QStringLiteral("b"));
        QVERIFY(!cards[0]->unread());
        QCOMPARE(cards[1]->partner_id(), QStringLiteral("a"));
        QVERIFY(cards[1]->unread());
        // Press and release go to the same card, 10 px from its corner, and only the sideways
        // travel differs. The limit of 18 px is the one is_card_tap() keeps.
        QTest::mousePress(cards[1], Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(cards[1], Qt::LeftButton, {}, QPoint(10 + travel, 10));
        QCOMPARE(f.main->mail.active_chat_player_id, opens ? QStringLiteral("a") : QString());
    }

    void an_empty_store_shows_the_empty_text() {
        ChatFixture f;
        f.open_mail();
        f.open_chat_mode();
        // value(0) gives a null pointer when nothing was found, so the next line fails cleanly
        // instead of reading past an empty list.
        auto *empty = f.shown<QLabel>(QStringLiteral("ConversationListEmpty")).value(0);
        QVERIFY(empty);
        QCOMPARE(empty->text(),
                 QStringLiteral("هنوز گفتگویی ندارید. گفتگو را از پروفایل یک بازیکن آغاز کنید."));
    }

    void the_view_divides_days_and_marks_read() {
        ChatFixture f;
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        // These times carry no zone letter and are therefore taken as local time, which lets the
        // test expect "10:00" in any time zone.
        f.store(QStringLiteral("a"), {message("1", "a", "یک", "2024-05-01T10:00:00"),
                                      message("2", "player", "دو", "2024-05-01T11:00:00"),
                                      message("3", "a", "بی‌زمان", "not a time"),
                                      message("4", "a", "همان روز", "2024-05-01T12:00:00"),
                                      message("5", "a", "فردا", "2024-05-02T10:00:00"),
                                      message("6", "player", "پس‌فردا", "2024-05-03T10:00:00")});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        QCOMPARE(f.bubbles().size(), 6);
        // One divider each for 1, 2 and 3 May. The message with the unreadable time gets none and
        // does not break the day either, so message 4 follows without a second divider for 1 May.
        QCOMPARE(f.dividers(), 3);
        // Opening the conversation clears the mark in the store itself, not just in what is drawn.
        for (const ChatMessage &shown : *f.gm->state->conversations[QStringLiteral("a")])
            QVERIFY(!shown.unread);
        const QList<ChatMessageRow *> rows = f.shown<ChatMessageRow>();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0]->clock_text(), QStringLiteral("10:00"));
        QCOMPARE(rows[2]->clock_text(), QString());
        for (ChatMessageRow *row : rows) {
            // The clock stands beside its bubble's foot, never over it.
            QVERIFY(!row->clock_area().intersects(row->bubble()->geometry()));
            QVERIFY(row->rect().contains(row->clock_area()) || row->clock_text().isEmpty());
            // What a screen reader says is the message as it was written.
            QCOMPARE(row->bubble()->accessibleName(), row->bubble()->message().text);
        }
    }

    // The floating events button hangs over the tab's top right corner: on
    // a wide screen over the header's back button, which moves aside just
    // enough, the name staying centred; on a phone the stacked mode buttons
    // put the header below it. A name shrinks to fit, on a phone into the
    // room the centring block leaves, and only past that is it cut; it never
    // runs under the buttons.
    // The lists start below the floating events button where it hangs over
    // them; the open conversation does not give that room away.
    void the_list_keeps_clear_of_the_events_button_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("412 wide") << QSize(412, 915);
        QTest::newRow("1280 wide") << QSize(1280, 720);
        QTest::newRow("1920 wide") << QSize(1920, 1080);
    }
    void the_list_keeps_clear_of_the_events_button() {
        QFETCH(QSize, size);
        ChatFixture f;
        f.open_mail(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.store(QStringLiteral("a"), {message("1", "a", "سلام", "2024-05-01T10:00:00Z")});
        f.open_chat_mode();
        // Layout requests are posted, not carried out at once, so they are sent by hand before
        // anything is measured. The frame may cause new ones, hence the second round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        f.frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Brings controls with different parents into the main screen's coordinates, as their
        // rectangles could not be compared otherwise.
        const auto on_screen = [&f](const QWidget *control) {
            return QRect(control->mapTo(f.main.get(), QPoint()), control->size());
        };
        const QRect button = on_screen(f.main->header.events_button);
        const QList<ConversationCard *> cards = f.list_cards();
        QCOMPARE(cards.size(), 1);
        QVERIFY(!button.intersects(on_screen(cards.first())));
        f.open_partner(QStringLiteral("a"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        f.frame();
        // The gap at the top belongs to the list alone. It has to be taken back when the
        // conversation opens, or the chat would lose that height.
        QCOMPARE(f.body()->layout()->contentsMargins().top(), 0);
    }

    void the_header_keeps_clear_of_the_events_button_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("moved_aside");
        QTest::addColumn<bool>("whole");
        // The two names stand for the middle and the long case: the rebel's fits at each size it
        // is tried at, while the long one fits at 1920 but has to be cut at 412.
        const QString rebel = QStringLiteral("شورشی سطح 9");
        const QString long_name =
            QStringLiteral("شهریار بزرگ سرزمین‌های دوردست کوهستان");
        QTest::newRow("412 wide") << QSize(412, 915) << QStringLiteral("آرش") << false << true;
        QTest::newRow("412 wide, a rebel") << QSize(412, 915) << rebel << false << true;
        QTest::newRow("412 wide, long name") << QSize(412, 915) << long_name << false << false;
        QTest::newRow("1280 wide") << QSize(1280, 720) << rebel << true << true;
        QTest::newRow("1920 wide, long name") << QSize(1920, 1080) << long_name << true << true;
    }
    void the_header_keeps_clear_of_the_events_button() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(bool, moved_aside);
        QFETCH(bool, whole);
        ChatFixture f;
        f.open_mail(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.know(QStringLiteral("a"), name);
        f.store(QStringLiteral("a"), {message("1", "a", "سلام", "2024-05-01T10:00:00Z")});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        f.frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const auto on_screen = [&f](const QWidget *control) {
            return QRect(control->mapTo(f.main.get(), QPoint()), control->size());
        };
        QWidget *events = f.main->header.events_button;
        QVERIFY(events && events->isVisible());
        const QRect button = on_screen(events);
        // The three parts are looked up by object name among the controls still in use, so these
        // names must be kept when the header is rebuilt.
        auto *header = f.shown<QWidget>(QStringLiteral("ChatHeader")).value(0);
        auto *back = f.shown<QPushButton>(QStringLiteral("ChatBackButton")).value(0);
        auto *partner = f.shown<QPushButton>(QStringLiteral("ChatPartnerName")).value(0);
        QVERIFY(header && back && partner);
        const QRect back_area = on_screen(back);
        QVERIFY(!button.intersects(back_area));
        // QRect::right() is the last pixel inside, so + 1 gives the true edge and + 6 the gap.
        // With the events button starting at 1200, the back button's right() has to be 1193.
        if (moved_aside)
            QCOMPARE(back_area.right() + 1 + 6, button.left());
        else
            QCOMPARE(back_area.right(), on_screen(header).right());
        auto *balance = header->findChild<QWidget *>(QStringLiteral("ChatHeaderBalance"));
        QVERIFY(balance);
        // The name is held to the middle only while the balancing block is shown. One pixel is
        // allowed because halving an odd width rounds.
        if (!balance->isHidden())
            QVERIFY(qAbs(on_screen(partner).center().x() - on_screen(header).center().x()) <= 1);
        QVERIFY(!button.intersects(on_screen(partner)));
        QVERIFY(!back_area.intersects(on_screen(partner)));
        // Shrinking stops at 20 px, and beyond that the name is cut instead.
        QVERIFY(partner->font().pixelSize() >= 20);
        // Measured in the font the button has now, so a name shrunk or cut for another font or
        // width would fail here.
        QVERIFY(partner->fontMetrics().horizontalAdvance(partner->text()) <= partner->width());
        QCOMPARE(partner->text() == name, whole);
        // A cut name must stay readable somewhere, so the tooltip carries it in full.
        if (!whole)
            QCOMPARE(partner->toolTip(), name);
    }

    // The envelopes are line pictures: by night they take the light text
    // colour of the navy cards instead of staying dark on them, on the
    // conversation and the report cards alike, read and unread.
    void the_envelopes_read_by_day_and_by_night_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("day") << QStringLiteral("day");
        QTest::newRow("night") << QStringLiteral("night");
    }
    void the_envelopes_read_by_day_and_by_night() {
        QFETCH(QString, mode);
        ChatFixture f;
        // Lets through only the paths of the mail icons. It is set before open_mail(), and the
        // has_picture() check below depends on it.
        f.assets = [](const QString &path) { return path.startsWith(u"Assets/Icons/mail_"); };
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.know(QStringLiteral("b"), QStringLiteral("بهرام"));
        // One unread and one read conversation, and below one unread and one read report, so each
        // list shows the two envelopes that the check counts.
        f.store(QStringLiteral("a"), {message("1", "a", "خوانده‌نشده", "2024-05-01T10:00:00Z")});
        f.store(QStringLiteral("b"), {message("1", "player", "خوانده", "2024-05-01T09:00:00Z")});
        f.reports().push_back(MailFixture::report(QStringLiteral("r1"), true));
        f.reports().push_back(MailFixture::report(QStringLiteral("r2"), false));
        f.gm->state->account.theme_mode = mode;
        f.main->_apply_game_theme();
        // A failed QVERIFY in here returns from this lambda only. The test is still marked as
        // failed, but the code after the call goes on.
        const auto check = [&f](const QString &name) {
            const QList<Envelope *> envelopes = f.shown<Envelope>(name);
            QCOMPARE(envelopes.size(), 2);
            for (Envelope *envelope : envelopes) {
                QVERIFY(envelope->has_picture());
                // New controls take the theme one frame after they show.
                const QWidget *card = envelope->parentWidget();
                // The contrast is taken against the card's own themed box, as the envelope is
                // drawn on that and not on the page's ground.
                const std::optional<StyleBox> box =
                    ControlTheme::record(card).style(ThemeRecord::StyleRole::panel);
                QVERIFY(box);
                QVERIFY2(contrast_ratio(envelope->ink(), box->bg_color) >= 3.0,
                         qPrintable(envelope->ink().name() + QStringLiteral(" on ") + box->bg_color.name()));
            }
        };
        f.show_mail_page();
        f.frame();
        check(QStringLiteral("ReportEnvelope"));
        f.open_chat_mode();
        f.frame();
        check(QStringLiteral("ConversationEnvelope"));
    }

    // By night every part of the page keeps the night look: the mode
    // buttons restyled by a switch, and the send bar's field with its text
    // and edge on the navy.
    void the_page_keeps_the_night_look() {
        ChatFixture f;
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.store(QStringLiteral("a"),
                {message("1", "a", "سلام", "2024-05-01T10:00:00Z"),
                 message("2", "player", "درود", "2024-05-01T10:01:00Z", QStringLiteral("1"))});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        // Night falls on the open conversation.
        f.gm->state->account.theme_mode = QStringLiteral("night");
        f.main->_apply_game_theme();
        f.frame();
        f.frame();
        // Gives an invalid colour when the control has no box for that role.
        const auto fill_of = [](const QWidget *control, ThemeRecord::StyleRole role) {
            const std::optional<StyleBox> box = ControlTheme::record(control).style(role);
            return box ? box->bg_color : QColor();
        };
        for (const QString &mode : {QStringLiteral("reports"), QStringLiteral("chat")}) {
            const QColor fill = fill_of(f.mode_button(mode), ThemeRecord::StyleRole::normal);
            // The colour is read without a fallback, so each mode button must have a font colour
            // of its own in its theme record.
            const QColor text =
                *ControlTheme::record(f.mode_button(mode)).colour(ThemeRecord::ColourRole::font_color);
            QVERIFY2(contrast_ratio(text, fill) >= 4.5, qPrintable(mode));
            // Only the button of the mode not in use must be dark. The current one may take a
            // brighter fill, as long as its text stays readable and the two fills differ.
            if (mode == u"reports")
                QVERIFY2(fill.lightnessF() < 0.5, qPrintable(fill.name()));
        }
        // The current mode still stands out.
        QVERIFY(fill_of(f.mode_button(QStringLiteral("chat")), ThemeRecord::StyleRole::normal) !=
                fill_of(f.mode_button(QStringLiteral("reports")), ThemeRecord::StyleRole::normal));
        // The partner's bubble keeps a box lighter than the night's ground,
        // and a flash ends in the night look, not the day's grey.
        ChatBubble *partner = f.bubbles().value(0);
        QVERIFY(partner && !partner->own());
        QVERIFY(fill_of(partner, ThemeRecord::StyleRole::panel).lightnessF() > 0.15);
        QVERIFY(fill_of(partner, ThemeRecord::StyleRole::panel).lightnessF() < 0.5);
        // The flash changes the look for a while and then sets it back. The wait lets it run to
        // its end, because the fault to catch would be a wrong colour restored there.
        partner->flash();
        QTRY_VERIFY(!partner->flashing());
        QVERIFY(fill_of(partner, ThemeRecord::StyleRole::panel).lightnessF() < 0.5);
        const QColor text = partner->text_colour();
        QVERIFY(contrast_ratio(text, fill_of(partner, ThemeRecord::StyleRole::panel)) >= 4.5);
        // The day's divider keeps a box whose edge stands out of its navy fill.
        const QWidget *divider = f.shown<QWidget>(QStringLiteral("ChatDateDivider")).value(0);
        QVERIFY(divider);
        const std::optional<StyleBox> pill =
            ControlTheme::record(divider).style(ThemeRecord::StyleRole::panel);
        QVERIFY(pill && !pill->border_width.isNull());
        QVERIFY2(contrast_ratio(pill->border_color, pill->bg_color) >= 2.0,
                 qPrintable(pill->border_color.name()));
        QLineEdit *field = f.field();
        QVERIFY(field);
        const std::optional<StyleBox> box = ControlTheme::record(field).style(ThemeRecord::StyleRole::normal);
        QVERIFY(box);
        const QColor bar =
            fill_of(f.shown<QWidget>(QStringLiteral("ChatSendBar")).value(0), ThemeRecord::StyleRole::panel);
        const QColor typed = *ControlTheme::record(field).colour(ThemeRecord::ColourRole::font_color);
        QVERIFY(contrast_ratio(typed, box->bg_color) >= 4.5);
        // The field must stand out from the bar in one of two ways: by a fill of its own, or,
        // where the fills are the same, by an edge with enough contrast.
        QVERIFY2(box->bg_color != bar || contrast_ratio(box->border_color, bar) >= 1.5,
                 qPrintable(box->bg_color.name() + QStringLiteral(" in ") + bar.name()));
    }

    void a_reply_and_the_typed_text_survive_a_redraw() {
        ChatFixture f;
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.know(QStringLiteral("b"), QStringLiteral("بهرام"));
        f.store(QStringLiteral("a"), {message("1", "player", "پیام خودم", "2024-05-01T10:00:00Z"),
                                      message("2", "a", "پیام او", "2024-05-01T10:01:00Z")});
        f.store(QStringLiteral("b"), {message("1", "b", "سلام", "2024-05-01T10:00:00Z")});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        // Replying to the player's own message makes the bar say "you" rather than a name; the
        // partner's message further down gives the partner's name.
        f.chat()._reply_to_chat_message(f.bubbles()[0]->message());
        QCOMPARE(f.chat().active_reply_bar_title->text(), QStringLiteral("پاسخ به شما"));
        f.field()->setText(QStringLiteral("در حال نوشتن"));
        // Position 3 is neither the start nor the end of the text. Putting the text back with
        // setText() alone would leave the cursor at the end, so this shows that the position is
        // restored too.
        f.field()->setCursorPosition(3);
        // A report arriving redraws the body.
        f.reports().push_back(MailFixture::report(QStringLiteral("r1"), true));
        f.frame();
        QCOMPARE(f.field()->text(), QStringLiteral("در حال نوشتن"));
        QCOMPARE(f.field()->cursorPosition(), 3);
        QVERIFY(!f.chat().active_reply_bar->isHidden());
        QCOMPARE(f.chat().active_reply_bar_title->text(), QStringLiteral("پاسخ به شما"));
        QCOMPARE(f.chat().active_reply_bar_snippet->text(), QStringLiteral("پیام خودم"));
        // The partner's message names the partner.
        f.chat()._reply_to_chat_message(f.bubbles()[1]->message());
        QCOMPARE(f.chat().active_reply_bar_title->text(), QStringLiteral("پاسخ به آرش"));
        // Another partner starts blank and without a reply.
        f.open_partner(QStringLiteral("b"));
        QCOMPARE(f.field()->text(), QString());
        QVERIFY(f.chat().active_reply_bar->isHidden());
        // The draft is not kept per partner. Leaving "a" dropped its text, so coming back finds an
        // empty field.
        f.open_partner(QStringLiteral("a"));
        QCOMPARE(f.field()->text(), QString());
    }

    void signed_out_a_send_gets_a_canned_reply_data() {
        // The added count covers the player's message and the canned answer, hence 2 for a text
        // and 0 when nothing is sent.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("added");
        QTest::newRow("a text") << QStringLiteral("  سلام  ") << 2;
        QTest::newRow("only blanks") << QStringLiteral("   \t") << 0;
    }
    void signed_out_a_send_gets_a_canned_reply() {
        QFETCH(QString, typed);
        QFETCH(int, added);
        ChatFixture f;
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.store(QStringLiteral("a"), {message("1", "a", "درود", "2024-05-01T10:00:00Z")});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        f.field()->setText(typed);
        QTest::keyClick(f.field(), Qt::Key_Return);
        f.frame();
        const Conversation &thread = *f.gm->state->conversations[QStringLiteral("a")];
        QCOMPARE(int(thread.size()), 1 + added);
        QCOMPARE(f.bubbles().size(), 1 + added);
        if (added) {
            // The blanks around the typed text are trimmed before it is stored.
            QCOMPARE(thread[1].text, QStringLiteral("سلام"));
            QCOMPARE(thread[1].sender_id, QStringLiteral("player"));
            // The answer arrives in the conversation that is open, so it must not be left unread.
            QVERIFY(!thread[2].unread);
            QCOMPARE(f.field()->text(), QString());
            // The stored draft has to be cleared with the field, or the next redraw would bring
            // the sent text back.
            QCOMPARE(f.chat().draft().text, QString());
        } else {
            // A refused send leaves the field as it was, blanks included.
            QCOMPARE(f.field()->text(), typed);
        }
    }

    // Typing on after a send: the redrawn view's field has the focus back
    // and takes the next line, which sends too.
    void the_field_stays_in_editing_after_a_send() {
        ChatFixture f;
        f.open_mail();
        f.main->show();
        // Only a control in a shown window can take the focus, so the test waits for the window
        // before it asks for it.
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.store(QStringLiteral("a"), {message("1", "a", "درود", "2024-05-01T10:00:00Z")});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        f.field()->setFocus();
        QTRY_VERIFY(f.field()->hasFocus());
        // Typed through the keys, in Latin letters: QTest types no others.
        for (const QString &typed : {QStringLiteral("one"), QStringLiteral("two")}) {
            // The keys go to whatever has the focus and not to the field by name. If the redraw
            // left the focus elsewhere, the second text would never reach the conversation.
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            f.frame();
            QTRY_VERIFY(f.field() && f.field()->hasFocus());
        }
        const Conversation &thread = *f.gm->state->conversations[QStringLiteral("a")];
        // 1 stored message and two sends with one canned answer each make 5. The order is the
        // stored one, "one", its answer, "two", its answer, which puts "two" at index 3.
        QCOMPARE(int(thread.size()), 5);
        QCOMPARE(thread[3].text, QStringLiteral("two"));
        // A redraw of another kind keeps the editing too; leaving the field ends it.
        f.reports().push_back(MailFixture::report(QStringLiteral("r1"), true));
        f.frame();
        QTRY_VERIFY(f.field() && f.field()->hasFocus());
        f.field()->clearFocus();
        f.reports().push_back(MailFixture::report(QStringLiteral("r2"), true));
        // Two frames give a late return of the focus time to happen. A wait for "no focus" would
        // prove nothing here, as it would pass at once.
        f.frame();
        f.frame();
        QVERIFY(!f.field()->hasFocus());
    }

    // The view fills the tab and no more: the send bar stays whole in
    // sight when the sticky date and the reply bar show; on a wide screen
    // the partner's bubbles keep clear of the activity drawer's tab.
    void the_view_fits_the_tab_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("clear_of_drawer_tab");
        QTest::newRow("412 wide") << QSize(412, 915) << false;
        QTest::newRow("1280 wide") << QSize(1280, 720) << true;
        QTest::newRow("1920 wide") << QSize(1920, 1080) << true;
    }
    void the_view_fits_the_tab() {
        QFETCH(QSize, size);
        QFETCH(bool, clear_of_drawer_tab);
        ChatFixture f;
        f.open_mail(size);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        Conversation thread;
        // Long enough to fill a bubble's widest line.
        const QString long_text =
            QStringLiteral("نیروهای ما فردا صبح بیرون می‌روند") +
            QStringLiteral(" و تا غروب به اردوگاه شما می‌رسند.");
        // Thirty messages, partner and player in turn, ten to a day: n = 0 gives 2024-05-01 and n
        // = 29 gives 2024-05-03. That is enough to overflow the list and to span several days for
        // the sticky date.
        for (int n = 0; n < 30; ++n)
            thread.push_back(
                message(QString::number(n), n % 2 ? "player" : "a", long_text,
                        QStringLiteral("2024-05-%1T10:00:00Z").arg(1 + n / 10, 2, 10, QChar(u'0'))));
        f.store(QStringLiteral("a"), thread);
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        // Layout and redraw can each set off the other, so a single round may leave sizes half
        // worked out. Call this after each change and before measuring.
        const auto settle = [&f] {
            for (int n = 0; n < 3; ++n) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                f.frame();
            }
        };
        settle();
        const auto on_screen = [&f](const QWidget *control) {
            return QRect(control->mapTo(f.main.get(), QPoint()), control->size());
        };
        // Two scroll areas are nested here: this outer one belongs to the mail page, while the
        // messages scroll in the chat's own list inside it.
        QScrollArea *outer = f.main->mail.mail_scroll;
        const QRect sight = on_screen(outer->viewport());
        auto *send_bar = f.shown<QWidget>(QStringLiteral("ChatSendBar")).value(0);
        QVERIFY(send_bar);
        QVERIFY(f.chat().active_chat_date_header->isVisible());
        QVERIFY2(sight.contains(on_screen(send_bar)), "with the sticky date");
        // The reply bar takes height from the view. The message list has to give it up, or the
        // send bar would be pushed out of sight.
        f.chat()._reply_to_chat_message(f.bubbles()[0]->message());
        settle();
        QVERIFY(f.chat().active_reply_bar->isVisible());
        QVERIFY2(sight.contains(on_screen(send_bar)), "with the reply bar");
        QVERIFY(sight.contains(on_screen(f.chat().active_reply_bar)));
        f.chat()._cancel_chat_reply();
        settle();
        QVERIFY2(sight.contains(on_screen(send_bar)), "after the reply bar");
        // The outer area must not have scrolled to bring the send bar into sight. The chat is
        // meant to fit without it.
        QCOMPARE(outer->verticalScrollBar()->value(), 0);

        auto *toggle = f.main->findChild<QWidget *>(QStringLiteral("VillageActivityDrawerToggle"));
        QVERIFY(toggle && toggle->isVisible());
        const QRect tab = on_screen(toggle);
        QScrollArea *list = f.chat().active_chat_message_scroll;
        const QRect list_sight = on_screen(list->viewport());
        // Guards the loop below: if no bubble stood at the height of the drawer's tab, its checks
        // would be skipped and the test would pass without having tested anything.
        bool any_in_reach = false;
        for (ChatBubble *bubble : f.bubbles()) {
            const QRect area = on_screen(bubble);
            // Bubbles scrolled out of the list, or wholly above or below the drawer's tab, cannot
            // collide with it and are passed over.
            if (!area.intersects(list_sight) || area.top() > tab.bottom() || area.bottom() < tab.top())
                continue;
            any_in_reach = true;
            if (clear_of_drawer_tab)
                QVERIFY(!area.intersects(tab));
            // Nothing runs out of the list sideways.
            QVERIFY(area.left() >= list_sight.left() && area.right() <= list_sight.right());
        }
        QVERIFY(any_in_reach);
        // Opened at the newest message, shown whole.
        QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
        // Makes the line above mean something: with nothing to scroll, value and maximum would
        // both be 0 and equal at any position.
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        QVERIFY(list_sight.contains(on_screen(f.bubbles().last())));
        // Each text whole in its bubble, in the face the typography gave it.
        for (ChatBubble *bubble : f.bubbles()) {
            const QRect area = bubble->text_area();
            QVERIFY(bubble->rect().contains(area));
            // The height of 100000 leaves the text free to wrap as far down as it needs at the
            // bubble's width, so the result is the height it really takes and not one already
            // clipped.
            const QRect needed = QFontMetrics(bubble->text_face())
                                     .boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap,
                                                   bubble->message().text);
            QVERIFY(needed.height() <= area.height());
        }
    }

    void a_held_bubble_opens_its_menu_data() {
        QTest::addColumn<int>("move");
        // The time in milliseconds after which the button is let go, or -1 to keep holding it
        // through the check.
        QTest::addColumn<int>("release_after");
        QTest::addColumn<bool>("opens");
        QTest::newRow("held still") << 0 << -1 << true;
        // Within the list's drag dead zone, so the list does not take it.
        QTest::newRow("moved 6 px") << 6 << -1 << true;
        // Past the allowed movement the press counts as a drag, and the menu must stay shut even
        // though the button is held long enough.
        QTest::newRow("moved 15 px") << 15 << -1 << false;
        QTest::newRow("released early") << 0 << 200 << false;
    }
    void a_held_bubble_opens_its_menu() {
        QFETCH(int, move);
        QFETCH(int, release_after);
        QFETCH(bool, opens);
        ChatFixture f;
        f.open_mail();
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        f.store(QStringLiteral("a"), {message("1", "a", "نگهم دار", "2024-05-01T10:00:00Z")});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        ChatBubble *bubble = f.bubbles().first();
        // The events are built by hand so that a move carries the left button as held. As Qt does
        // for moves, the changing button is then NoButton.
        const auto send = [bubble](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
            const QPointF local(x, 10);
            QMouseEvent event(type, local, bubble->mapToGlobal(local), button, held, {});
            QApplication::sendEvent(bubble, &event);
        };
        send(QEvent::MouseButtonPress, 20, Qt::LeftButton, Qt::LeftButton);
        if (move)
            send(QEvent::MouseMove, 20 + move, Qt::NoButton, Qt::LeftButton);
        if (release_after >= 0) {
            QTest::qWait(release_after);
            send(QEvent::MouseButtonRelease, 20 + move, Qt::LeftButton, Qt::NoButton);
        }
        // Waits 100 ms beyond the long press limit, so a timer that was not stopped by the move or
        // the release would have fired by now.
        QTest::qWait(ChatRules::LONG_PRESS_MSEC + 100);
        QCOMPARE(!f.chat().chat_message_menu.isNull(), opens);
        if (opens)
            f.chat().chat_message_menu->close();
    }

    void a_quote_jumps_or_says_it_is_missing() {
        ChatFixture f;
        f.open_mail();
        f.know(QStringLiteral("a"), QStringLiteral("آرش"));
        // Message 2 answers one that is there, message 3 answers an id that is not in the
        // conversation, and message 4 has an empty reply id and so shows no quote. That leaves two
        // quotes.
        f.store(QStringLiteral("a"),
                {message("1", "player", "اول", "2024-05-01T10:00:00Z"),
                 message("2", "a", "پاسخ", "2024-05-01T10:01:00Z", QStringLiteral("1")),
                 message("3", "a", "گمشده", "2024-05-01T10:02:00Z", QStringLiteral("99")),
                 message("4", "a", "بی‌پاسخ", "2024-05-01T10:03:00Z", QString())});
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        QList<ChatBubble *> quotes;
        for (ChatBubble *bubble : f.bubbles())
            if (!bubble->quote_text().isEmpty())
                quotes << bubble;
        QCOMPARE(quotes.size(), 2);
        QCOMPARE(quotes[0]->quote_text(), QStringLiteral("↩ شما: اول"));
        // The quote sits above the text, inside the bubble.
        QVERIFY(quotes[0]->rect().contains(quotes[0]->quote_area()));
        QVERIFY(quotes[0]->quote_area().bottom() < quotes[0]->text_area().top());
        // The click lands in the middle of the quote, since only that area jumps. The bubble that
        // flashes is the quoted message, not the one clicked.
        QTest::mouseClick(quotes[0], Qt::LeftButton, {}, quotes[0]->quote_area().center());
        QVERIFY(f.bubbles()[0]->flashing());
        // A tap on the quote is not the start of a long press.
        QVERIFY(!quotes[0]->long_press.armed());
        // The original was found, so nothing may be said about a missing message.
        QCOMPARE(f.popup_text(), QString());
        // A press on the text beside it is no tap on the quote.
        QTest::mouseClick(quotes[1], Qt::LeftButton, {}, quotes[1]->text_area().center());
        QCOMPARE(f.popup_text(), QString());
        QTest::mouseClick(quotes[1], Qt::LeftButton, {}, quotes[1]->quote_area().center());
        QCOMPARE(f.popup_text(), QStringLiteral("پیام اصلی در دسترس نیست."));
    }

    void signed_in_a_thread_moves_to_the_partners_own_id() {
        ChatFixture f(true);
        f.open_mail();
        // The slash in the partner's id has to be sent as %2F. Sent plainly it would split the
        // path in two, and this route would not answer.
        f.server.route(
            "GET", "/api/v1/messages/conversation/X%2FY",
            ScriptedResponse::json(
                200, body({{"player", {{"id", "C"}, {"name", "کاوه"}}},
                           {"messages", Json::array({{{"id", 1}, {"sender_id", "C"}, {"text", "سلام"}}})}})));
        f.open_chat_mode();
        f.open_partner(QStringLiteral("X/Y"));
        // The answer names the partner "C", so the open conversation must follow to the new id.
        // Otherwise the page would go on showing "X/Y", which is no longer stored.
        QVERIFY(QTest::qWaitFor([&] { return f.main->mail.active_chat_player_id == QLatin1String("C"); }));
        f.frame();
        // Looks with find() because operator[] would create the very entry whose absence is being
        // checked.
        QVERIFY(f.gm->state->conversations.find(QStringLiteral("X/Y")) == f.gm->state->conversations.end());
        QCOMPARE(f.gm->state->conversations[QStringLiteral("C")]->size(), size_t(1));
        QCOMPARE(f.bubbles().size(), 1);
        QCOMPARE(f.shown<QPushButton>(QStringLiteral("ChatPartnerName")).value(0)->text(),
                 QStringLiteral("کاوه"));
        // Loading a thread is followed by asking the server for the unread count.
        QVERIFY(QTest::qWaitFor([&] { return f.requests("GET", "/api/v1/messages/unread") >= 1; }));
    }

    void signed_in_a_late_list_keeps_a_thread_opened_after_it() {
        ChatFixture f(true);
        f.open_mail();
        f.show_mail_page();
        // The answer to the list is held back until release_held(), which lets the thread asked
        // for later arrive first.
        f.server.route(
            "GET", "/api/v1/messages/conversations",
            ScriptedResponse::held_until_released(
                200, body({{"items", Json::array({{{"player_id", "a"}, {"last_message", "خلاصه"}},
                                                  {{"player_id", "b"}, {"last_message", "خلاصه"}}})}})));
        f.server.route(
            "GET", "/api/v1/messages/conversation/a",
            ScriptedResponse::json(200, body({{"player", {{"id", "a"}}},
                                              {"messages", Json::array({{{"id", 1}, {"text", "یک"}},
                                                                        {{"id", 2}, {"text", "دو"}}})}})));
        f.tab->_switch_mail_mode(QStringLiteral("chat"));
        // The list must have been asked for before the thread is opened. Without this wait the two
        // requests could swap, and the case of a late list would not arise.
        QVERIFY(QTest::qWaitFor([&] { return f.requests("GET", "/api/v1/messages/conversations") == 1; }));
        f.open_partner(QStringLiteral("a"));
        QVERIFY(
            QTest::qWaitFor([&] { return f.gm->state->conversations[QStringLiteral("a")]->size() == 2; }));
        f.server.release_held();
        // "b" comes only from the list, so its arrival proves that the late answer was taken in
        // before the thread of "a" is looked at.
        QVERIFY(QTest::qWaitFor([&] {
            return f.gm->state->conversations.find(QStringLiteral("b")) != f.gm->state->conversations.end();
        }));
        // The list's one-message summary of "a" must not replace the two messages loaded after the
        // list was asked for.
        QCOMPARE(f.gm->state->conversations[QStringLiteral("a")]->size(), size_t(2));
        f.frame();
        QCOMPARE(f.bubbles().size(), 2);
    }

    void signed_in_a_send_names_its_reply_and_keeps_text_on_failure_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("replying");
        QTest::addColumn<QString>("shown");
        // A text from the server is shown as it is. The next row has none, so the page falls back
        // to its own general message.
        QTest::newRow("the server's error") << 400 << body({{"error", "پیام خیلی بلند است."}}) << true
                                            << QStringLiteral("پیام خیلی بلند است.");
        QTest::newRow("no error text")
            << 500 << QByteArray("{}") << false << QStringLiteral("پیام ارسال نشد.");
        QTest::newRow("sent") << 200 << QByteArray("{}") << true << QString();
    }
    void signed_in_a_send_names_its_reply_and_keeps_text_on_failure() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, replying);
        QFETCH(QString, shown);
        ChatFixture f(true);
        f.open_mail();
        f.server.route(
            "GET", "/api/v1/messages/conversation/a",
            ScriptedResponse::json(
                200, body({{"player", {{"id", "a"}, {"name", "آرش"}}},
                           {"messages", Json::array({{{"id", 5}, {"sender_id", "a"}, {"text", "سلام"}}})}})));
        // The status and the answer of the row are given to the send alone; loading the
        // conversation succeeds in each row.
        f.server.route("POST", "/api/v1/messages", ScriptedResponse::json(status, answer));
        f.open_chat_mode();
        f.open_partner(QStringLiteral("a"));
        // The reply below needs a loaded message to point at, so the test waits until the server's
        // thread is drawn.
        QVERIFY(QTest::qWaitFor([&] { return f.bubbles().size() == 1; }));
        if (replying)
            f.chat()._reply_to_chat_message(f.bubbles()[0]->message());
        f.field()->setText(QStringLiteral("جواب"));
        f.shown<QPushButton>(QStringLiteral("ChatSendButton")).value(0)->click();
        QVERIFY(QTest::qWaitFor([&] { return f.requests("POST", "/api/v1/messages") == 1; }));
        Json sent;
        for (const RecordedRequest &request : f.server.requests())
            if (request.method == "POST")
                sent = Json::parse(request.body.toStdString());
        QCOMPARE(QString::fromStdString(sent.value("recipient_id", "")), QStringLiteral("a"));
        // Without a reply the key is left out altogether, not sent empty. With one, the server's
        // numeric id 5 goes back as the text "5".
        QCOMPARE(sent.contains("reply_to_id"), replying);
        if (replying)
            QCOMPARE(QString::fromStdString(sent["reply_to_id"].get<std::string>()), QStringLiteral("5"));
        if (status == 200) {
            // The second request for the conversation is the reload after the send; the first came
            // from opening it.
            QVERIFY(
                QTest::qWaitFor([&] { return f.requests("GET", "/api/v1/messages/conversation/a") == 2; }));
            QVERIFY(QTest::qWaitFor([&] { return f.field() && f.field()->text().isEmpty(); }));
            // After success both the text and the reply target are cleared, so the next message
            // does not answer the old one by mistake.
            QVERIFY(f.chat().active_reply_target.empty());
            return;
        }
        QTRY_COMPARE(f.popup_text(), shown);
        // On failure the typed text and the reply target both stay, so the player can send again
        // without writing anew.
        QCOMPARE(f.field()->text(), QStringLiteral("جواب"));
        QCOMPARE(f.chat().active_reply_target.empty(), !replying);
    }
};

QTEST_MAIN(TestDirectChatPage)
#include "test_direct_chat_page.moc"
