// The alliance tab's rules without a screen: ranks, rights, who acts on
// whom, the change signature and the emblem pictures.
#include "social/AllianceRules.h"

#include <QSet>
#include <QtTest>

using Json = nlohmann::ordered_json;

// Checks the AllianceRules functions by calling them directly, with no window, server or game
// state behind them. Four of the tests are table-driven: Qt runs the slot whose name ends in _data
// first, then calls its partner once per row, and QFETCH reads that row's columns by name and
// type. A new case there is one more newRow. The signature is checked twice, from parsed JSON and
// from an AllianceRecord, because both forms must yield the same seven fields joined by bars.
class TestAllianceRules : public QObject {
    Q_OBJECT

  private slots:
    void rights_follow_the_role_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("name");
        // expel, promote, requests, management, announcement, description and
        // policy, emblem, branches
        QTest::addColumn<QString>("rights");
        // Position decides the meaning, since E stands twice: first for expelling and seventh for
        // changing the emblem. The leader's row fills all eight places, while officer and deputy
        // share rank 1 and the same four rights, E, R, M and A.
        QTest::newRow("leader") << "leader" << 2 << QStringLiteral("رئیس") << "EPRMADEB";
        QTest::newRow("officer") << "officer" << 1 << QStringLiteral("افسر") << "E-RMA---";
        QTest::newRow("deputy") << "deputy" << 1 << QStringLiteral("معاون") << "E-RMA---";
        QTest::newRow("member") << "member" << 0 << QStringLiteral("عضو") << "--------";
        QTest::newRow("no role") << "" << 0 << QStringLiteral("عضو") << "--------";
        // A role outside the table ranks 0, is named as a plain member and gets no rights, so an
        // unexpected value can't raise anyone.
        QTest::newRow("a role the table lacks") << "king" << 0 << QStringLiteral("عضو") << "--------";
        // The match is case-sensitive: "Leader" isn't "leader" and falls to rank 0.
        QTest::newRow("another case") << "Leader" << 0 << QStringLiteral("عضو") << "--------";
    }
    void rights_follow_the_role() {
        QFETCH(QString, role);
        QFETCH(int, rank);
        QFETCH(QString, name);
        QFETCH(QString, rights);
        QCOMPARE(AllianceRules::role_rank(role), rank);
        QCOMPARE(AllianceRules::role_name(role), name);
        const AllianceRules::Rights granted = AllianceRules::rights_of(role);
        // The empty QString at the front makes each + append a character; without it two char16_t
        // values would be added as integers.
        const QString shown = QString() + (granted.expel ? u'E' : u'-') + (granted.promote ? u'P' : u'-') +
                              (granted.see_requests ? u'R' : u'-') + (granted.see_management ? u'M' : u'-') +
                              (granted.edit_announcement ? u'A' : u'-') +
                              (granted.edit_description_and_policy ? u'D' : u'-') +
                              (granted.change_emblem ? u'E' : u'-') + (granted.branches ? u'B' : u'-');
        QCOMPARE(shown, rights);
    }

    // Nobody acts on an equal or higher rank, so nobody on himself.
    void who_may_act_on_whom_data() {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("expel");
        QTest::addColumn<bool>("promote");
        QTest::newRow("leader, officer") << "leader"
                                         << "officer" << true << true;
        QTest::newRow("leader, deputy") << "leader"
                                        << "deputy" << true << true;
        QTest::newRow("leader, member") << "leader"
                                        << "member" << true << true;
        QTest::newRow("leader, member without a role") << "leader"
                                                       << "" << true << true;
        QTest::newRow("leader, leader") << "leader"
                                        << "leader" << false << false;
        QTest::newRow("officer, member") << "officer"
                                         << "member" << true << false;
        // Rank 1 stands over rank 0, so expelling is allowed, but promoting also needs the promote
        // right, which a deputy lacks.
        QTest::newRow("deputy, unknown role") << "deputy"
                                              << "king" << true << false;
        QTest::newRow("officer, deputy") << "officer"
                                         << "deputy" << false << false;
        QTest::newRow("officer, leader") << "officer"
                                         << "leader" << false << false;
        QTest::newRow("member, member") << "member"
                                        << "member" << false << false;
        QTest::newRow("unknown, member") << "king"
                                         << "member" << false << false;
    }
    void who_may_act_on_whom() {
        QFETCH(QString, viewer);
        QFETCH(QString, member);
        QFETCH(bool, expel);
        QFETCH(bool, promote);
        QCOMPARE(AllianceRules::may_expel(viewer, member), expel);
        QCOMPARE(AllianceRules::may_promote(viewer, member), promote);
    }

    void emblems_show_a_packed_flag_data() {
        QTest::addColumn<QString>("emblem");
        QTest::addColumn<QString>("path");
        const QString flags = QStringLiteral("Assets/Images/Flags/");
        QTest::newRow("empty") << "" << flags + "1.png";
        QTest::newRow("spaces") << "   " << flags + "1.png";
        QTest::newRow("a number") << "7" << flags + "7.png";
        QTest::newRow("a file name") << "7.png" << flags + "7.png";
        QTest::newRow("spaces round it") << " 12.png " << flags + "12.png";
        QTest::newRow("the last") << "20" << flags + "20.png";
        // The packed check below would let 21.png through, as it has the right folder and isn't 9,
        // so the limit of 20 has to come from emblem_path itself.
        QTest::newRow("past the last") << "21.png" << flags + "1.png";
        QTest::newRow("zero") << "0" << flags + "1.png";
        // The number must be written plainly: 07 isn't taken as 7, although 7.png is packed.
        QTest::newRow("a leading zero") << "07.png" << flags + "1.png";
        // 9 lies within 1 to 20, so only the packed check turns it down.
        QTest::newRow("not packed") << "9" << flags + "1.png";
        QTest::newRow("another kind of file") << "7.jpg" << flags + "1.png";
        // Joined to the folder, this would still begin with Assets/Images/Flags/ and pass the
        // check below, so it must be refused by its form.
        QTest::newRow("a path") << "../Avatars/2.png" << flags + "1.png";
        QTest::newRow("a word") << "lion" << flags + "1.png";
    }
    void emblems_show_a_packed_flag() {
        QFETCH(QString, emblem);
        QFETCH(QString, path);
        // Every flag is packed but 9.
        const auto packed = [](const QString &asset) {
            return asset.startsWith(u"Assets/Images/Flags/") && asset != u"Assets/Images/Flags/9.png";
        };
        QCOMPARE(AllianceRules::emblem_path(emblem, packed), path);
    }

    void the_signature_of_the_session_record_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("signature");
        // Missing lists count 0, missing support becomes {} and a missing emblem leaves the last
        // field empty, with its bar kept so that the number of fields stays the same.
        QTest::newRow("no alliance") << "{}"
                                     << "3|al_9|0|0|0|{}|";
        QTest::newRow("every part") << R"({"members":[{},{},{}],"requests":[{}],"messages":[{},{}],)"
                                       R"("support":{"used":4,"capacity":10},"emblem":"7.png"})"
                                    << R"(3|al_9|3|1|2|{"used":4,"capacity":10}|7.png)";
        // Only arrays are counted: the object with one key must give 0, not 1.
        QTest::newRow("lists of another kind count 0")
            << R"({"members":{"a":1},"requests":"x","messages":null})"
            << "3|al_9|0|0|0|{}|";
        QTest::newRow("support that is no record") << R"({"support":[1,2]})"
                                                   << "3|al_9|0|0|0|{}|";
        QTest::newRow("an emblem as a number") << R"({"emblem":7})"
                                               << "3|al_9|0|0|0|{}|7";
        // Null gives an empty field, not the word null, and so equals a record with no emblem.
        QTest::newRow("a null emblem") << R"({"emblem":null})"
                                       << "3|al_9|0|0|0|{}|";
    }
    void the_signature_of_the_session_record() {
        QFETCH(QString, record);
        QFETCH(QString, signature);
        // ordered_json keeps the keys as written, so support is dumped with used before capacity,
        // as the expected text has it.
        const Json alliance = Json::parse(record.toStdString());
        QCOMPARE(AllianceRules::signature(3, QStringLiteral("al_9"), alliance), signature);
    }

    // Each of the seven parts changes the signature; a member's name does not.
    void the_signature_of_the_local_record() {
        AllianceRecord alliance;
        alliance.emblem = QStringLiteral("4.png");
        AllianceMember player;
        player.id = QStringLiteral("player");
        player.name = QStringLiteral("من");
        player.role = QStringLiteral("leader");
        alliance.members.push_back(player);
        alliance.messages.resize(2);
        const QString base = AllianceRules::signature(5, QStringLiteral("alliance_4"), &alliance);
        QCOMPARE(base, QStringLiteral("5|alliance_4|1|0|2|{}|4.png"));
        QCOMPARE(AllianceRules::signature(0, QString(), nullptr), QStringLiteral("0||0|0|0|{}|"));

        QSet<QString> seen{base};
        AllianceRecord changed = alliance;
        changed.members.front().name = QStringLiteral("دیگری");
        QCOMPARE(AllianceRules::signature(5, QStringLiteral("alliance_4"), &changed), base);
        seen.insert(AllianceRules::signature(6, QStringLiteral("alliance_4"), &alliance));
        seen.insert(AllianceRules::signature(5, QStringLiteral("alliance_5"), &alliance));
        // Starting again from the base record each time keeps every variant to a single
        // difference.
        changed = alliance;
        changed.members.push_back({});
        seen.insert(AllianceRules::signature(5, QStringLiteral("alliance_4"), &changed));
        changed = alliance;
        changed.requests.push_back({});
        seen.insert(AllianceRules::signature(5, QStringLiteral("alliance_4"), &changed));
        changed = alliance;
        changed.messages.pop_back();
        seen.insert(AllianceRules::signature(5, QStringLiteral("alliance_4"), &changed));
        changed = alliance;
        changed.emblem = QStringLiteral("5.png");
        seen.insert(AllianceRules::signature(5, QStringLiteral("alliance_4"), &changed));
        // Base plus six variants make 7; two variants with equal signatures would collapse into
        // one entry and lower the size.
        QCOMPARE(seen.size(), 7);
    }

    void the_founding_policy_is_held_to_the_choices() {
        const QStringList policies{QStringLiteral("open"), QStringLiteral("open"), QStringLiteral("request"),
                                   QStringLiteral("invite_only"), QStringLiteral("invite_only")};
        // Paired by position with the policies above: -3 is held to the first choice and gives
        // open, 9 is held to the last and gives invite_only.
        const QList<int> indices{-3, 0, 1, 2, 9};
        for (qsizetype i = 0; i < indices.size(); ++i)
            QCOMPARE(AllianceRules::join_policy_for_index(indices[i]), policies[i]);
        QVERIFY(AllianceRules::is_open_policy(QStringLiteral("open")));
        QVERIFY(!AllianceRules::is_open_policy(QStringLiteral("invite_only")));
    }

    void an_unknown_section_shows_the_overview() {
        QCOMPARE(AllianceRules::shown_section(QStringLiteral("chat")), QStringLiteral("chat"));
        // An unknown name and an empty one both fall back to overview, so the caller gets a
        // section it can show.
        QCOMPARE(AllianceRules::shown_section(QStringLiteral("treasury")), QStringLiteral("overview"));
        QCOMPARE(AllianceRules::shown_section(QString()), QStringLiteral("overview"));
    }
};

// This main creates a QCoreApplication only, so a slot added here can't use widgets. The moc file
// is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAllianceRules)
#include "test_alliance_rules.moc"
