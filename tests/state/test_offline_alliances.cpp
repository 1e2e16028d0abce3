/*
 * Drives the alliance actions of the game manager without a server and checks both the answer and
 * the state left behind. A test usually builds a fixture, starts a game, sets the village's
 * embassy, gold or alliance id by hand, calls one action and compares the result's ok flag and
 * exact message. Membership lives in two places, the village's alliance id and the alliance's
 * member list, so the tests look at both where an action changes them. A started game has
 * alliance_1 to alliance_3, which makes alliance_4 the first one founded.
 */
#include "fixture_game.h"

#include <QtTest>

namespace {

// Gives the stored record itself, so writes through it change the running game. The id must exist,
// and the reference must not be used once the alliance has been removed.
AllianceRecord &alliance(GameFixture &f, const QString &id) {
    return *f.gm->state->alliances.at(id);
}

// The fourth value is the member's power. The id follows from the number, so someone(1) is the
// "m_1" that the role tests look for.
AllianceMember someone(int n) {
    return {QStringLiteral("m_%1").arg(n),
            QStringLiteral("عضو %1").arg(n),
            QStringLiteral("member"),
            10,
            0,
            0,
            0,
            0};
}

// Fills the alliance's member list up to `count` members.
void fill(AllianceRecord &record, int count) {
    // Starts at the present size, so a list of two filled up to 30 gains m_2 to m_29. A list that
    // is already long enough is left alone; nothing is cut off.
    for (int n = int(record.members.size()); n < count; ++n)
        record.members.push_back(someone(n));
}

// A game whose player leads a new alliance "alliance_4".
void found_own_alliance(GameFixture &f) {
    // Level 5 and 5000 gold are exactly what founding asks for, so the village has no gold left
    // afterwards. The game must have been started first.
    f.village().buildings[QStringLiteral("Embassy")].level = 5;
    f.village().gold = 5000;
    // QVERIFY returns from this helper only. A failure is recorded, but the calling test runs on.
    QVERIFY(
        f.gm->create_alliance(QStringLiteral("یاران مهر"), QStringLiteral("MEHR"), QStringLiteral("request"))
            .ok);
}

} // namespace

// Qt Test runs the private slots one by one and feeds each test the rows of the slot with the same
// name plus "_data". Each test builds its own GameFixture, so none depends on what another left
// behind.
class TestOfflineAlliances : public QObject {
    Q_OBJECT

  private slots:
    // Without a game the ways into an alliance are refused with no text (no
    // embassy to speak of); the others answer their first check.
    void without_a_game_every_action_is_refused() {
        // init_game is left out on purpose here: the actions must cope with a null state, and the
        // last check makes sure that none of them creates one.
        GameFixture f;
        const ActionResult join = f.gm->request_or_join_alliance(QStringLiteral("alliance_1"));
        QVERIFY(!join.ok);
        // QString compares null and empty as equal, so either passes.
        QCOMPARE(join.message, QString());
        const ActionResult found =
            f.gm->create_alliance(QStringLiteral("شیران"), QStringLiteral("SHR"), QStringLiteral("open"));
        QVERIFY(!found.ok);
        QCOMPARE(found.message, QString());
        QCOMPARE(f.gm->leave_alliance().message, QStringLiteral("عضو اتحادی نیستید."));
        QVERIFY(!f.gm->handle_alliance_request(QStringLiteral("m_1"), true).ok);
        QVERIFY(!f.gm->set_alliance_member_role(QStringLiteral("m_1"), QStringLiteral("deputy")).ok);
        QVERIFY(!f.gm->send_alliance_message(QStringLiteral("سلام")));
        QVERIFY(!f.gm->state);
    }

