#include "fixture_building_pages.h"

#include "kit/NewControlHook.h"
#include "kit/PictureCache.h"
#include "kit/QuietFill.h"
#include "kit/RetiredControls.h"
#include "kit/WrapLabel.h"
#include "rules/GameData.h"
#include "village/ArmoryPage.h"
#include "village/BuildMenu.h"
#include "village/OutlinedLabel.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString BUSY = QStringLiteral("اسلحه‌سازی مشغول است");

struct ArmoryFixture : BuildingPagesFixture {
    using BuildingPagesFixture::BuildingPagesFixture;
    ArmoryPage &page() { return main->armory_page(); }
    QWidget *card(const char *unit_id) {
        return find<QWidget>(page().weapon_upgrade_list(),
                             (QByteArrayLiteral("WeaponCard_") + unit_id).constData());
    }
    QPushButton *button(const char *unit_id) { return find<QPushButton>(card(unit_id), "UpgradeButton"); }
};

// A label's measured heights, given a text of several lines' worth.
QString long_text() {
    return QStringLiteral(
               "هر سطح: ۵٪ افزایش حمله، دفاع‌ها، سرعت، شوک و ظرفیت "
               "غنیمت؛ ")
        .repeated(4);
}

} // namespace

// What makes the pages open fast: texts measured once per width, pictures
// decoded once, lists filled out of sight, cards kept where they stand and
// the new-control pass visiting each control once.
class TestPageSpeed : public QObject {
    Q_OBJECT

  private slots:
    void a_wrap_label_measures_a_width_once_and_follows_its_text_and_font() {
        WrapLabel label(long_text());
        QVERIFY(label.wordWrap());
        QVERIFY(label.hasHeightForWidth());
        const int narrow = label.heightForWidth(200);
        QCOMPARE(label.measure_count(), 1);
        // Asked again for the same width: the kept answer.
        QCOMPARE(label.heightForWidth(200), narrow);
        QCOMPARE(label.measure_count(), 1);
        const int wide = label.heightForWidth(600);
        QVERIFY(wide < narrow);
        QCOMPARE(label.heightForWidth(200), narrow);
        QCOMPARE(label.measure_count(), 2);
        // The same as Qt's own label measures.
        QLabel plain(long_text());
        plain.setWordWrap(true);
        QCOMPARE(narrow, plain.heightForWidth(200));

        // A shorter text is measured anew.
        label.setText(QStringLiteral("کوتاه"));
        const int short_height = label.heightForWidth(200);
        QCOMPARE(label.measure_count(), 3);
        QVERIFY(short_height < narrow);
        plain.setText(QStringLiteral("کوتاه"));
        QCOMPARE(short_height, plain.heightForWidth(200));

        // A larger font too.
        QFont font = label.font();
        font.setPixelSize(40);
        label.setFont(font);
        QVERIFY(label.heightForWidth(200) > short_height);
        QCOMPARE(label.measure_count(), 4);
        // And new margins.
        const int before = label.heightForWidth(200);
        label.setContentsMargins(0, 10, 0, 10);
        QCOMPARE(label.heightForWidth(200), before + 20);
    }

    void wrap_labels_with_the_same_text_share_their_measures() {
        const QString text = long_text() + QStringLiteral("؛ دوم");
        WrapLabel first(text);
        const QSize hint = first.sizeHint();
        const int height = first.heightForWidth(300);
        QVERIFY(first.measure_count() > 0);
        // The same line in another card, or the page opened again.
        WrapLabel second(text);
        QCOMPARE(second.sizeHint(), hint);
        QCOMPARE(second.heightForWidth(300), height);
        QCOMPARE(second.measure_count(), 0);
        // What differs in what it is measured from is measured anew.
        second.setAlignment(Qt::AlignCenter);
        QCOMPARE(second.heightForWidth(300), height);
        QCOMPARE(second.measure_count(), 1);
        QLabel plain(text);
        plain.setWordWrap(true);
        QCOMPARE(hint, plain.sizeHint());
        QCOMPARE(first.minimumSizeHint(), plain.minimumSizeHint());
    }

