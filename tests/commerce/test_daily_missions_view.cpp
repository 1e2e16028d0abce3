// The daily missions view: the chest states, pictures and choices, the
// missions' categories and swap, the header's count, and the empty state.
#include "fixture_hub.h"

#include "commerce/DailyMissionsRules.h"

#include <QProgressBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using DailyMissionsRules::ChestState;

// What one chest card shows, read back from its widgets into plain values that can be compared
// after the card is gone.
struct Chest {
    QString id;
    QString status;
    QStringList buttons;
    // Stays false for a card without buttons, so a false value alone doesn't prove that a disabled
    // button is there.
    bool enabled = false;
    QString picture;
};

// One built view together with what its handlers were given. The widgets belong to body and go
// with it.
struct Built {
    std::unique_ptr<QWidget> body = std::make_unique<QWidget>();
    std::vector<std::pair<QString, std::optional<qint64>>> claims;
    QStringList swaps;

    // Finds the cards by object name and lists them in the order of the widget tree, which the
    // tests take as the order of the track. Each card must hold a ChestStatus and a ChestPicture,
    // since both are used without a null check.
    std::vector<Chest> chests() const {
        std::vector<Chest> found;
        for (const QWidget *card : body->findChildren<QWidget *>(QStringLiteral("ChestCard"))) {
            Chest chest{card->property("chest_id").toString(),
                        card->findChild<QLabel *>(QStringLiteral("ChestStatus"))->text(),
                        {},
                        false,
                        card->findChild<QWidget *>(QStringLiteral("ChestPicture"))
                            ->property("picture_path")
                            .toString()};
            for (const QPushButton *button : card->findChildren<QPushButton *>()) {
                chest.buttons << button->text();
                // Overwritten for each button, so the last one decides. For a chest with several
                // choices the value speaks for the last choice.
                chest.enabled = button->isEnabled();
            }
            found.push_back(chest);
        }
        return found;
    }
    QStringList texts() const { return HubFixture::texts(body.get()); }
};

// Parses the state, lays the view out in a column on the body, and records each claim with its
// choice and each swap with its mission id.
Built build(LiveOpsUI &ui, const char *state) {
    Built built;
    auto *column = new QVBoxLayout(built.body.get());
    Built *into = &built;
    ui.build_daily_missions_view(
        column, DailyMissionsState(json_of(state)),
        [into](const QString &id, std::optional<qint64> choice) { into->claims.emplace_back(id, choice); },
        [into](const QString &id) { into->swaps << id; });
    return built;
}

} // namespace

class TestDailyMissionsView : public QObject {
    Q_OBJECT
  private slots:
    void the_rules_of_chests_categories_families_and_the_swap() {
        // Claimed wins over claimable: a chest with both flags set counts as taken.
        QCOMPARE(DailyMissionsRules::chest_state(true, true), ChestState::claimed);
        QCOMPARE(DailyMissionsRules::chest_state(false, true), ChestState::claimable);
        QCOMPARE(DailyMissionsRules::chest_state(false, false), ChestState::locked);

        struct Case {
            const char *id;
            const char16_t *label;
            const char16_t *category;
        };
        // The id is read before the label: "d2_build" is labelled as troop training yet counts as
        // construction. "D4" and "d3" have empty labels, so their category can come from the id
        // alone, in either case. "X" gets its category from a word in its label, and "R7" ends in
        // the general daily category.
        const Case categories[] = {
            {"d2_build", u"آموزش نیرو", u"ساخت و ساز"},
            {"H1", u"برداشت چوب", u"منابع"},
            {"H2", u"شکار", u"ماموریت ویژه"},
            {"X", u"پژوهش در کتابخانه", u"پژوهش"},
            {"D4", u"", u"اتحاد"},
            {"d3", u"", u"نظامی"},
            {"R7", u"گشت", u"ماموریت روزانه"},
        };
        for (const Case &c : categories)
            QCOMPARE(
                DailyMissionsRules::mission_category(QString::fromLatin1(c.id), QString::fromUtf16(c.label))
                    .name,
                QString::fromUtf16(c.category));
        // The expected glyph is two code points: the crossed swords and the variation selector
        // U+FE0F, which asks for the emoji form. Without the selector the strings differ.
        QCOMPARE(DailyMissionsRules::mission_category("D3", "").glyph, QStringLiteral("\u2694\uFE0F"));

        // Known families match in any case. An unknown one comes back exactly as written, capitals
        // included, so the player still sees some name.
        QCOMPARE(DailyMissionsRules::item_family_label("SHIELD"), QStringLiteral("سپر صلح"));
        QCOMPARE(DailyMissionsRules::item_family_label("speedup_building"),
                 QStringLiteral("شتاب‌دهنده ساخت"));
        QCOMPARE(DailyMissionsRules::item_family_label("Dragon_Egg"), QStringLiteral("Dragon_Egg"));

        // Takes the mission as JSON and the day's used flag apart, as the rule itself does.
        const auto swap = [](const char *mission, bool used) {
            return DailyMissionsRules::offers_swap(DailyMission(json_of(mission)), used);
        };
        // A swap needs an open mission, an unused reroll and an id with a capital R. Unlike the
        // categories, this rule minds case: "r1" gets no swap.
        QVERIFY(swap(R"({"id":"R1"})", false));
        QVERIFY(!swap(R"({"id":"R1","done":true})", false));
        QVERIFY(!swap(R"({"id":"r1"})", false));
        QVERIFY(!swap(R"({"id":"R1"})", true));
    }