    // The early rows break several rules at once, and the message shows which check comes first:
    // embassy level, membership, gold, length of the texts, then duplicates. Changing that order
    // in the game changes the message a player sees.
    void founding_checks_in_order_data() {
        QTest::addColumn<int>("embassy");
        QTest::addColumn<qint64>("gold");
        QTest::addColumn<bool>("in_alliance");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("message");
        const QString level = QStringLiteral("برای ساخت اتحاد، سفارتخانه سطح ۵ لازم است.");
        const QString member = QStringLiteral("ابتدا باید از اتحاد فعلی خارج شوید.");
        const QString gold = QStringLiteral("برای ساخت اتحاد ۵۰۰۰ طلا لازم است.");
        const QString short_text = QStringLiteral("نام یا نشان اتحاد خیلی کوتاه است.");
        const QString duplicate = QStringLiteral("نام یا نشان اتحاد تکراری است.");
        const QString done = QStringLiteral("اتحاد با موفقیت ساخته شد.");
        QTest::newRow("embassy 4, rich, a member, short name: the level first")
            << 4 << qint64(6000) << true << "ab"
            << "A" << level;
        QTest::newRow("a member, poor: the membership first") << 5 << qint64(10) << true << "ab"
                                                              << "A" << member;
        // One gold short. Name and tag are too short as well, so this row also proves that gold is
        // checked before the texts.
        QTest::newRow("embassy 5, 4999 gold") << 5 << qint64(4999) << false << "ab"
                                              << "A" << gold;
        // Trimmed, the name has two letters and is refused; with its spaces it would have six
        // characters. The gold is exactly the price and passes.
        QTest::newRow("two letters with spaces round them") << 5 << qint64(5000) << false << "  اب  "
                                                            << "MEHR" << short_text;
        // The name is long enough here, so the tag alone causes the refusal: " m " is one letter
        // after trimming.
        QTest::newRow("a tag of one letter") << 5 << qint64(5000) << false << "یاران"
                                             << " m " << short_text;
        // Matches the name that the test gives alliance_1, apart from case. The tag is free, so
        // the name alone is the duplicate.
        QTest::newRow("a name taken, in another case") << 5 << qint64(5000) << false << "pars guard"
                                                       << "MEHR" << duplicate;
        QTest::newRow("a tag taken, in another case") << 5 << qint64(5000) << false << "یاران مهر"
                                                      << " pars " << duplicate;
        // Level 6 shows that 5 is a minimum and not an exact match.
        QTest::newRow("all well") << 6 << qint64(5000) << false << "یاران مهر"
                                  << "MEHR" << done;
    }

    void founding_checks_in_order() {
        QFETCH(int, embassy);
        QFETCH(qint64, gold);
        QFETCH(bool, in_alliance);
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(QString, message);
        GameFixture f;
        f.gm->init_game();
        // Persian script has no upper and lower case, so a Latin name is put in to make the
        // case-blind comparison testable.
        alliance(f, QStringLiteral("alliance_1")).name = QStringLiteral("Pars Guard");
        f.village().buildings[QStringLiteral("Embassy")].level = embassy;
        f.village().gold = gold;
        // Setting the village's id is enough for the membership check; the member list of
        // alliance_3 is not touched.
        if (in_alliance)
            f.village().alliance_id = QStringLiteral("alliance_3");
        const std::size_t before = f.gm->state->alliances.size();

        const ActionResult result = f.gm->create_alliance(name, tag, QStringLiteral("open"));
        QCOMPARE(result.message, message);
        const bool founded = message == u"اتحاد با موفقیت ساخته شد.";
        QCOMPARE(result.ok, founded);
        // A refusal must leave no trace: the number of alliances, the gold and the id counter all
        // stay as they were. On success the counter goes from 4 to 5 and 5000 gold is taken.
        QCOMPARE(f.gm->state->alliances.size(), before + (founded ? 1 : 0));
        QCOMPARE(f.village().gold, founded ? gold - 5000 : gold);
        QCOMPARE(f.gm->state->next_alliance_id, qint64(founded ? 5 : 4));
    }

