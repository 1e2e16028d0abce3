// The member page's management and the emblem picker: what each role may
// edit, what a save sends, the branch card, and the picker's flags, choice
// and closing, signed in against the fake game server and signed out.
#include "fixture_alliance.h"

#include "kit/TextureRect.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

using Json = nlohmann::ordered_json;

// The same path serves the tab's GET and the leader's PATCH, so counts and lookups have to name
// the method too.
const QByteArray ALLIANCE = "/api/v1/alliance";
// Compared as a whole path, so answers posted to its "/handle" child are not counted here.
const QByteArray BRANCHES = "/api/v1/alliance/branches";

QByteArray body(const Json &json) {
    return QByteArray::fromStdString(json.dump());
}

// Writes the role both into the player's member row and into viewer_role, so that the two cannot
// disagree. The other values are what the tests compare with later, such as emblem "3.png" and
// policy "invite_only".
Json server_alliance(const char *role) {
    Json members = Json::array();
    members.push_back({{"id", "p1"}, {"name", "من"}, {"role", role}});
    members.push_back({{"id", "p2"}, {"name", "دیگری"}, {"role", "member"}});
    return Json{{"id", "al_7"},
                {"name", "یاران مهر"},
                {"tag", "MEHR"},
                {"members", members},
                {"announcement", "نشست فردا"},
                {"description", "اتحاد کهن"},
                {"join_policy", "invite_only"},
                {"emblem", "3.png"},
                {"viewer_role", role}};
}

// Returns the first matching request and not the latest, so a test that sends twice can check only
// its first body this way. With no match the result is a null Json, which is why callers wait for
// the count or the feedback first.
Json sent_to(const AllianceFixture &f, const QByteArray &method, const QByteArray &path) {
    for (const RecordedRequest &request : f.server.requests())
        if (request.method == method && request.path() == path)
            return Json::parse(request.body.toStdString(), nullptr, false);
    return Json();
}

int count_to(const AllianceFixture &f, const QByteArray &method, const QByteArray &path) {
    return f.requests_to(method, path);
}

// Every flag is packed but 2 and 6.
bool packed_but_two(const QString &path) {
    // The slash belongs to the suffix: without it "12.png" would match "2.png" and "16.png" would
    // match "6.png", and four flags would be missing.
    return path.startsWith(u"Assets/Images/Flags/") && !path.endsWith(u"/2.png") && !path.endsWith(u"/6.png");
}

// Opens the tab for a signed-in player on a given section. Routes that answer clicks, such as
// PATCH and POST, are added by the tests afterwards, since nothing asks for them until a button is
// pressed.
void open_signed_in(AllianceFixture &f, const Json &alliance, const Json &listed = Json::array(),
                    const char *section = "management", QSize size = QSize(1280, 720)) {
    // Set before the tab opens, so that its first build already sees this choice of flags.
    f.assets = packed_but_two;
    f.serve_alliance(alliance);
    f.serve_alliance_list(listed);
    // Gives a fetch of the rankings a valid answer without entries, so that it neither fails nor
    // adds anything to the page.
    f.server.route("GET", "/api/v1/rankings",
                   ScriptedResponse::json(200, body(Json{{"entries", Json::array()}})));
    f.open_tab(size);
    // Changing the section does not by itself rebuild the page; the refresh on the next line does.
    f.tab->current_section = QLatin1StringView(section);
    f.tab->_refresh();
}

// Collects the names without their order, so a test can state exactly which fields a save sends.
// Anything but an object, such as the null of a request that was not found, gives an empty set.
QSet<QString> key_set(const Json &json) {
    QSet<QString> keys;
    if (json.is_object())
        for (auto it = json.begin(); it != json.end(); ++it)
            keys << QString::fromStdString(it.key());
    return keys;
}

} // namespace

// Each test opens its own fixture and server routes, so no record or request count carries over.
// Answers from the server arrive through the event loop, so the tests poll for the request or the
// feedback before they compare.
class TestAllianceManagement : public QObject {
    Q_OBJECT

  private slots:
    // What each role may touch, and what its save sends.
    void the_settings_by_role_data() {
        // "sent" is the complete list of fields in the save and not a minimum, so an extra field
        // sent by an officer fails as well.
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("leader");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("leader") << "leader" << true
                                << QStringList{"description", "join_policy", "announcement"};
        QTest::newRow("officer") << "officer" << false << QStringList{"announcement"};
        QTest::newRow("deputy") << "deputy" << false << QStringList{"announcement"};
    }