    void an_outlined_label_drawn_again_follows_its_text_and_look() {
        OutlinedLabel label;
        label.set_text_size(24);
        label.set_outline(Qt::black, 4);
        label.setText(QStringLiteral("12^"));
        label.resize(120, 40);
        const QImage first = label.grab().toImage();
        // Drawn again from what it kept: the same picture.
        QCOMPARE(label.grab().toImage(), first);
        label.setText(QStringLiteral("13^"));
        const QImage second = label.grab().toImage();
        QVERIFY(second != first);
        label.set_text_colour(Qt::red);
        QVERIFY(label.grab().toImage() != second);
        label.setText(QStringLiteral("12^"));
        label.set_text_colour(Qt::white);
        QCOMPARE(label.grab().toImage(), first);
    }

    void a_picture_is_decoded_once_and_shared() {
        MainFixture f;
        f.open();
        const QString path = GameData::unit_icon_path(QStringLiteral("spearman"));
        const QPixmap first = PictureCache::load(path);
        QVERIFY(!first.isNull());
        const int decoded = PictureCache::decoded_count();
        const QPixmap again = PictureCache::load(path);
        QCOMPARE(PictureCache::decoded_count(), decoded);
        QCOMPARE(again.cacheKey(), first.cacheKey());
        // A missing picture stays null and is not kept.
        QVERIFY(PictureCache::load(QStringLiteral("Assets/Images/none.png")).isNull());
    }

    void the_hook_visits_a_control_once_however_often_it_arrives() {
        QWidget root;
        QList<QWidget *> visited;
        NewControlHook hook(&root, [&](QWidget *control) { visited.append(control); });
        auto *panel = new QWidget(&root);
        auto *label = new QLabel(panel);
        auto *button = new QPushButton;
        // The button arrives, leaves and arrives again within the frame.
        button->setParent(&root);
        button->setParent(nullptr);
        button->setParent(&root);
        hook.flush();
        QCOMPARE(visited.count(panel), 1);
        QCOMPARE(visited.count(label), 1);
        QCOMPARE(visited.count(button), 1);
        QVERIFY(!hook.has_pending());
        // Once watched, a control added below arrives in a later frame.
        visited.clear();
        auto *inner = new QLabel(panel);
        hook.flush();
        QCOMPARE(visited, QList<QWidget *>{inner});
        // A control that arrives itself and again inside its moved parent.
        visited.clear();
        auto *moved = new QLabel(panel);
        panel->setParent(nullptr);
        panel->setParent(&root);
        hook.flush();
        QCOMPARE(visited.count(moved), 1);
        QCOMPARE(visited.count(panel), 1);
        QCOMPARE(visited.count(inner), 1);
    }

    void a_quiet_fill_shows_the_new_controls_laid_out_once_it_ends() {
        MainFixture f;
        Main &main = f.open();
        main.show();
        f.end_frame();
        auto *list = new QWidget(&main);
        auto *column = new QVBoxLayout(list);
        list->setGeometry(0, 0, 400, 600);
        list->show();
        QVERIFY(list->isVisible());
        QPointer<WrapLabel> label;
        {
            const QuietFill quiet(main, list);
            QVERIFY(!list->isVisible());
            label = new WrapLabel(long_text(), list);
            column->addWidget(label);
        }
        // Shown at once with its container, at the container's width.
        QVERIFY(list->isVisible());
        QVERIFY(label->isVisible());
        QCOMPARE(label->width(), 400 - column->contentsMargins().left() - column->contentsMargins().right());
        // The new-control pass has run on it already.
        QVERIFY(!main.new_control_hook()->has_pending());
        QCOMPARE(label->layoutDirection(), Qt::RightToLeft);
        delete list;
    }

