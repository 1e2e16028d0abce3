#pragma once

#include "commerce/DailyMissionsService.h"
#include "commerce/LiveOpsService.h"

#include <QCoreApplication>
#include <QPointer>

// The two live-events singletons, as the screens reach them. Either may be
// missing (or gone): the view kit then reads the system clock and an empty
// list of events.
struct LiveOpsServices {
    QPointer<LiveOpsService> live_ops;
    QPointer<DailyMissionsService> daily_missions;

    // The ones the application made, found by their names among its own
    // children, where the server client is too.
    static LiveOpsServices of_application(QObject *root = QCoreApplication::instance()) {
        if (!root)
            return {};
        return {
            root->findChild<LiveOpsService *>(QStringLiteral("LiveOpsService"), Qt::FindDirectChildrenOnly),
            root->findChild<DailyMissionsService *>(QStringLiteral("DailyMissionsService"),
                                                    Qt::FindDirectChildrenOnly)};
    }
};
