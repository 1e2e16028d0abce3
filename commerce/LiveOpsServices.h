#pragma once

#include "commerce/DailyMissionsService.h"
#include "commerce/LiveOpsService.h"

#include <QCoreApplication>
#include <QPointer>

// The two live-events singletons, as the screens reach them: either may be
// missing (or gone), and every screen then falls back as its Parts say.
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