    void a_replaced_control_takes_the_place_of_the_old_one() {
        QWidget parent;
        auto *column = new QVBoxLayout(&parent);
        auto *first = new QLabel(QStringLiteral("1"), &parent);
        auto *old = new QLabel(QStringLiteral("2"), &parent);
        old->setObjectName(QStringLiteral("Card"));
        auto *last = new QLabel(QStringLiteral("3"), &parent);
        column->addWidget(first);
        column->addWidget(old, 2);
        column->addWidget(last);
        auto *fresh = new QLabel(QStringLiteral("2'"));
        fresh->setObjectName(QStringLiteral("Card"));
        QVERIFY(replace_control(old, fresh));
        QCOMPARE(column->indexOf(fresh), 1);
        QCOMPARE(column->stretch(1), 2);
        QCOMPARE(column->indexOf(old), -1);
        QVERIFY(is_retired_control(old));
        QCOMPARE(parent.findChild<QLabel *>(QStringLiteral("Card")), fresh);
        QPointer<QLabel> gone = old;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
    }

    void the_build_list_opened_again_keeps_the_cards_whose_facts_stayed() {
        MainFixture f;
        Main &main = f.open();
        BuildMenu &menu = main.build_menu();
        menu._populate_build_list();
        f.end_frame();
        const QStringList ids = menu.build_candidates();
        QVERIFY(ids.size() > 2);
        const auto card = [&](const QString &id) {
            return main.build_list->findChild<QAbstractButton *>(QStringLiteral("BuildItem_") + id);
        };
        QList<QPointer<QAbstractButton>> before;
        for (const QString &id : ids)
            before.append(card(id));
        // Opened again on the same village: the same cards.
        menu._populate_build_list();
        f.end_frame();
        for (qsizetype i = 0; i < ids.size(); ++i)
            QCOMPARE(card(ids[i]), before[i].data());
        // The stock falls short of every cost: each card's cost row changes
        // colour, so each card is made anew, in its place.
        f.village().resources = {0, 0, 0, 0};
        menu._populate_build_list();
        QCOMPARE(menu.build_candidates(), ids);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            QVERIFY(card(ids[i]) != before[i].data());
            QVERIFY(!before[i] || is_retired_control(before[i]));
        }
        auto *column = qobject_cast<QBoxLayout *>(main.build_list->layout());
        for (qsizetype i = 0; i < ids.size(); ++i)
            QCOMPARE(column->indexOf(card(ids[i])), int(i));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QAbstractButton> &old : before)
            QVERIFY(!old);
    }

    void a_refreshed_armory_keeps_its_cards_and_shows_the_new_values() {
        ArmoryFixture f;
        f.set_level("Armory", 3);
        f.page()._open_weapon_upgrade_page();
        f.settle();
        QPointer<QWidget> spearman = f.card("spearman");
        QPointer<QWidget> takabara = f.card("takabara");
        QPointer<QPushButton> spearman_button = f.button("spearman");
        QVERIFY(spearman && takabara && spearman_button);
        QVERIFY(spearman_button->isEnabled());

        // An upgrade starts on one card: the others stay and turn busy.
        f.button("takabara")->click();
        f.settle();
        QVERIFY(spearman);
        QCOMPARE(f.card("spearman"), spearman.data());
        QCOMPARE(f.button("spearman"), spearman_button.data());
        QCOMPARE(spearman_button->text(), BUSY);
        QVERIFY(!spearman_button->isEnabled());
        // The upgrading card's controls differ: it alone is made anew, in its place.
        QVERIFY(!takabara || is_retired_control(takabara));
        QVERIFY(f.page().weapon_upgrade_progress());
        QCOMPARE(f.page().weapon_upgrade_list()->layout()->indexOf(f.card("takabara")),
                 f.page().listed_unit_ids().indexOf(QStringLiteral("takabara")));

        // The upgrade ends: the busy cards offer again, in place.
        f.gm->advance_game_time(3600.0);
        QVERIFY(f.gm->process_weapon_upgrade_queue());
        f.page()._update_weapon_upgrade_ui();
        f.settle();
        QCOMPARE(f.card("spearman"), spearman.data());
        QCOMPARE(spearman_button->text(), QStringLiteral("ارتقا به سطح 1"));
        QVERIFY(spearman_button->isEnabled());
        QCOMPARE(f.text(f.card("takabara"), "WeaponLevel"), QStringLiteral("سطح سلاح: 1 / 3"));
        QVERIFY(!f.page().weapon_upgrade_timer_label());
    }
};

QTEST_MAIN(TestPageSpeed)
#include "test_page_speed.moc"