    void chests_follow_the_servers_flags_and_their_place_in_the_track() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        // The day's score is below every chest's, and never compared.
        Built built = build(ui, R"({"score":5,"claimed_chests":["chest1"],
            "chests":[{"score":10,"claimable":true},{"score":20,"claimable":true},{"score":30,"claimable":true},
                      {"id":"bonus","score":40}],
            "chest3_options":[{"family":"speedup_building"},{"family":"SHIELD"}]})");
        // Three of the four chests have no id, so the view must name them by place. The claimed
        // list names "chest1", which can match only through such a name.
        const std::vector<Chest> chests = built.chests();
        QCOMPARE(chests.size(), 4u);
        QCOMPARE(chests[0].id, QStringLiteral("chest1"));
        // The server also calls this chest claimable, yet the claimed list wins, and the card has
        // no button left.
        QCOMPARE(chests[0].status, QStringLiteral("✓ دریافت شد"));
        QVERIFY(chests[0].buttons.isEmpty());
        QCOMPARE(chests[1].buttons, QStringList({"دریافت پاداش"}));
        QVERIFY(chests[1].enabled);
        QCOMPARE(chests[2].id, QStringLiteral("chest3"));
        // One button for each option, in the options' order, in place of the single claim button
        // the second chest has.
        QCOMPARE(chests[2].buttons,
                 QStringList({"انتخاب: شتاب‌دهنده ساخت", "انتخاب: سپر صلح"}));
        // "bonus" keeps its own id and has no claimable flag; a missing flag counts as locked.
        QCOMPARE(chests[3].status, QStringLiteral("🔒 قفل"));
        QVERIFY(!chests[3].enabled);
        // Pictures go by place in the track and not by id or state: the first is wood even when
        // claimed, the fourth gold even when locked.
        QCOMPARE(chests[0].picture, QString::fromLatin1(LiveOpsUI::PATH_CHEST_WOOD));
        QCOMPARE(chests[1].picture, QString::fromLatin1(LiveOpsUI::PATH_CHEST_SILVER));
        QCOMPARE(chests[3].picture, QString::fromLatin1(LiveOpsUI::PATH_CHEST_GOLD));

        // A click on a disabled button does nothing, so the locked chest adds no claim. The second
        // chest gives one and the third two, three in all.
        for (QPushButton *button : built.body->findChildren<QPushButton *>(QStringLiteral("ChestButton")))
            button->click();
        QCOMPARE(built.claims.size(), 3u);
        // No choice for a plain chest, the option's index for a choice. The first option is index
        // 0, which must stay distinct from no choice.
        QCOMPARE(built.claims[0], std::make_pair(QStringLiteral("chest2"), std::optional<qint64>()));
        QCOMPARE(built.claims[1], std::make_pair(QStringLiteral("chest3"), std::optional<qint64>(0)));
        QCOMPARE(built.claims[2], std::make_pair(QStringLiteral("chest3"), std::optional<qint64>(1)));

        // Not claimable, "chest3" shows its choices off; claimed, none.
        Built locked = build(ui, R"({"chests":[{},{},{"score":30}],"chest3_options":[{"family":"shield"}]})");
        // The two empty entries before it still count as places, which makes the third one
        // "chest3" although no id is given.
        QCOMPARE(locked.chests()[2].buttons, QStringList({"انتخاب: سپر صلح"}));
        QVERIFY(!locked.chests()[2].enabled);
        Built claimed = build(ui, R"({"claimed_chests":["chest3"],"chests":[{},{},{"claimable":true}],
            "chest3_options":[{"family":"shield"}]})");
        QVERIFY(claimed.chests()[2].buttons.isEmpty());
    }

    void the_header_counts_the_missions_done_in_its_colour() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        struct Case {
            const char *state;
            const char16_t *pill;
            QColor colour;
        };
        // A mission without a "done" flag counts as open, so three of five keep the gold colour.
        // The green one needs done to equal the total, which holds for 5 / 5 and also for 0 / 0,
        // when there are no missions.
        const Case cases[] = {
            {R"({"missions":[{"done":true},{"done":true},{"done":true},{},{}]})", u"3 / 5 تکمیل شده",
             LiveOpsUI::COLOR_GOLD_ACCENT},
            {R"({"missions":[{"done":true},{"done":true},{"done":true},{"done":true},{"done":true}]})",
             u"5 / 5 تکمیل شده", LiveOpsUI::COLOR_SUCCESS},
            {R"({"chests":[{}]})", u"0 / 0 تکمیل شده", LiveOpsUI::COLOR_SUCCESS},
        };
        for (const Case &c : cases) {
            Built built = build(ui, c.state);
            auto *pill = built.body->findChild<QWidget *>(QStringLiteral("MissionsDonePill"));
            auto *text = pill->findChild<QLabel *>(QStringLiteral("PillText"));
            QCOMPARE(text->text(), QString::fromUtf16(c.pill));
            // Read from the label's theme record, so the check doesn't depend on how the text is
            // painted.
            QCOMPARE(ControlTheme::record(text).colour(ThemeRecord::ColourRole::font_color), c.colour);
        }
    }

    void a_mission_card_shows_its_progress_and_offers_the_swap() {
        HubFixture hub;
        LiveOpsUI &ui = *hub.main->liveops.liveops_ui;
        Built built = build(ui, R"({"reroll_used":false,"missions":[{"id":"R1","label":"گشت"},
            {"id":"r2","label":"گشت"},{"id":"R3","done":true,"progress":4,"target":4}]})");
        const auto cards = built.body->findChildren<QWidget *>(QStringLiteral("MissionCard"));
        QCOMPARE(cards.size(), 3);
        // With neither progress nor target given, the card reads 0 / 1. The target of 1 also keeps
        // the bar's maximum off 0, since a QProgressBar with a range of 0 to 0 shows a busy
        // indicator instead of progress.
        QCOMPARE(cards[0]->findChild<QLabel *>(QStringLiteral("MissionFooter"))->text(),
                 QStringLiteral("پیشرفت: 0 / 1"));
        QCOMPARE(cards[0]->findChild<QProgressBar *>()->maximum(), 1);
        // A mission that is done shows the done line in place of its count of 4 / 4.
        QCOMPARE(cards[2]->findChild<QLabel *>(QStringLiteral("MissionFooter"))->text(),
                 QStringLiteral("✓ انجام شد"));
        const auto swaps = built.body->findChildren<QPushButton *>(QStringLiteral("SwapButton"));
        // Of the three cards only the first qualifies: "r2" has a small letter and "R3" is already
        // done.
        QCOMPARE(swaps.size(), 1);
        swaps.front()->click();
        QCOMPARE(built.swaps, QStringList({"R1"}));
        // The same kind of mission loses its button once the day's reroll is used.
        Built used = build(ui, R"({"reroll_used":true,"missions":[{"id":"R1"}]})");
        QVERIFY(used.body->findChildren<QPushButton *>(QStringLiteral("SwapButton")).isEmpty());
    }

    void a_state_never_fetched_shows_only_the_empty_line() {
        HubFixture hub;
        Built built = build(*hub.main->liveops.liveops_ui, "{}");
        // The whole list of texts is compared, so a header count, a chest title or any other text
        // beside the line would fail.
        QCOMPARE(built.texts(),
                 QStringList(
                     {"در حال حاضر ماموریت روزانه‌ای در دسترس نیست."}));
    }
};

// The views are widgets and need a QApplication, which this main creates.
QTEST_MAIN(TestDailyMissionsView)
#include "test_daily_missions_view.moc"