    // Follows one successful founding through all it writes: the new record, its first member and
    // the village's own alliance fields.
    void a_founded_alliance() {
        GameFixture f;
        f.gm->init_game();
        f.village().xp_total = 1234;
        f.village().buildings[QStringLiteral("Embassy")].level = 5;
        f.village().gold = 5000;
        // The spaces around both texts must be gone in the record, and the tag is stored in
        // capitals: " ab " becomes "AB". Two letters are enough for a tag.
        QVERIFY(f.gm->create_alliance(QStringLiteral("  یاران مهر "), QStringLiteral(" ab "),
                                      QStringLiteral("invite_only"))
                    .ok);
        QCOMPARE(f.village().gold, qint64(0));
        const AllianceRecord &record = alliance(f, QStringLiteral("alliance_4"));
        QCOMPARE(record.name, QStringLiteral("یاران مهر"));
        QCOMPARE(record.tag, QStringLiteral("AB"));
        QCOMPARE(record.emblem, QStringLiteral("1.png"));
        QCOMPARE(record.description, QStringLiteral("اتحاد یاران مهر"));
        QCOMPARE(record.join_policy, QStringLiteral("invite_only"));
        QCOMPARE(record.member_capacity, std::optional<qint64>(30));
        // Taken from the village's xp_total set above, so a new alliance ranks with its founder's
        // experience.
        QCOMPARE(record.ranking_xp, std::optional<qint64>(1234));
        QCOMPARE(record.members.size(), std::size_t(1));
        QCOMPARE(record.members.front().id, QStringLiteral("player"));
        QCOMPARE(record.members.front().name, QStringLiteral("امبرمارک"));
        QCOMPARE(record.members.front().role, QStringLiteral("leader"));
        QCOMPARE(record.members.front().power, qint64(414));
        QVERIFY(record.requests.empty() && record.messages.empty());
        QCOMPARE(f.village().alliance_id, QStringLiteral("alliance_4"));
        QCOMPARE(f.village().alliance_name, std::optional<QString>(QStringLiteral("یاران مهر")));
        // Compares addresses, not contents: the lookup must give the record held in the state and
        // not a copy of it.
        QCOMPARE(f.gm->get_player_alliance().get(),
                 f.gm->state->alliances.at(QStringLiteral("alliance_4")).get());
        QCOMPARE(f.gm->get_player_alliance_role(), QStringLiteral("leader"));
    }

    // As with founding, the first rows fail more than one check. "nowhere" does not exist, yet the
    // embassy and the membership are complained about first.
    void joining_checks_in_order_data() {
        QTest::addColumn<int>("embassy");
        QTest::addColumn<bool>("in_alliance");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("no embassy") << 0 << true << "nowhere" << 0 << false
                                    << "برای عضویت، سفارتخانه سطح ۱ لازم است.";
        QTest::newRow("already a member")
            << 1 << true << "nowhere" << 0 << false << "شما در حال حاضر عضو یک اتحاد هستید.";
        QTest::newRow("no such alliance") << 1 << false << "alliance_9" << 0 << false << "اتحاد پیدا نشد.";
        QTest::newRow("an open alliance of 30 is full")
            << 1 << false << "alliance_1" << 30 << false << "ظرفیت اتحاد تکمیل است.";
        // The capacity counts before a request is even taken, not just when it is accepted.
        QTest::newRow("a request alliance of 30 is full")
            << 1 << false << "alliance_2" << 30 << false << "ظرفیت اتحاد تکمیل است.";
        // With 29 members the last of the 30 places is still free; the full row above has one
        // more.
        QTest::newRow("an open alliance joins at once")
            << 1 << false << "alliance_1" << 29 << true << "با موفقیت عضو اتحاد شدید.";
        QTest::newRow("a request alliance takes a request")
            << 1 << false << "alliance_2" << 2 << true << "درخواست عضویت ارسال شد.";
    }

    void joining_checks_in_order() {
        QFETCH(int, embassy);
        QFETCH(bool, in_alliance);
        QFETCH(QString, target);
        QFETCH(int, members);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("Embassy")].level = embassy;
        if (in_alliance)
            f.village().alliance_id = QStringLiteral("alliance_3");
        // Two rows name an alliance that does not exist, and alliance() needs one that does.
        if (f.gm->state->alliances.contains(target))
            fill(alliance(f, target), members);