    void the_settings_by_role() {
        QFETCH(QString, role);
        QFETCH(bool, leader);
        QFETCH(QStringList, sent);
        AllianceFixture f(true);
        const Json alliance = server_alliance(role.toLatin1().constData());
        open_signed_in(f, alliance);
        // The answer returns the record as it was before the edit, so the checks on what was sent
        // have to read the request and not the page.
        f.server.route("PATCH", ALLIANCE, ScriptedResponse::json(200, body(Json{{"alliance", alliance}})));

        auto *announcement = f.find<QLineEdit>(QStringLiteral("AllianceAnnouncementField"));
        auto *description = f.find<QLineEdit>(QStringLiteral("AllianceDescriptionField"));
        auto *policy = f.find<QComboBox>(QStringLiteral("AllianceSettingsPolicy"));
        QVERIFY(announcement && description && policy);
        QCOMPARE(announcement->text(), QStringLiteral("نشست فردا"));
        QVERIFY(!announcement->isReadOnly());
        // The text field stays readable for the others but refuses typing, while the policy choice
        // is disabled outright.
        QCOMPARE(description->isReadOnly(), !leader);
        QCOMPARE(policy->isEnabled(), leader);
        QCOMPARE(policy->currentText(), QStringLiteral("فقط با دعوت"));
        // The emblem button and the branch card are left out of the page for anyone but the
        // leader, not merely disabled.
        QCOMPARE(f.find(QStringLiteral("AllianceChooseEmblem")) != nullptr, leader);
        QCOMPARE(f.find(QStringLiteral("AllianceBranchCard")) != nullptr, leader);

        // Unchanged fields are sent all the same; the announcement as typed.
        announcement->setText(QStringLiteral("  حمله در سحر "));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceSaveSettings")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return count_to(f, "PATCH", ALLIANCE) == 1; }, 5000));
        const Json request = sent_to(f, "PATCH", ALLIANCE);
        // This check has to stay ahead of the reads below. Indexing a const Json by a key it lacks
        // is undefined, and a failed comparison leaves the test before that can happen.
        QCOMPARE(key_set(request), QSet<QString>(sent.begin(), sent.end()));
        // The spaces at both ends reach the server, unlike those of a chat message, which is
        // trimmed.
        QCOMPARE(request["announcement"], Json("  حمله در سحر "));
        if (leader) {
            QCOMPARE(request["description"], Json("اتحاد کهن"));
            QCOMPARE(request["join_policy"], Json("invite_only"));
        }
        // Comes after the server's answer, so it is polled for. The count above shows only that
        // the request went out.
        QVERIFY(QTest::qWaitFor(
            [&] { return f.tab->feedback_text == QStringLiteral("تنظیمات اتحاد ذخیره شد."); }, 5000));
    }

    // On a phone a description longer than its field shows from its start,
    // when the page is built and when it is built again.
    void long_texts_show_from_their_start() {
        AllianceFixture f(true);
        Json alliance = server_alliance("leader");
        const std::string words = "پاسداران مرزهای پارس؛ هر دهکده‌ای";
        alliance["description"] = words + " که بخواهد در کنار ما بجنگد خوش آمده است.";
        open_signed_in(f, alliance, Json::array(), "management", QSize(412, 915));
        // The first pass checks the page as it was opened, the second the page rebuilt by the
        // refresh at the end of the loop. The field is looked up anew each time because the
        // rebuild may replace it.
        for (int build = 0; build < 2; ++build) {
            auto *description = f.find<QLineEdit>(QStringLiteral("AllianceDescriptionField"));
            QVERIFY(description);
            // Makes sure that the text really overflows its field. If it fitted, the position of
            // the cursor would say nothing about which part shows.
            QVERIFY(description->fontMetrics().horizontalAdvance(description->text()) > description->width());
            // A QLineEdit scrolls to keep its cursor in view, and setText leaves the cursor at the
            // end. Unless it is moved back to 0, the field would show the tail of the text.
            QCOMPARE(description->cursorPosition(), 0);
            f.tab->_refresh();
        }
    }

