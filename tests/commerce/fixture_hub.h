#pragma once

#include "fixture_liveops.h"
#include "tests/main/fixture_main.h"

#include "commerce/LiveOpsHub.h"

#include <QLabel>
#include <QPushButton>

// A signed-in main screen whose hub runs on live-events services of its
// own, beside the screen's server client, on a server clock the test sets.
struct HubFixture {
    MainFixture fx{true};
    QObject root;
    double system_seconds = utc(2026, 9, 8, 20, 30);
    LiveOpsService *live_ops = nullptr;
    DailyMissionsService *missions = nullptr;
    Main *main = nullptr;
    LiveOpsHub *hub = nullptr;

    // With every packed picture the game has, or only the avatars.
    explicit HubFixture(QSize size = QSize(412, 915), bool all_pictures = false);
    ~HubFixture();

    void serve_events(const QByteArray &events_json);
    void serve_missions(const QByteArray &state_json);
    // The hub's kind opened and run until its answers are in.
    bool open_hub(const QString &kind);
    QWidget *modal() const;
    // The texts of the labels under `node`, in tree order.
    static QStringList texts(const QWidget *node);
    // The message popup's text, "" when none shows.
    QString message() const;
    QString toast() const;
    QPushButton *button(const QString &text) const;
    // Runs the events until `done` or the time is up.
    static bool wait_for(const std::function<bool()> &done, int timeout_ms = 5000);
};
