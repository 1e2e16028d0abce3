// The army dispatch modal on a main screen: opening and its refusal, the
// figures and the send button, the options of each mission, the picker's
// taps, holds and origin check, and sending signed in and signed out.
#include "fixture_dispatch.h"

#include "kit/LayerHost.h"
#include "military/CardScale.h"
#include "state/GameManager.h"

#include <QStandardItemModel>
#include <QTest>

namespace {

// Drives the modal through a fixture that each test builds afresh: home() and set_level() arrange
// the village, open_attack() or open_on() opens the modal, and choose(), tap() or slots called
// directly change the selection. Whatever depends on time is moved on by main->process(), one
// frame per call, and settle() comes before checks on rebuilt or closed widgets. Signed-in tests
// script the answer for the path below before they press send, then look at what went out; signed
// out, the local game takes the march itself.
const char *DISPATCH = "/api/v1/armies/dispatch";

// Returns the combo's item texts and appends, in the same order, whether the items can be chosen.
// The list is not emptied first, so a caller that reuses it must clear it.
QStringList formation_texts(QComboBox *combo, QList<bool> *enabled) {
    QStringList texts;
    // isEnabled() belongs to the items of a standard item model. A QComboBox has that model by
    // default; with another one the cast gives null and the loop would dereference it.
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    for (int i = 0; i < combo->count(); ++i) {
        texts.append(combo->itemText(i));
        enabled->append(model->item(i)->isEnabled());
    }
    return texts;
}

} // namespace

// Qt Test calls a `_data` slot first and then runs the slot of the same name once per row, so the
// rows do not share a fixture either.
class TestDispatchModal : public QObject {
    Q_OBJECT
  private slots:
    void without_a_camp_ground_it_does_not_open() {
        DispatchFixture f;
        f.set_level("CampGround", 0);
        // Troops are at home, so the missing camp ground is the reason left for refusing.
        f.home("spearman", 10);
        f.open_attack();
        QVERIFY(!f.root());
        QCOMPARE(f.message(),
                 QStringLiteral("برای اعزام نیرو، حمله، غارت یا جاسوسی ابتدا باید اردوگاه سطح ۱ ساخته شود."));
        // An open modal stays as it was when a later opening is refused.
        f.set_level("CampGround", 1);
        f.open_attack();
        QWidget *open = f.root();
        QVERIFY(open);
        f.set_level("CampGround", 0);
        f.open_on(DispatchTarget::of_site(DispatchFixture::site(QPoint(1, 1), "v9", "دیگری")), "spy");
        QCOMPARE(f.root(), open);
        // A refused opening must be turned away before it writes anything: its "spy" must not
        // replace the open modal's mission.
        QCOMPARE(f.modal().mission_type, QStringLiteral("attack"));
        // Lost while open: the send button says why.
        f.main->process(0.016);
        QCOMPARE(f.send_text(), QStringLiteral("نیازمند اردوگاه سطح ۱"));
        QVERIFY(!f.modal().send_button->isEnabled());
    }