    // The policy the choice shows for the record's, and what the leader's
    // save then sends: a policy the choice does not know is never turned
    // into "open" behind the leader's back.
    void the_policy_sent_data() {
        QTest::addColumn<QString>("policy"); // "<none>" for a record without one
        QTest::addColumn<int>("choose");     // -1 leaves the choice as shown
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent"); // "<none>" when left out
        // A record without a policy is shown as "request" and saved as such, unlike an unknown
        // policy, which shows as open.
        QTest::newRow("missing") << "<none>" << -1 << QStringLiteral("عضویت با درخواست") << "request";
        QTest::newRow("open") << "open" << -1 << QStringLiteral("عضویت آزاد") << "open";
        // The choice has to show something and falls back to its first entry, but the save leaves
        // the field out, so the server's "secret" stays.
        QTest::newRow("unknown, untouched") << "secret" << -1 << QStringLiteral("عضویت آزاد") << "<none>";
        QTest::newRow("unknown, chosen request")
            << "secret" << 1 << QStringLiteral("عضویت آزاد") << "request";
        // Index 0 is already the current one, so choosing it changes nothing in the box and the
        // save treats it like an untouched choice.
        QTest::newRow("unknown, chosen open again")
            << "secret" << 0 << QStringLiteral("عضویت آزاد") << "<none>";
        // Going from index 1 to index 0 is a real change, so here "open" is sent.
        QTest::newRow("known, changed") << "request" << 0 << QStringLiteral("عضویت با درخواست") << "open";
    }

    void the_policy_sent() {
        QFETCH(QString, policy);
        QFETCH(int, choose);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        AllianceFixture f(true);
        Json alliance = server_alliance("leader");
        // Takes the key out altogether. An empty or null value would be a different case from a
        // record without a policy.
        if (policy == u"<none>")
            alliance.erase("join_policy");
        else
            alliance["join_policy"] = policy.toStdString();
        open_signed_in(f, alliance);
        f.server.route("PATCH", ALLIANCE, ScriptedResponse::json(200, body(Json{{"alliance", alliance}})));
        auto *choice = f.find<QComboBox>(QStringLiteral("AllianceSettingsPolicy"));
        QVERIFY(choice);
        QCOMPARE(choice->currentText(), shown);
        // Done after the shown text has been checked, since it alters the choice. The value -1
        // must not reach the box, where it would clear the selection.
        if (choose >= 0)
            choice->setCurrentIndex(choose);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceSaveSettings")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return count_to(f, "PATCH", ALLIANCE) == 1; }, 5000));
        const Json request = sent_to(f, "PATCH", ALLIANCE);
        // Shows that a real save was sent, so that a missing join_policy below means it was left
        // out and not that the whole body is empty.
        QVERIFY(request.contains("announcement"));
        if (sent == u"<none>")
            QVERIFY(!request.contains("join_policy"));
        else
            QCOMPARE(request.value("join_policy", std::string()), sent.toStdString());
    }

    void long_texts_are_held_to_500() {
        AllianceFixture f(true);
        open_signed_in(f, server_alliance("leader"));
        auto *description = f.find<QLineEdit>(QStringLiteral("AllianceDescriptionField"));
        QVERIFY(description);
        // Setting the text from code is held to the limit as well as typing: of 600 letters the
        // first 500 remain. Each of these letters counts as one in QString::size().
        description->setText(QString(600, u'ب'));
        QCOMPARE(description->text().size(), 500);
    }

