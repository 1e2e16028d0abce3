#pragma once

#include "kit/PictureButton.h"
#include "tests/main/fixture_main.h"
#include "village/BuildSite.h"
#include "village/BuildingButton.h"
#include "village/VillageContent.h"

#include <QLabel>
#include <QTest>

// A shown main screen whose intro zoom has ended, with the city's first plot
// placed on the city content and given two labels.
struct VillageFixture : MainFixture {
    PictureButton *plot = nullptr;

    Main &open_village(QSize size = QSize(1280, 720)) {
        Main &screen = open(size);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            qFatal("the main screen never showed");
        end_frame();
        screen.process(2.0); // past the intro zoom
        plot = screen.city_background->findChild<PictureButton *>(QStringLiteral("EmptyPlot"));
        // Its press opens nothing here (the build list would cover the view):
        // these tests are about the presses themselves.
        QObject::disconnect(plot, &QAbstractButton::clicked, nullptr, nullptr);
        auto *name = new QLabel(QStringLiteral("زمین خالی"), plot);
        name->setObjectName(QStringLiteral("PlotName"));
        auto *level = new QLabel(QStringLiteral("۳"), plot);
        level->setObjectName(QStringLiteral("PlotLevel"));
        QFont font = name->font();
        font.setPointSizeF(12.0);
        name->setFont(font);
        level->setFont(font);
        VillageContent *city = screen.city_content();
        city->place_child(plot, QRectF(300, 200, 136, 100));
        // Its picture fills its new box, so its middle is the picture's.
        build_site::set_visual(plot, plot->findChild<BuildingVisual *>()->picture(), 1.0);
        // Over the plots whose points lie near its new place.
        plot->raise();
        city->place_child(name, QRectF(10, 60, 116, 30));
        city->place_child(level, QRectF(50, 10, 36, 30));
        return screen;
    }

    // The centre of a widget in the main screen's coordinates.
    QPoint centre_of(QWidget *widget) const { return widget->mapTo(main.get(), widget->rect().center()); }
};
