#pragma once

#include "kit/PictureButton.h"
#include "tests/main/fixture_main.h"
#include "village/BuildMenu.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/BuildingTaps.h"
#include "village/VillageContent.h"

#include <QFile>
#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QtTest>

// A main screen that records what the building taps open: the upgrade
// modal, the training panel and the building pages.
class RecordingMain : public Main {
  public:
    using Main::Main;
    QStringList opened;

    void _open_building_panel(const QString &building_id, QWidget *plot_node) override {
        opened << QStringLiteral("upgrade:%1:%2").arg(building_id, plot_node ? plot_node->objectName() : "-");
    }
    void _open_training_panel(const QString &building_id, QWidget *plot_node) override {
        opened
            << QStringLiteral("training:%1:%2").arg(building_id, plot_node ? plot_node->objectName() : "-");
    }
    void _open_evolution_tree_page() override { opened << QStringLiteral("evolution_tree"); }
    void _open_market_trade_page() override { opened << QStringLiteral("market"); }
    void _open_weapon_upgrade_page() override { opened << QStringLiteral("armory"); }
    void _open_treatment_page() override { opened << QStringLiteral("hospital"); }
    void _open_conversion_page() override { opened << QStringLiteral("temple"); }
};

// The city view on screen, past its intro zoom, with its plots at known
// places (the city plots' own layout is not needed here).
struct BuildMenuFixture : MainFixture {
    RecordingMain *screen = nullptr;

    // With `pictures` the game sees every packed picture; without, none but
    // the avatars.
    explicit BuildMenuFixture(bool signed_in = false, QSize size = QSize(1280, 720), bool pictures = false)
        : MainFixture(signed_in) {
        if (pictures)
            assets = [](const QString &path) { return QFile::exists(QStringLiteral(":/") + path); };
        screen = &open_as<RecordingMain>(size);
        screen->show();
        if (!QTest::qWaitForWindowExposed(screen))
            qFatal("the main screen never showed");
        end_frame();
        screen->process(2.0);
        screen->_on_village_center_pressed();
        // Plots 1 to 4 in a row across the content's middle.
        // Each picture fills its plot's new box, so a plot's middle is its picture's.
        for (int index = 1; index <= 4; ++index) {
            screen->city_content()->place_child(plot(index), QRectF(380 + 180 * index, 440, 140, 110));
            if (auto *picture = plot(index)->findChild<BuildingVisual *>())
                build_site::set_visual(plot(index), picture->picture(), 1.0);
        }
        end_frame();
    }

    // The frame's deferred calls, then what it freed.
    void settle() {
        end_frame();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PictureButton *plot(int index) const {
        const QString name =
            index == 1 ? QStringLiteral("EmptyPlot") : QStringLiteral("EmptyPlot%1").arg(index);
        return screen->city_background->findChild<PictureButton *>(name);
    }
    PictureButton *town_hall() const {
        return screen->city_background->findChild<PictureButton *>(QStringLiteral("TownHall"));
    }
    BuildingTaps &taps() { return screen->building_taps(); }
    BuildMenu &menu() { return screen->build_menu(); }

    // The simple message on screen; "" when none.
    QString message() const {
        QWidget *popup = screen->resource_details_popup;
        if (!popup || popup->objectName() != u"SimpleMessage")
            return {};
        auto *label = popup->findChild<QLabel *>();
        return label ? label->text() : QString();
    }
    QWidget *confirmation() const { return screen->modals.build_confirmation_modal; }
    QPushButton *confirmation_button(const char *name) const {
        return confirmation() ? confirmation()->findChild<QPushButton *>(QLatin1StringView(name)) : nullptr;
    }
    // The ids of the build list's cards, in their order.
    QStringList card_ids() const {
        QStringList ids;
        for (QWidget *card : screen->build_list->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (card->objectName().startsWith(u"BuildItem_") && !card->isHidden())
                ids << card->objectName().mid(10);
        }
        return ids;
    }
    QAbstractButton *card(const QString &building_id) const {
        return screen->build_list->findChild<QAbstractButton *>(QStringLiteral("BuildItem_") + building_id);
    }

    QWindow *window() const { return screen->windowHandle(); }
    QPoint centre_of(const QWidget *widget) const { return widget->mapTo(screen, widget->rect().center()); }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    void tap(QPoint at) {
        static QPointingDevice *device = QTest::createTouchDevice();
        QTest::touchEvent(window(), device).press(0, at, window());
        QTest::touchEvent(window(), device).release(0, at, window());
    }
    // A build running in the primary slot or in the extra one.
    void run_build(const char *building_id, const char *plot_name, bool extra_slot = false) {
        BuildQueueEntry entry;
        entry.building_id = QLatin1StringView(building_id);
        entry.plot_name = QLatin1StringView(plot_name);
        entry.start_time = gm->game_now_msec();
        entry.duration = 60'000;
        entry.end_time = entry.start_time + entry.duration;
        if (extra_slot) {
            village().build_queues.emplace();
            (*village().build_queues)[QStringLiteral("extra")] = entry;
        } else {
            village().build_queue = entry;
        }
    }
};