    // The branch number's digits stand out from the field's ground, by day
    // and by night.
    void the_branch_number_reads_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("day") << QStringLiteral("day");
        QTest::newRow("night") << QStringLiteral("night");
    }
    void the_branch_number_reads() {
        QFETCH(QString, theme);
        AllianceFixture f(true);
        open_signed_in(f, server_alliance("leader"));
        // The theme changes after the tab is open, so it has to be applied to the main screen and
        // the page rebuilt before its colours can be read.
        f.gm->state->account.theme_mode = theme;
        f.main->_apply_game_theme();
        f.tab->_refresh();
        f.end_frame();
        auto *number = f.find<QSpinBox>(QStringLiteral("AllianceBranchNumber"));
        QVERIFY(number);
        // A spin box draws its number in an inner line edit, and it is that edit's palette that
        // colours the digits.
        auto *digits = number->findChild<QLineEdit *>();
        QVERIFY(digits);
        // Takes the ground from the painted picture, 3 px inside the edit's corner and so clear of
        // the digits. The palette alone would not show what a style sheet paints there.
        const QColor ground =
            number->grab().toImage().pixelColor(digits->geometry().topLeft() + QPoint(3, 3));
        const QColor text = digits->palette().color(QPalette::Text);
        // Weighs the channels into one brightness from 0 for black to 1 for white, green counting
        // most. Text at 0.2 on a ground at 0.5 differs by 0.3 and fails; at 0.05 it differs by
        // 0.45 and passes.
        const auto luminance = [](const QColor &c) {
            return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
        };
        // The absolute difference lets both dark digits on a light ground and light digits on a
        // dark one pass.
        QVERIFY2(std::abs(luminance(ground) - luminance(text)) > 0.4,
                 qPrintable(QStringLiteral("%1 on %2").arg(text.name(), ground.name())));
    }

    // The candidates: every listed alliance but this one; the number 1 to 99.
    void the_branch_card() {
        AllianceFixture f(true);
        Json alliance = server_alliance("leader");
        // The second request has nothing but an id, to show what its row falls back to: an empty
        // name and the number 0.
        alliance["branch_requests"] = Json::array(
            {Json{{"id", "br_1"}, {"child_name", "شاخه شرق"}, {"number", 3}}, Json{{"id", "br_2"}}});
        // The list contains the player's own alliance, al_7, so that the single candidate expected
        // below proves it was left out.
        const Json listed = Json::array({Json{{"id", "al_7"}, {"name", "یاران مهر"}, {"tag", "MEHR"}},
                                         Json{{"id", "al_9"}, {"name", "نگهبانان"}, {"tag", "NGH"}}});
        open_signed_in(f, alliance, listed);
        f.server.route("POST", BRANCHES, ScriptedResponse::json(200, body(Json{{"ok", true}})));
        // A refusal whose detail text should reach the player unchanged.
        f.server.route("POST", "/api/v1/alliance/branches/handle",
                       ScriptedResponse::json(400, body(Json{{"detail", "درخواست پیدا نشد"}})));

        auto *parent = f.find<QComboBox>(QStringLiteral("AllianceBranchParent"));
        auto *number = f.find<QSpinBox>(QStringLiteral("AllianceBranchNumber"));
        QVERIFY(parent && number);
        QCOMPARE(parent->count(), 1);
        QCOMPARE(parent->itemText(0), QStringLiteral("نگهبانان [NGH]"));
        QCOMPARE(number->value(), 1);
        QCOMPARE(number->minimum(), 1);
        QCOMPARE(number->maximum(), 99);
        QStringList rows;
        for (QLabel *row : f.all<QLabel>(QStringLiteral("AllianceBranchRequestText")))
            rows << row->text();
        QCOMPARE(rows, (QStringList{QStringLiteral("شاخه شرق — شعبه 3"), QStringLiteral(" — شعبه 0")}));

        number->setValue(12);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceRequestBranch")), Qt::LeftButton);
        // The answer to this request holds no alliance record, so the success text cannot depend
        // on one.
        QVERIFY(QTest::qWaitFor(
            [&] { return f.tab->feedback_text == QStringLiteral("درخواست شعبه ارسال شد."); }, 5000));
        // The id belongs to the chosen entry, whose visible text has just the name and the tag.
        QCOMPARE(sent_to(f, "POST", BRANCHES)["parent_alliance_id"], Json("al_9"));
        QCOMPARE(sent_to(f, "POST", BRANCHES)["branch_number"], Json(12));

        // Each request row has its own reject button, and the lookup by name returns the first,
        // which belongs to br_1. The id in the posted answer confirms that.
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceBranchReject")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return f.tab->feedback_text == QStringLiteral("درخواست پیدا نشد"); },
                                5000));
        const Json answer = sent_to(f, "POST", "/api/v1/alliance/branches/handle");
        QCOMPARE(answer["request_id"], Json("br_1"));
        QCOMPARE(answer["accept"], Json(false));
    }

    // The answer's record is not taken over: the relation shows once the
    // other alliance has answered and the next fetch brings it.
    void a_branch_request_keeps_the_record() {
        AllianceFixture f(true);
        const Json listed = Json::array({Json{{"id", "al_9"}, {"name", "نگهبانان"}, {"tag", "NGH"}}});
        const Json alliance = server_alliance("leader");
        open_signed_in(f, alliance, listed);
        // Differs from the fetched record in its name alone, so if the tab took the answer over,
        // the comparison at the end would show it.
        Json changed = alliance;
        changed["name"] = "نامی دیگر";
        f.server.route("POST", BRANCHES, ScriptedResponse::json(200, body(Json{{"alliance", changed}})));
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceRequestBranch")), Qt::LeftButton);
        // Waits for any feedback and compares afterwards, so a wrong message shows up in the
        // failure at once and not as a timeout.
        QVERIFY(QTest::qWaitFor([&] { return !f.tab->feedback_text.isEmpty(); }, 5000));
        QCOMPARE(f.tab->feedback_text, QStringLiteral("درخواست شعبه ارسال شد."));
        // The client still holds the fetched name, although the answer carried a whole record with
        // another one.
        QCOMPARE(f.client->alliance_state()["name"], alliance["name"]);
    }

    void a_plain_member_sees_the_notice() {
        AllianceFixture f(true);
        open_signed_in(f, server_alliance("member"));
        QCOMPARE(f.text_of(QStringLiteral("AllianceSectionNotice")),
                 QStringLiteral("این بخش در اختیار رهبر و افسران اتحاد است."));
        // The card is not built at all, so a plain member has no fields or save button to reach.
        QVERIFY(!f.find(QStringLiteral("AllianceSettingsCard")));
    }

    // Signed out the section shows to a local leader, but the server alone
    // keeps settings and branches.
    void signed_out_a_save_is_refused() {
        AllianceFixture f;
        f.open_tab();
        AllianceRecord &pars = *f.gm->state->alliances.at(QStringLiteral("alliance_1"));
        // The leader's role comes from this local member list, as there is no server record with a
        // viewer_role when signed out.
        pars.members = {
            AllianceMember{QStringLiteral("player"), QStringLiteral("من"), QStringLiteral("leader")}};
        f.village().alliance_id = pars.id;
        f.tab->current_section = QStringLiteral("management");
        // A frame is enough to bring the section up here, with no explicit refresh.
        f.frame();
        auto *ask = f.find<QPushButton>(QStringLiteral("AllianceRequestBranch"));
        QVERIFY(ask);
        // The two buttons differ: asking for a branch is disabled from the start, while saving can
        // be pressed and is then refused with a message.
        QVERIFY(!ask->isEnabled());
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceSaveSettings")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !f.tab->feedback_text.isEmpty(); }, 5000));
        QCOMPARE(f.tab->feedback_text, QStringLiteral("ابتدا وارد حساب شوید"));
        QVERIFY(!f.tab->feedback_success);
    }

    // ---- the emblem picker ----

    void only_the_leader_opens_the_picker() {
        AllianceFixture f(true);
        open_signed_in(f, server_alliance("officer"));
        // Called directly, because the button that leads here is built for the leader alone. The
        // method has to check the role itself.
        f.tab->_open_flag_picker_dialog(f.client->alliance_state());
        QVERIFY(!f.tab->flag_picker());
        // The flag is checked apart from the widget because the tab's frame work waits on it. Left
        // set without a picker, it would hold the tab up for good.
        QVERIFY(!f.tab->flag_picker_open);
        QCOMPARE(
            f.tab->feedback_text,
            QStringLiteral("فقط رهبر اتحاد می‌تواند نماد را تغییر دهد."));
    }

    // The packed flags in number order, four to a row running right to
    // left, the current one marked; "✕" changes nothing and lets the tab's
    // frame work go on.
    void the_picker_shows_the_flags() {
        AllianceFixture f(true);
        Json alliance = server_alliance("leader");
        // Stored without its ending, while the tiles carry full file names. The tile "5.png" must
        // still be marked as the current one.
        alliance["emblem"] = "5";
        open_signed_in(f, alliance, Json::array(), "overview");
        // The overview's badge opens it, over the whole main screen.
        QTest::mouseClick(f.find(QStringLiteral("AllianceEmblem")), Qt::LeftButton);
        QWidget *picker = f.tab->flag_picker();
        QVERIFY(picker);
        QVERIFY(f.tab->flag_picker_open);
        // The parent is the main screen's root and not the tab, so the picker covers everything
        // and a rebuild of the tab does not delete it.
        QCOMPARE(picker->parentWidget(), f.main->screen_root());
        QCOMPARE(picker->geometry(), f.main->screen_root()->rect());

        const QList<QPushButton *> tiles =
            picker->findChildren<QPushButton *>(QStringLiteral("AllianceEmblemTile"));
        // The numbers 1 to 20 without 2 and 6, which makes 18. They run by value and not as text,
        // so 10 follows 9 and not 1.
        const std::vector<int> packed{1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        QCOMPARE(qsizetype(tiles.size()), qsizetype(packed.size()));
        QStringList current;
        for (int index = 0; index < tiles.size(); ++index) {
            QPushButton *tile = tiles[index];
            QCOMPARE(tile->property("emblem").toString(),
                     QStringLiteral("%1.png").arg(packed[std::size_t(index)]));
            QCOMPARE(tile->toolTip(), QStringLiteral("انتخاب نماد شماره %1").arg(packed[std::size_t(index)]));
            if (tile->property("current").toBool())
                current << tile->property("emblem").toString();
            // The first tile of a row has no neighbour to its right. Index 4, flag 7, starts the
            // second row, so it is compared with index 0 above it and not with index 3.
            if (index > 0 && index % 4 != 0)
                QVERIFY2(tile->x() < tiles[index - 1]->x(), "a row runs right to left");
            if (index >= 4)
                QVERIFY(tile->y() > tiles[index - 4]->y());
        }
        QCOMPARE(current, QStringList{QStringLiteral("5.png")});

        // A rebuild of the tab leaves it standing; the frame work waits.
        const QString before = f.tab->last_signature;
        f.tab->_refresh();
        QVERIFY(f.tab->flag_picker());
        // A new member changes what the page shows, so the next frame would normally notice. The
        // signature staying the same shows that the tab held back while the picker was open.
        Json grown = f.client->alliance_state();
        grown["members"].push_back(Json{{"id", "p3"}, {"name", "تازه"}});
        f.client->set_alliance_state(grown);
        f.frame();
        QCOMPARE(f.tab->last_signature, before);

        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("AllianceEmblemPickerClose")),
                          Qt::LeftButton);
        f.end_frame();
        QVERIFY(QTest::qWaitFor([&] { return !f.tab->flag_picker_open; }, 2000));
        // Closing without a choice leaves the record as it was and sends nothing to the server.
        QCOMPARE(f.client->alliance_state()["emblem"], Json("5"));
        QCOMPARE(count_to(f, "PATCH", ALLIANCE), 0);
        // With the picker gone, this frame catches up with the member added above, and the
        // signature moves on.
        f.frame();
        QVERIFY(f.tab->last_signature != before);
    }

    // The choice shows at once; the server hears the emblem alone. Chosen
    // again, the current flag is sent again; refused, the new one stays
    // until the next fetch brings the server's back.
    void choosing_a_flag() {
        AllianceFixture f(true);
        Json alliance = server_alliance("leader");
        open_signed_in(f, alliance, Json::array(), "management");
        f.server.route("PATCH", ALLIANCE, ScriptedResponse::json(200, body(Json{{"alliance", alliance}})));
        // Opens a new picker for each choice and clicks the tile of that file. A failed check in
        // here returns from the lambda alone, and the test body then goes on to its own checks.
        const auto choose = [&](const QString &file) {
            QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AllianceChooseEmblem")), Qt::LeftButton);
            QWidget *picker = f.tab->flag_picker();
            QVERIFY(picker);
            for (QPushButton *tile :
                 picker->findChildren<QPushButton *>(QStringLiteral("AllianceEmblemTile")))
                if (tile->property("emblem").toString() == file)
                    return QTest::mouseClick(tile, Qt::LeftButton);
            QFAIL("no such flag");
        };
        // Flag 3 is already the emblem, so this shows that choosing the current one still sends a
        // request.
        choose(QStringLiteral("3.png"));
        QVERIFY(QTest::qWaitFor([&] { return count_to(f, "PATCH", ALLIANCE) == 1; }, 5000));
        // The body is compared whole, so none of the other settings may travel along with the
        // emblem.
        QCOMPARE(sent_to(f, "PATCH", ALLIANCE), (Json{{"emblem", "3.png"}}));
        QVERIFY(QTest::qWaitFor(
            [&] { return f.tab->feedback_text == QStringLiteral("نماد اتحاد با موفقیت تغییر کرد."); }, 5000));
        f.end_frame();
        QVERIFY(!f.tab->flag_picker_open);

        // Replaces the PATCH answer alone. The GET route goes on serving the record with flag 3,
        // which is what the fetch at the end brings back.
        f.server.route("PATCH", ALLIANCE,
                       ScriptedResponse::json(403, body(Json{{"detail", "دسترسی ندارید"}})));
        choose(QStringLiteral("7.png"));
        // At once, before the server's answer.
        QVERIFY(f.find<TextureRect>(QStringLiteral("AllianceSettingsEmblem"))
                    ->property("emblem_path")
                    .toString()
                    .endsWith(u"/7.png"));
        QVERIFY(
            QTest::qWaitFor([&] { return f.tab->feedback_text == QStringLiteral("دسترسی ندارید"); }, 5000));
        // The refusal does not undo the choice: the client's record and the page both keep flag 7
        // while the message is shown.
        QCOMPARE(f.client->alliance_state()["emblem"], Json("7.png"));
        QVERIFY(f.find<TextureRect>(QStringLiteral("AllianceSettingsEmblem"))
                    ->property("emblem_path")
                    .toString()
                    .endsWith(u"/7.png"));
        // The next fetch brings the server's emblem back.
        f.tab->_refresh_online_alliance();
        // The fetch is answered later, so the client's record is polled until flag 3 is back. The
        // badge is then checked without a further refresh.
        QVERIFY(QTest::qWaitFor([&] { return f.client->alliance_state()["emblem"] == Json("3.png"); }, 5000));
        QVERIFY(f.find<TextureRect>(QStringLiteral("AllianceSettingsEmblem"))
                    ->property("emblem_path")
                    .toString()
                    .endsWith(u"/3.png"));
    }

    void signed_out_the_badge_changes_at_once() {
        AllianceFixture f;
        f.assets = packed_but_two;
        f.open_tab();
        AllianceRecord &pars = *f.gm->state->alliances.at(QStringLiteral("alliance_1"));
        pars.members = {
            AllianceMember{QStringLiteral("player"), QStringLiteral("من"), QStringLiteral("leader")}};
        f.village().alliance_id = pars.id;
        f.tab->current_section = QStringLiteral("overview");
        f.frame();
        QTest::mouseClick(f.find(QStringLiteral("AllianceEmblem")), Qt::LeftButton);
        QWidget *picker = f.tab->flag_picker();
        QVERIFY(picker);
        // Takes the second tile, flag 3 with the packed set used here. value() gives null and does
        // not fail when there are fewer tiles, and the check after it catches that.
        QPushButton *tile =
            picker->findChildren<QPushButton *>(QStringLiteral("AllianceEmblemTile")).value(1);
        QVERIFY(tile);
        // Copied before the click, since choosing closes the picker and the tile may be gone with
        // it.
        const QString file = tile->property("emblem").toString();
        QTest::mouseClick(tile, Qt::LeftButton);
        // No waiting here: signed out there is no server to ask, so the record and the badge have
        // changed by the time the click returns.
        QCOMPARE(pars.emblem, file);
        QVERIFY(f.find(QStringLiteral("AllianceEmblem"))
                    ->property("emblem_path")
                    .toString()
                    .endsWith(u'/' + file));
        // The success waits for the next build of the page.
        QCOMPARE(f.tab->feedback_text, QStringLiteral("نماد اتحاد با موفقیت تغییر کرد."));
        // The text is set in the tab, but the label that shows it does not exist until the refresh
        // below builds the page again.
        QVERIFY(!f.find(QStringLiteral("AllianceStatusNotice")));
        f.tab->_refresh();
        QCOMPARE(f.text_of(QStringLiteral("AllianceStatusNotice")),
                 QStringLiteral("نماد اتحاد با موفقیت تغییر کرد."));
    }
};

// Supplies main() with a QApplication, and the moc file after it holds the code for the Q_OBJECT
// class above.
QTEST_MAIN(TestAllianceManagement)
#include "test_alliance_management.moc"