        const ActionResult result = f.gm->request_or_join_alliance(target);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.message, message);
        if (ok && target == u"alliance_1") {
            QCOMPARE(alliance(f, target).members.back().id, QStringLiteral("player"));
            QCOMPARE(alliance(f, target).members.back().role, QStringLiteral("member"));
            QCOMPARE(f.village().alliance_id, target);
            QCOMPARE(f.gm->get_player_alliance_role(), QStringLiteral("member"));
        }
        // A request alone does not make a member: it waits in the record, while the village's
        // alliance id stays empty until someone accepts.
        if (ok && target == u"alliance_2") {
            QCOMPARE(alliance(f, target).requests.size(), std::size_t(1));
            QCOMPARE(alliance(f, target).requests.front().power, qint64(414));
            QVERIFY(f.village().alliance_id.isEmpty());
        }
    }

    void requests_are_sent_once_and_invite_only_takes_them() {
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("Embassy")].level = 1;
        QVERIFY(f.gm->request_or_join_alliance(QStringLiteral("alliance_2")).ok);
        // The repeat is refused with its own message and must not add a second entry to the list.
        const ActionResult again = f.gm->request_or_join_alliance(QStringLiteral("alliance_2"));
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QStringLiteral("درخواست شما قبلاً ارسال شده است."));
        QCOMPARE(alliance(f, QStringLiteral("alliance_2")).requests.size(), std::size_t(1));

        // The request still waiting at alliance_2 does not block one to another alliance. An
        // invite_only alliance answers just like one that works by requests.
        alliance(f, QStringLiteral("alliance_3")).join_policy = QStringLiteral("invite_only");
        const ActionResult invite = f.gm->request_or_join_alliance(QStringLiteral("alliance_3"));
        QVERIFY(invite.ok);
        QCOMPARE(invite.message, QStringLiteral("درخواست عضویت ارسال شد."));
    }

    // The last two columns give the list sizes after the call. A refusal keeps the request:
    // "asker" stays in the list when the role is too low or the alliance is full.
    void handling_requests_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("members_after");
        QTest::addColumn<int>("requests_after");
        const QString handled = QStringLiteral("درخواست بررسی شد.");
        QTest::newRow("a member may not")
            << "member"
            << "asker" << true << 5 << false << "اجازه مدیریت درخواست\u200cها را ندارید." << 5 << 1;
        QTest::newRow("an officer accepts") << "officer"
                                            << "asker" << true << 5 << true << handled << 6 << 0;
        QTest::newRow("a deputy rejects") << "deputy"
                                          << "asker" << false << 5 << true << handled << 5 << 0;
        QTest::newRow("no such request") << "leader"
                                         << "nobody" << true << 5 << false << "درخواست پیدا نشد." << 5 << 1;
        // A full alliance refuses, and the request waits for a later answer.
        QTest::newRow("accepting into a full alliance keeps the request")
            << "leader"
            << "asker" << true << 30 << false << "ظرفیت اتحاد تکمیل است." << 30 << 1;
        // Capacity matters only for accepting: a full alliance can still clear its requests.
        QTest::newRow("rejecting from a full alliance")
            << "leader"
            << "asker" << false << 30 << true << handled << 30 << 0;
    }

    void handling_requests() {
        QFETCH(QString, role);
        QFETCH(QString, who);
        QFETCH(bool, accept);
        QFETCH(int, members);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(int, members_after);
        QFETCH(int, requests_after);
        GameFixture f;
        f.gm->init_game();
        AllianceRecord &record = alliance(f, QStringLiteral("alliance_2"));
        // The player goes in before fill(), so that they count towards the wanted size. With two
        // members there already, a size of 5 adds m_3 and m_4; the other order would end at 6.
        record.members.push_back({QStringLiteral("player"), QStringLiteral("امبرمارک"), role, 1, 0, 0, 0, 0});
        fill(record, members);
        // A power of 55 sets the asker apart from the filled-in members with 10, so the check at
        // the end shows that the data of the request was carried over.
        record.requests.push_back(
            {QStringLiteral("asker"), QStringLiteral("خواهان"), QStringLiteral("member"), 55, 0, 0, 0, 0});
        f.village().alliance_id = QStringLiteral("alliance_2");

        const ActionResult result = f.gm->handle_alliance_request(who, accept);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.message, message);
        QCOMPARE(int(record.members.size()), members_after);
        QCOMPARE(int(record.requests.size()), requests_after);
        // True only for the accepted request; the new member is appended at the end.
        if (members_after > members) {
            QCOMPARE(record.members.back().id, QStringLiteral("asker"));
            QCOMPARE(record.members.back().power, qint64(55));
        }
    }

    // Having no alliance gives the same refusal as having too low a role.
    void handling_requests_needs_an_alliance() {
        GameFixture f;
        f.gm->init_game();
        const ActionResult result = f.gm->handle_alliance_request(QStringLiteral("asker"), true);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, QStringLiteral("اجازه مدیریت درخواست\u200cها را ندارید."));
    }

    // The own role is checked first, then the new role, then the member. The leader cannot change
    // their own role: "player" is answered as if there were no such member.
    void setting_roles_data() {
        QTest::addColumn<QString>("own_role");
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("new_role");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const QString leader_only = QStringLiteral("فقط مدیر می\u200cتواند معاون تعیین کند.");
        QTest::newRow("a deputy may not") << "deputy"
                                          << "m_1"
                                          << "officer" << false << leader_only;
        QTest::newRow("leadership is not handed over") << "leader"
                                                       << "m_1"
                                                       << "leader" << false << "نقش نامعتبر است.";
        QTest::newRow("a new deputy") << "leader"
                                      << "m_1"
                                      << "deputy" << true << "نقش عضو تغییر کرد.";
        QTest::newRow("not the own role") << "leader"
                                          << "player"
                                          << "member" << false << "عضو پیدا نشد.";
        QTest::newRow("no such member") << "leader"
                                        << "m_9"
                                        << "officer" << false << "عضو پیدا نشد.";
    }

    void setting_roles() {
        QFETCH(QString, own_role);
        QFETCH(QString, who);
        QFETCH(QString, new_role);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        GameFixture f;
        f.gm->init_game();
        AllianceRecord &record = alliance(f, QStringLiteral("alliance_3"));
        // Replaces the whole list, so the player is at index 0 and m_1 at index 1 whatever the
        // game started with.
        record.members = {{QStringLiteral("player"), QStringLiteral("امبرمارک"), own_role, 1, 0, 0, 0, 0},
                          someone(1)};
        f.village().alliance_id = QStringLiteral("alliance_3");

        const ActionResult result = f.gm->set_alliance_member_role(who, new_role);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.message, message);
        // The player's own role must survive each row, and m_1 changes only when the action
        // succeeded.
        QCOMPARE(record.members.at(0).role, own_role);
        QCOMPARE(record.members.at(1).role, ok ? new_role : QStringLiteral("member"));
    }

    // Walks through three answers in one game: no alliance, a leader with others still inside, and
    // a leader alone. The steps build on each other, so their order matters.
    void leaving() {
        GameFixture f;
        f.gm->init_game();
        const ActionResult none = f.gm->leave_alliance();
        QVERIFY(!none.ok);
        QCOMPARE(none.message, QStringLiteral("عضو اتحادی نیستید."));

        found_own_alliance(f);
        // A second member is what blocks the leader; once they are taken out again, the same call
        // succeeds.
        alliance(f, QStringLiteral("alliance_4")).members.push_back(someone(1));
        const ActionResult lead = f.gm->leave_alliance();
        QVERIFY(!lead.ok);
        QCOMPARE(lead.message, QStringLiteral("پیش از خروج باید مدیریت را واگذار کنید."));

        // The founder alone leaves, and the alliance goes with them.
        alliance(f, QStringLiteral("alliance_4")).members.pop_back();
        // Removes alliance_4 from the state, so no reference to its record may be used from here
        // on.
        const ActionResult left = f.gm->leave_alliance();
        QVERIFY(left.ok);
        QCOMPARE(left.message, QStringLiteral("از اتحاد خارج شدید."));
        QVERIFY(!f.gm->state->alliances.contains(QStringLiteral("alliance_4")));
        QVERIFY(f.village().alliance_id.isEmpty());
        // The name falls back to a text for "no alliance" and is not emptied, unlike the id. The
        // player's profile keeps its own copy of the name and must change along with it.
        QCOMPARE(f.village().alliance_name, std::optional<QString>(QStringLiteral("بدون اتحاد")));
        QCOMPARE(f.gm->get_player_profile(QStringLiteral("player"))->alliance_name,
                 std::optional<QString>(QStringLiteral("بدون اتحاد")));
    }

    // The alliance goes from two members to three and back to two. Unlike the founder's alliance,
    // it must not be removed.
    void a_member_leaves_and_the_alliance_stays() {
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("Embassy")].level = 1;
        QVERIFY(f.gm->request_or_join_alliance(QStringLiteral("alliance_1")).ok);
        QVERIFY(f.gm->leave_alliance().ok);
        QCOMPARE(alliance(f, QStringLiteral("alliance_1")).members.size(), std::size_t(2));
    }

    void the_alliance_chat_keeps_the_last_100() {
        GameFixture f;
        f.gm->init_game();
        QVERIFY(!f.gm->send_alliance_message(QStringLiteral("سلام"))); // no alliance
        found_own_alliance(f);
        // Only spaces count as an empty message, and nothing is stored.
        QVERIFY(!f.gm->send_alliance_message(QStringLiteral("   ")));
        // Refers to the list in the record, so it shows later messages without being fetched
        // again.
        const std::vector<AllianceMessage> &messages = alliance(f, QStringLiteral("alliance_4")).messages;
        QVERIFY(messages.empty());

        QVERIFY(f.gm->send_alliance_message(QStringLiteral(" پیام 1 "), QStringLiteral("x1"),
                                            QStringLiteral("آرش"), QStringLiteral("سلام")));
        // Read this before the loop below: adding messages can move the elements of the vector and
        // leave the reference dangling.
        const AllianceMessage &first = messages.front();
        QCOMPARE(first.text, QStringLiteral("پیام 1"));
        QCOMPARE(first.sender, QStringLiteral("امبرمارک"));
        // Compared as a whole text, so it needs a clock in the fixture that stands at a known
        // moment. Month, day and time parts are padded to two digits.
        QCOMPARE(first.time, std::optional<QString>(QStringLiteral("2024-03-09 07:05:03")));
        QCOMPARE(first.reply_to_id, std::optional<QString>(QStringLiteral("x1")));
        QCOMPARE(first.reply_to_sender, std::optional<QString>(QStringLiteral("آرش")));
        QCOMPARE(first.reply_to_snippet, std::optional<QString>(QStringLiteral("سلام")));
        // Starts at 2 because one message is already there, which makes exactly 100: the limit
        // itself drops nothing.
        for (int n = 2; n <= 100; ++n)
            QVERIFY(f.gm->send_alliance_message(QStringLiteral("پیام %1").arg(n)));
        QCOMPARE(messages.size(), std::size_t(100));
        // Without a reply the field holds an empty text and is not left unset.
        QCOMPARE(messages.back().reply_to_id, std::optional<QString>(QString()));
        // Message 101 pushes out the oldest, so the list now runs from 2 to 101.
        QVERIFY(f.gm->send_alliance_message(QStringLiteral("پیام 101")));
        QCOMPARE(messages.size(), std::size_t(100));
        QCOMPARE(messages.front().text, QStringLiteral("پیام 2"));
        QCOMPARE(messages.back().text, QStringLiteral("پیام 101"));
    }

    // An empty query finds every alliance. Those with two members each come in the order of their
    // ids. The query is trimmed and compared without regard to case, with both name and tag.
    void searching_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // Sizes: alliance_1 and alliance_2 two members, alliance_3 one, alliance_4 three.
        QTest::newRow("empty: all, the largest first")
            << "" << QStringList{"alliance_4", "alliance_1", "alliance_2", "alliance_3"};
        QTest::newRow("a tag in another case") << " ab " << QStringList{"alliance_4"};
        QTest::newRow("part of a name") << "مهر" << QStringList{"alliance_4"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void searching() {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        GameFixture f;
        f.gm->init_game();
        f.village().buildings[QStringLiteral("Embassy")].level = 5;
        f.village().gold = 5000;
        QVERIFY(
            f.gm->create_alliance(QStringLiteral("یاران مهر"), QStringLiteral("AB"), QStringLiteral("open"))
                .ok);
        // The founder plus m_1 and m_2 make three members, so alliance_4 is larger than the others
        // and its first place does not hang on a tie.
        fill(alliance(f, QStringLiteral("alliance_4")), 3);
        QStringList ids;
        for (const std::shared_ptr<AllianceRecord> &record : f.gm->search_alliances(query))
            ids.append(record->id);
        // Compares the order as well as the ids.
        QCOMPARE(ids, found);
    }

    // Level 0 stands for three cases: no game, an embassy not built yet, and no building entry at
    // all.
    void embassy_level_reads_the_building() {
        GameFixture f;
        QCOMPARE(f.gm->embassy_level(), 0);
        f.gm->init_game();
        QCOMPARE(f.gm->embassy_level(), 0);
        f.village().buildings[QStringLiteral("Embassy")].level = 3;
        QCOMPARE(f.gm->embassy_level(), 3);
        f.village().buildings.erase(QStringLiteral("Embassy"));
        QCOMPARE(f.gm->embassy_level(), 0);
        QVERIFY(!f.gm->get_player_alliance());
        // An id that leads to no alliance is treated like no membership: a null record and an
        // empty role.
        f.village().alliance_id = QStringLiteral("alliance_9");
        QVERIFY(!f.gm->get_player_alliance());
        QCOMPARE(f.gm->get_player_alliance_role(), QString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file below is included
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOfflineAlliances)
#include "test_offline_alliances.moc"