    // A long title (a camp on a far cell) keeps every word: it wraps inside
    // the header on a phone held upright and on a desktop alike.
    void a_long_title_stays_whole_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }

    void a_long_title_stays_whole() {
        QFETCH(QSize, screen);
        DispatchFixture f(false, screen);
        f.main->show();
        // Text widths and wrapping can be measured only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.home("spearman", 10);
        CampTileTarget tile;
        tile.pos = QPointF(-44, -97);
        f.modal().open_camp(tile);
        f.settle();
        QLabel *title = f.modal().title_label;
        QVERIFY(title && title->isVisible());
        // The text itself must not have been shortened; the measurements after it only show that
        // the given text fits.
        QVERIFY(title->text().endsWith(QStringLiteral("-97]")));
        // Held whole: on one line its width, on several lines its height.
        const bool held = title->wordWrap() ? title->heightForWidth(title->width()) <= title->height()
                                            : title->fontMetrics().horizontalAdvance(title->text()) <=
                                                  title->contentsRect().width();
        QVERIFY2(held, qPrintable(title->text()));
        QWidget *header = title->parentWidget();
        // geometry() is in the parent's coordinates, so it is compared with the header's rect();
        // the header's own place has to be mapped to the main window first.
        QVERIFY(header->rect().contains(title->geometry()));
        QVERIFY(f.main->rect().contains(QRect(header->mapTo(f.main.get(), QPoint(0, 0)), header->size())));
    }

    // The section headings keep every letter: no ink touches a label's edge,
    // where a wrapped right-to-left line that fills the width would be cut.
    void the_section_headings_keep_their_letters_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("phone") << QSize(412, 915);
        QTest::newRow("desktop") << QSize(1920, 1080);
    }

    void the_section_headings_keep_their_letters() {
        QFETCH(QSize, screen);
        DispatchFixture f(false, screen);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.home("spearman", 120);
        f.open_attack();
        f.choose("spearman", 50);
        f.settle();
        for (const char *name : {"TrayHeading", "GridHeading"}) {
            auto *label = f.root()->findChild<QLabel *>(QLatin1StringView(name));
            QVERIFY2(label && label->isVisible(), name);
            // The image starts fully transparent, so a pixel with alpha is something the label
            // drew.
            QImage ink(label->size(), QImage::Format_ARGB32);
            ink.fill(Qt::transparent);
            // Leaving out the DrawWindowBackground flag keeps the window background out of the
            // image, where it could make the edge columns opaque.
            label->render(&ink, QPoint(), QRegion(), QWidget::DrawChildren);
            for (int y = 0; y < ink.height(); ++y) {
                QVERIFY2(qAlpha(ink.pixel(0, y)) == 0, name);
                QVERIFY2(qAlpha(ink.pixel(ink.width() - 1, y)) == 0, name);
            }
        }
    }

    void the_figures_and_send_button_follow_the_selection_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<int>("level_after"); // the level when the figures are read
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("send");
        QTest::addColumn<bool>("enabled");
        // Level 1 allows 1000 troops. The two figures are written differently: 1000 chosen becomes
        // 1k, while the limit reads 1.0k.
        QTest::newRow("nothing chosen") << 1 << qint64(0) << 1 << "ظرفیت لشکر: 0 / 1.0k"
                                        << "نیرویی انتخاب نشده است" << false;
        QTest::newRow("a full army") << 1 << qint64(1000) << 1 << "ظرفیت لشکر: 1k / 1.0k"
                                     << "اعزام لشکر (1k نیرو)" << true;
        QTest::newRow("level 3") << 3 << qint64(25) << 3 << "ظرفیت لشکر: 25 / 3.9k"
                                 << "اعزام لشکر (25 نیرو)" << true;
        QTest::newRow("level 4") << 4 << qint64(0) << 4 << "ظرفیت لشکر: 0 / 6.5k"
                                 << "نیرویی انتخاب نشده است" << false;
        // 2000 fit under level 3's limit of 3.9k, but level 1 allows 1000. The selection is kept
        // and only the sending is blocked.
        QTest::newRow("the camp ground shrank") << 3 << qint64(2000) << 1 << "ظرفیت لشکر: 2k / 1.0k"
                                                << "بیش از ظرفیت مجاز لشکر" << false;
    }
    void the_figures_and_send_button_follow_the_selection() {
        QFETCH(int, level);
        QFETCH(qint64, chosen);
        QFETCH(int, level_after);
        QFETCH(QString, capacity);
        QFETCH(QString, send);
        QFETCH(bool, enabled);
        DispatchFixture f;
        f.set_level("CampGround", level);
        // 5000 at home is above the largest selection in the rows, so the origin never limits it.
        f.home("spearman", 5000);
        f.open_attack();
        QVERIFY(f.root());
        if (chosen > 0)
            f.choose(QStringLiteral("spearman"), chosen);
        // Changed after the choice, so the figures must be read from the village again on the next
        // frame and not remembered from the opening.
        f.set_level("CampGround", level_after);
        f.main->process(0.016);
        QCOMPARE(f.modal().capacity_label->text(), capacity);
        QCOMPARE(f.send_text(), send);
        QCOMPARE(f.modal().send_button->isEnabled(), enabled);
        QVERIFY(f.modal().power_label->text().startsWith(QStringLiteral("قدرت کل اعزامی: ")));
        // The modal lies on its own layer, with the header's strip left free.
        QCOMPARE(LayerHost::layer_of(f.root()), LayerHost::DISPATCH_MODAL);
        QCOMPARE(f.root()->geometry(), QRect(0, 78, 1280, 720 - 78));
        // While it is open the village keeps still; closed, it pans again.
        QVERIFY(f.main->_village_gestures_blocked());
        f.root()->findChild<QPushButton *>(QStringLiteral("CloseButton"))->click();
        f.settle();
        QVERIFY(!f.root());
        QVERIFY(!f.main->_village_gestures_blocked());
    }

    void the_title_of_a_site_mission_opens_its_profile_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<bool>("opens");
        QTest::newRow("attack") << "attack" << true;
        QTest::newRow("spy") << "spy" << true;
        QTest::newRow("camp support") << "camp_support" << false;
    }
    void the_title_of_a_site_mission_opens_its_profile() {
        QFETCH(QString, mission);
        QFETCH(bool, opens);
        DispatchFixture f;
        std::vector<DispatchFixture::Json> shown;
        f.main->hooks.show_village_details = [&](const DispatchFixture::Json &record) {
            shown.push_back(record);
        };
        f.open_attack(QPoint(12, -7), mission);
        QTest::mouseClick(f.modal().title_label, Qt::LeftButton);
        f.settle();
        // A mission that opens the profile also closes the modal; camp support does neither.
        QCOMPARE(!f.root(), opens);
        QCOMPARE(shown.size(), size_t(opens ? 1 : 0));
        if (opens)
            QCOMPARE(QString::fromStdString(shown[0].value("id", std::string())), QStringLiteral("v7"));
    }

    void the_info_button_adds_nothing() {
        DispatchFixture f;
        f.home("spearman", 5);
        f.open_attack();
        auto *info =
            f.card(QStringLiteral("spearman"))->findChild<QPushButton *>(QStringLiteral("InfoButton"));
        QVERIFY(info);
        QTest::mouseClick(info, Qt::LeftButton);
        f.settle();
        // The button sits inside the card, so its click must not pass on to the card's press,
        // which would add one and start a hold.
        QCOMPARE(f.modal().selected_troops.total(), 0);
        QVERIFY(!f.modal().add_hold.active());
        // The card itself adds one at its press.
        QTest::mousePress(f.card(QStringLiteral("spearman")), Qt::LeftButton, {}, QPoint(80, 190));
        QCOMPARE(f.modal().selected_troops.total(), 1);
    }

    void taps_stop_at_the_origin_and_the_capacity() {
        DispatchFixture f;
        // Two limits are met in turn: the 3 spearmen at the origin, then the 1000 places of the
        // army. With 2000 takabara the origin cannot be the second limit.
        f.home("spearman", 3);
        f.home("takabara", 2000);
        f.open_attack();
        for (int i = 0; i < 3; ++i)
            f.tap(QStringLiteral("spearman"));
        // The fourth tap asks for more than the 3 there are: the count stays and the message names
        // the unit.
        f.tap(QStringLiteral("spearman"));
        QCOMPARE(f.modal().selected_troops.count(QStringLiteral("spearman")), 3);
        QCOMPARE(f.message(), QStringLiteral("تعداد بیشتری از نیروی «%1» در مبدأ وجود ندارد.")
                                  .arg(f.data.find_unit(QStringLiteral("spearman"))->name));
        f.choose(QStringLiteral("takabara"), 997);
        // 3 + 997 = 1000 fills the army, so this tap is refused for capacity although 1003
        // takabara are still unchosen.
        f.tap(QStringLiteral("takabara"));
        QCOMPARE(f.modal().selected_troops.total(), 1000);
        QCOMPARE(f.message(), QStringLiteral("ظرفیت لشکر تکمیل شده است (1000 نیرو)."));
        // The grid's card counts what is chosen of what is there.
        QLabel *count = f.card(QStringLiteral("takabara"))->findChild<QLabel *>(QStringLiteral("CountBadge"));
        QCOMPARE(count->text(), QStringLiteral("997 / 2000"));
    }

    void a_held_card_adds_at_its_pace_and_stops_at_the_limit() {
        DispatchFixture f;
        f.home("spearman", 500);
        f.open_attack();
        // Stands for the finger still being down, which the modal checks on its frames; without it
        // the hold would end on the next one.
        f.button_held = true;
        f.modal()._on_troop_down(QStringLiteral("spearman"));
        QCOMPARE(f.modal().selected_troops.total(), 1);
        // 22 frames are about 0.367 s, too short for the first repeat; the 23rd, at about 0.383 s,
        // brings it.
        for (int frame = 1; frame <= 22; ++frame)
            f.main->process(1.0 / 60.0);
        QCOMPARE(f.modal().selected_troops.total(), 1);
        f.main->process(1.0 / 60.0);
        QCOMPARE(f.modal().selected_troops.total(), 2);
        // Held on: the origin runs out and the hold ends without a message.
        f.home("spearman", 4);
        f.main->process(1.0 / 60.0);
        QCOMPARE(f.modal().selected_troops.total(), 2);
        // Four seconds of frames are ample time for the two spearmen still free, so a count that
        // stops at 4 shows the limit and not a slow pace.
        for (int frame = 0; frame < 240; ++frame)
            f.main->process(1.0 / 60.0);
        QCOMPARE(f.modal().selected_troops.total(), 4);
        QVERIFY(!f.modal().add_hold.active());
        QCOMPARE(f.message(), QString());
        // Let go, a hold ends on the next frame even without a release.
        f.modal()._on_minus_down(QStringLiteral("spearman"));
        f.button_held = false;
        f.main->process(0.5);
        f.main->process(0.5);
        // The minus took one at its press, 4 to 3. The two half seconds would have brought repeats
        // if the hold were still running.
        QCOMPARE(f.modal().selected_troops.total(), 3);
    }

    void holding_the_minus_empties_the_unit_and_ends_the_hold() {
        DispatchFixture f;
        f.home("spearman", 10);
        f.home("takabara", 10);
        f.open_attack();
        f.choose(QStringLiteral("spearman"), 3);
        f.choose(QStringLiteral("takabara"), 1);
        f.button_held = true;
        f.modal()._on_minus_down(QStringLiteral("spearman"));
        // The press takes one and the repeats the other two. The bound of 120 frames, two seconds,
        // makes a hold that never ends fail the check below instead of looping forever.
        for (int frame = 0; frame < 120 && f.modal().minus_hold.active(); ++frame)
            f.main->process(1.0 / 60.0);
        QVERIFY(!f.modal().minus_hold.active());
        QCOMPARE(f.modal().selected_troops.count(QStringLiteral("spearman")), 0);
        // The one takabara is untouched: the hold must not move on to another unit when its own is
        // used up.
        QCOMPARE(f.modal().selected_troops.total(), 1);
        f.settle();
        QVERIFY(!f.root()->findChild<QWidget *>(QStringLiteral("TrayCard_spearman")));
        QVERIFY(f.root()->findChild<QWidget *>(QStringLiteral("TrayCard_takabara")));
    }

    void a_pressed_card_keeps_its_look_through_the_rebuild_until_the_finger_lifts() {
        DispatchFixture f;
        f.home("spearman", 5);
        f.home("takabara", 10);
        f.open_attack();
        f.button_held = true;
        // Kept only to compare addresses: the rebuild replaces this card, so nothing may be read
        // through the pointer afterwards.
        GridTroopCard *pressed = f.card(QStringLiteral("spearman"));
        QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(80, 190));
        f.settle();
        // The add rebuilt the grid: the card now under the finger looks pressed.
        GridTroopCard *shown = f.card(QStringLiteral("spearman"));
        QVERIFY(shown && shown != pressed);
        // find() gives null for a card without a scale effect, which the takabara check below
        // relies on, so it is tested before it is used.
        QVERIFY(CardScale::find(shown) && CardScale::find(shown)->pressed());
        // The shrink is animated in real time, so the scale is awaited and not read at once.
        QTRY_COMPARE(CardScale::find(shown)->scale(), 0.92);
        QVERIFY(!CardScale::find(f.card(QStringLiteral("takabara"))));
        // Its release never reaches it; the frame that finds the finger up plays it.
        f.button_held = false;
        f.main->process(1.0 / 60.0);
        QVERIFY(!CardScale::find(shown)->pressed());
        QTRY_VERIFY(!shown->graphicsEffect() && CardScale::find(shown)->scale() == 1.0);

        // The tray's minus the same way, and a tween freed with its card.
        f.button_held = true;
        // Three are chosen so that the press on the minus leaves two and the card stays in the
        // tray; with one, no card would be left to check.
        f.choose(QStringLiteral("takabara"), 3);
        f.settle();
        auto *tray = f.root()->findChild<TrayTroopCard *>(QStringLiteral("TrayCard_takabara"));
        QTest::mousePress(tray->minus_button(), Qt::LeftButton);
        f.settle();
        // Looked up again because the press rebuilds the tray and the earlier pointer may be
        // dangling.
        tray = f.root()->findChild<TrayTroopCard *>(QStringLiteral("TrayCard_takabara"));
        QVERIFY(CardScale::find(tray->minus_button()) && CardScale::find(tray->minus_button())->pressed());
        QVERIFY(tray->minus_button()->isDown());
        // The button taken away under the finger does not end the hold.
        QVERIFY(f.modal().minus_hold.active());
        QCOMPARE(f.modal().selected_troops.count(QStringLiteral("takabara")), 2);
        f.modal().close();
        f.settle();
        // The modal was closed in the middle of the press effect. This wait gives a leftover
        // animation time to run, and one that had outlived its card would touch freed memory here.
        QTest::qWait(200);
        QVERIFY(!f.modal().modal_bg);
    }

    void troops_leaving_the_village_clamp_the_selection_within_a_frame() {
        DispatchFixture f;
        f.home("spearman", 50);
        f.open_attack();
        f.choose(QStringLiteral("spearman"), 50);
        f.home("spearman", 30);
        f.main->process(0.016);
        // Checked before settle(): the count is cut from 50 to 30 in the frame itself, while the
        // tray card is looked up only after settling.
        QCOMPARE(f.modal().selected_troops.count(QStringLiteral("spearman")), 30);
        f.settle();
        auto *tray = f.root()->findChild<QWidget *>(QStringLiteral("TrayCard_spearman"));
        QVERIFY(tray);
        QCOMPARE(tray->findChild<QLabel *>(QStringLiteral("CountBadge"))->text(), QStringLiteral("x30"));
        QCOMPARE(f.send_text(), QStringLiteral("اعزام لشکر (30 نیرو)"));
    }

    void each_mission_offers_its_kind_of_troops_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<bool>("spies_at_home_only");
        QTest::addColumn<QStringList>("offered");
        // The spearman goes on attacks and the royal_eye on spying, while a camp takes both.
        QTest::newRow("attack") << "attack" << false << QStringList({"spearman"});
        QTest::newRow("spy") << "spy" << false << QStringList({"royal_eye"});
        QTest::newRow("camp") << "camp" << false << QStringList({"spearman", "royal_eye"});
        // Two royal_eye are at home, yet an attack cannot take them, so the grid counts as empty
        // and shows its label.
        QTest::newRow("only spies home, attack") << "attack" << true << QStringList();
    }
    void each_mission_offers_its_kind_of_troops() {
        QFETCH(QString, mission);
        QFETCH(bool, spies_at_home_only);
        QFETCH(QStringList, offered);
        DispatchFixture f;
        if (!spies_at_home_only)
            f.home("spearman", 5);
        f.home("royal_eye", 2);
        f.open_attack(QPoint(1, 1), mission);
        QStringList shown = f.grid_units();
        // Both lists are sorted because only the set of units matters here, not the order of the
        // cards.
        std::sort(shown.begin(), shown.end());
        std::sort(offered.begin(), offered.end());
        QCOMPARE(shown, offered);
        auto *empty = f.root()->findChild<QLabel *>(QStringLiteral("EmptyGridLabel"));
        // The label exists exactly when nothing is offered, so the check fails both for a missing
        // label and for a needless one.
        QCOMPARE(empty != nullptr, offered.isEmpty());
        if (empty)
            QCOMPARE(empty->text(), QStringLiteral("نیروی آماده برای اعزام در دهکده وجود ندارد."));
    }

    void the_options_follow_the_mission_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("commander");
        QTest::addColumn<bool>("options");
        QTest::newRow("attack") << "attack"
                                << "حمله به دژ سنگی" << true << true;
        QTest::newRow("spy") << "spy"
                             << "جاسوسی از دژ سنگی" << false << false;
        // This row separates the two switches: camp_attack may take the commander but has no
        // retreat or formation choice, and its title uses the general wording.
        QTest::newRow("camp_attack") << "camp_attack"
                                     << "اعزام لشکر: دژ سنگی" << true << false;
    }
    void the_options_follow_the_mission() {
        QFETCH(QString, mission);
        QFETCH(QString, title);
        QFETCH(bool, commander);
        QFETCH(bool, options);
        DispatchFixture f;
        f.open_attack(QPoint(1, 1), mission);
        QCOMPARE(f.modal().title_label->text(), title);
        // A control that the mission does not offer is absent altogether, so its pointer is null
        // and must be checked before use.
        QCOMPARE(!f.modal().commander_toggle.isNull(), commander);
        QCOMPARE(!f.modal().retreat_slider.isNull(), options);
        QCOMPARE(!f.modal().formation_option.isNull(), options);
        // Signed out there is never an origin picker.
        QVERIFY(!f.modal().origin_option);
        if (!options)
            return;
        // An opening starts at 22 percent and the slider ends at 80; moving it to 35 must rewrite
        // the label.
        QCOMPARE(f.modal().retreat_slider->value(), 22);
        QCOMPARE(f.modal().retreat_slider->maximum(), 80);
        f.modal().retreat_slider->setValue(35);
        QCOMPARE(f.modal().retreat_label->text(), QStringLiteral("آستانه عقب‌نشینی: 35%"));
    }

    void formations_beyond_the_first_need_research_m4() {
        DispatchFixture f;
        f.open_attack();
        QList<bool> enabled;
        const QStringList locked = formation_texts(f.modal().formation_option, &enabled);
        QCOMPARE(locked, QStringList({"متعادل", "فالانکس 🔒", "دیوار سپر 🔒", "ستون رخنه 🔒", "حمله عمیق 🔒",
                                      "صف پراکنده 🔒"}));
        // Padlocked entries stay in the list but cannot be chosen; only the first one is free.
        QCOMPARE(enabled, QList<bool>({true, false, false, false, false, false}));
        f.village().completed_researches.append(QStringLiteral("M4"));
        // Opened again so that the list is built with the new research.
        f.open_attack();
        // formation_texts() appends, so the six old flags must go first.
        enabled.clear();
        QCOMPARE(formation_texts(f.modal().formation_option, &enabled).at(1), QStringLiteral("فالانکس"));
        QCOMPARE(enabled, QList<bool>(6, true));
        f.modal().formation_option->setCurrentIndex(1);
        QCOMPARE(f.modal().selected_formation, QStringLiteral("phalanx"));
        // The next opening starts balanced again.
        f.open_on(DispatchTarget::of_site(DispatchFixture::site(QPoint(2, 2))), "camp");
        QCOMPARE(f.modal().selected_formation, QStringLiteral("balanced"));
    }

    void a_dead_or_absent_commander_cannot_go() {
        DispatchFixture f;
        f.open_attack();
        QVERIFY(f.modal().commander_toggle->isEnabled());
        QCOMPARE(f.modal().commander_toggle->text(), QStringLiteral("اعزام فرمانده همراه لشکر"));
        f.modal().commander_toggle->setChecked(true);
        // Set after the box was ticked: the frame must untick it as well as disable it, or a send
        // could still carry a commander who is away.
        f.village().commander.status = QStringLiteral("deployed");
        f.main->process(0.016);
        QVERIFY(!f.modal().commander_toggle->isEnabled());
        QVERIFY(!f.modal().commander_toggle->isChecked());
        QCOMPARE(f.modal().commander_toggle->text(), QStringLiteral("فرمانده در دسترس نیست"));
    }

    void signed_out_a_send_marches_or_says_it_failed() {
        DispatchFixture f;
        f.home("spearman", 10);
        // A target without a cell cannot be marched to: the local game refuses.
        DispatchTarget nowhere;
        nowhere.id = QStringLiteral("v1");
        nowhere.name = QStringLiteral("ناکجا");
        f.open_on(nowhere, "attack");
        f.choose(QStringLiteral("spearman"), 4);
        f.modal().send_button->click();
        f.settle();
        // A refusal leaves everything ready for another try: the modal stays open, the 4 stay
        // chosen and the village still has its 10.
        QCOMPARE(f.message(), QStringLiteral("Army dispatch failed"));
        QVERIFY(f.root());
        QCOMPARE(f.modal().selected_troops.total(), 4);
        QCOMPARE(f.village().troops.at(QStringLiteral("spearman")), 10);

        f.open_attack(QPoint(3, 4));
        f.choose(QStringLiteral("spearman"), 4);
        f.modal().send_button->click();
        f.settle();
        QVERIFY(!f.root());
        // 10 - 4 = 6: the troops leave the village's count when the march begins.
        QCOMPARE(f.village().troops.at(QStringLiteral("spearman")), 6);
        // Neither the refused march nor the successful one may reach the server.
        QCOMPARE(f.server.request_count(), 0);
    }

    void signed_in_a_send_carries_what_the_modal_shows_data() {
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QPointF>("cell");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("attack on a village")
            << "attack" << QPointF(12, -7) << 60
            << QByteArray(R"({"target_village_id": "v7", "troops": {"spearman": 4},
                "mission": "attack", "include_commander": false, "origin_camp_id": "", "retreat_threshold": 60.0,
                "formation": "balanced", "target_x": 12, "target_y": -7})");
        // The fractional cell is cut toward zero: 12.7 becomes 12 and -7.6 becomes -7, where
        // rounding down would give -8. This mission has no slider, so the threshold is the default
        // 22.
        QTest::newRow("a spy mission keeps the default threshold")
            << "spy" << QPointF(12.7, -7.6) << -1
            << QByteArray(R"({"target_village_id": "v7", "troops": {"royal_eye": 4}, "mission": "spy",
                "include_commander": false, "origin_camp_id": "", "retreat_threshold": 22.0,
                "formation": "balanced", "target_x": 12, "target_y": -7})");
        QTest::newRow("an unknown mission goes as an attack")
            << "siege" << QPointF(3, 4) << -1
            << QByteArray(R"({"target_village_id": "v7", "troops": {"spearman": 4}, "mission": "attack",
                "include_commander": false, "origin_camp_id": "", "retreat_threshold": 22.0,
                "formation": "balanced", "target_x": 3, "target_y": 4})");
    }
    void signed_in_a_send_carries_what_the_modal_shows() {
        QFETCH(QString, mission);
        QFETCH(QPointF, cell);
        QFETCH(int, slider);
        QFETCH(QByteArray, expected);
        DispatchFixture f(true);
        f.home("spearman", 10);
        f.home("royal_eye", 10);
        DispatchTarget target = DispatchTarget::of_site(DispatchFixture::site(QPoint(0, 0)));
        // site() is given whole cells, so the fractional position is put in afterwards.
        target.pos = cell;
        f.open_on(target, mission);
        // -1 means the slider is left alone; a spy mission has none, and its pointer would be
        // null.
        if (slider >= 0)
            f.modal().retreat_slider->setValue(slider);
        f.choose(mission == u"spy" ? QStringLiteral("royal_eye") : QStringLiteral("spearman"), 4);
        f.server.route("POST", DISPATCH, ScriptedResponse::json(200, R"({"ok": true})"));
        f.modal().send_button->click();
        QTRY_VERIFY(!f.modal().send_in_flight());
        // Both bodies are compared as dumps of parsed JSON, so the spacing in the row does not
        // matter, but a missing field, an extra one or a whole number in place of 22.0 does.
        QCOMPARE(QString::fromStdString(f.sent_body(DISPATCH).dump()),
                 QString::fromStdString(DispatchFixture::Json::parse(expected.toStdString()).dump()));
        QVERIFY(!f.root());
    }

    void signed_in_a_camp_origin_sends_its_id_and_keeps_its_commander() {
        DispatchFixture f(true);
        f.home("spearman", 10);
        auto camp = std::make_shared<WorldCamp>();
        camp->id = QStringLiteral("camp_9");
        camp->founder_id = QStringLiteral("player");
        camp->pos = QPointF(4, 5);
        // 3 here against 10 at home, so changing the origin must cut a selection of 8.
        camp->troops[QStringLiteral("spearman")] = 3;
        f.gm->state->world_camps.push_back(camp);
        f.open_attack();
        QComboBox *origin = f.modal().origin_option;
        QVERIFY(origin);
        QCOMPARE(origin->itemText(1), QStringLiteral("کمپ [4، 5]"));
        f.choose(QStringLiteral("spearman"), 8);
        // activated() is the signal for a user's choice; setCurrentIndex() does not send it, so
        // the test emits it itself.
        emit origin->activated(1);
        f.settle();
        // The camp holds 3: the selection follows the new origin at once.
        QCOMPARE(f.modal().selected_troops.count(QStringLiteral("spearman")), 3);
        QCOMPARE(f.modal().origin_option->currentIndex(), 1);
        // The commander does not march from a camp, so choosing one as the origin switches the box
        // off and changes its text.
        QVERIFY(!f.modal().commander_toggle->isEnabled());
        QCOMPARE(f.modal().commander_toggle->text(), QStringLiteral("فرمانده از کمپ قابل اعزام نیست"));
        f.server.route("POST", DISPATCH, ScriptedResponse::json(200, R"({"ok": true})"));
        f.modal().send_button->click();
        QTRY_VERIFY(!f.modal().send_in_flight());
        QCOMPARE(QString::fromStdString(f.sent_body(DISPATCH).value("origin_camp_id", std::string())),
                 QStringLiteral("camp_9"));
    }

    void signed_in_an_answer_closes_only_the_opening_it_was_sent_from() {
        DispatchFixture f(true);
        f.home("spearman", 10);
        f.open_attack();
        f.choose(QStringLiteral("spearman"), 2);
        // The answer waits until it is released, which leaves room to open another target while
        // the request is under way.
        f.server.route("POST", DISPATCH, ScriptedResponse::held_until_released(200, R"({"ok": true})"));
        f.modal().send_button->click();
        QVERIFY(QTest::qWaitFor([&] { return f.sent_count(DISPATCH) == 1; }));
        // Locked while the answer is awaited: a second press sends nothing.
        QVERIFY(!f.modal().send_button->isEnabled());
        // Called directly because a disabled button ignores click(); the handler needs its own
        // guard against a second send.
        f.modal()._on_send_pressed();
        // Meanwhile the player opens the modal on another target.
        f.open_on(DispatchTarget::of_site(DispatchFixture::site(QPoint(40, 40), "v8", "دژ دیگر")), "attack");
        QWidget *second = f.root();
        QVERIFY(QTest::qWaitFor([&] { return f.server.release_held() > 0; }));
        QTRY_VERIFY(!f.modal().send_in_flight());
        f.settle();
        // The accepted answer belongs to the first opening; closing the modal now would take the
        // second one away from the player.
        QCOMPARE(f.root(), second);
        QCOMPARE(f.modal().title_label->text(), QStringLiteral("حمله به دژ دیگر"));
        // Still one request after the answer, so the second press was dropped and not kept for
        // later.
        QCOMPARE(f.sent_count(DISPATCH), 1);
    }

    void signed_in_a_refusal_keeps_the_modal_and_its_selection_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A `detail` in the body is shown as it is; without one the text is general and carries
        // the status code, as in the row with 500.
        QTest::newRow("the server's reason")
            << 400 << QByteArray(R"({"detail": "NOT_ENOUGH_TROOPS"})") << "NOT_ENOUGH_TROOPS";
        QTest::newRow("no reason") << 500 << QByteArray("{}") << "خطای سرور (500)";
    }
    void signed_in_a_refusal_keeps_the_modal_and_its_selection() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        DispatchFixture f(true);
        f.home("spearman", 10);
        f.open_attack();
        f.choose(QStringLiteral("spearman"), 5);
        f.server.route("POST", DISPATCH, ScriptedResponse::json(status, body));
        f.modal().send_button->click();
        QTRY_COMPARE(f.message(), message);
        QTRY_VERIFY(!f.modal().send_in_flight());
        QVERIFY(f.root());
        QCOMPARE(f.modal().selected_troops.total(), 5);
        // Free again after the refusal, so the same 5 can be sent once more without choosing them
        // anew.
        QVERIFY(f.modal().send_button->isEnabled());
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TestDispatchModal)
#include "test_dispatch_modal.moc"
