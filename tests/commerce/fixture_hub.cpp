/*
 * Builds a main screen whose hub runs on services the fixture owns, lets a test script the
 * server's answers, and reads back what the screen shows. The constructor makes the services on a
 * clock the test can move, opens the screen, then installs the hub over both. A test scripts
 * events or missions first, since the answer must be in place when the hub asks, and then opens
 * the hub, which drives its coroutine to the end. The reading functions search the live widget
 * tree, so their pointers hold only until the next redraw.
 */
#include "fixture_hub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

HubFixture::HubFixture(QSize size, bool all_pictures) {
    fx.client->setParent(&root);
    GameEnvironment env;
    // The lambda reads system_seconds at each call, so a test moves the clock by assigning the
    // field.
    env.unix_msec = [this] { return static_cast<qint64>(system_seconds * 1000.0); };
    env.preferences_file_path = fx.dir.filePath(QStringLiteral("hub_preferences.cfg"));
    live_ops = new LiveOpsService(env, QRandomGenerator(5), &root);
    missions = new DailyMissionsService(&root);
    if (all_pictures)
        fx.assets = [](const QString &path) { return QFile::exists(QStringLiteral(":/") + path); };
    main = &fx.open(size);
    main->show();
    // The views read the server clock of these services too.
    delete main->liveops.liveops_ui.data();
    main->liveops.liveops_ui = new LiveOpsUI(*main, LiveOpsServices{live_ops, missions}, main);
    hub = LiveOpsHub::install(*main, LiveOpsServices{live_ops, missions});
}

HubFixture::~HubFixture() {
    // The screen goes while the services under root still live. Members die in reverse order, root
    // before fx, so a client still parented to root would be deleted there.
    fx.main.reset();
    // The client belongs to the main fixture.
    fx.client->setParent(nullptr);
}

void HubFixture::serve_events(const QByteArray &events_json) {
    fx.server.route("GET", "/api/v1/liveops/events",
                    ScriptedResponse::json(200, R"({"server_time_utc":"2026-09-08T20:30:00Z","events":)" +
                                                    events_json + "}"));
}

void HubFixture::serve_missions(const QByteArray &state_json) {
    fx.server.route("GET", "/api/v1/daily-missions", ScriptedResponse::json(200, state_json));
}

bool HubFixture::open_hub(const QString &kind) {
    return finish(hub->_open_liveops_hub(kind));
}

QWidget *HubFixture::modal() const {
    QWidget *modal = main->modals.liveops_modal;
    return modal && !modal->isHidden() ? modal : nullptr;
}

// Labels come first, then buttons, not one order across both; null gives an empty list.
QStringList HubFixture::texts(const QWidget *node) {
    QStringList found;
    if (!node)
        return found;
    for (const QLabel *label : node->findChildren<QLabel *>())
        found << label->text();
    for (const QAbstractButton *button : node->findChildren<QAbstractButton *>())
        found << button->text();
    return found;
}

QString HubFixture::message() const {
    const auto *popup = main->findChild<QWidget *>(QStringLiteral("SimpleMessage"));
    return popup ? texts(popup).join(u' ') : QString();
}

QString HubFixture::toast() const {
    QString shown;
    // With several toasts present, the last one found wins.
    for (const QWidget *toast : main->findChildren<QWidget *>(QStringLiteral("SuccessToast")))
        shown = texts(toast).join(u' ');
    return shown;
}

QPushButton *HubFixture::button(const QString &text) const {
    if (!modal())
        return nullptr;
    for (QPushButton *button : modal()->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

bool HubFixture::wait_for(const std::function<bool()> &done, int timeout_ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents can leave deleteLater objects waiting when no event loop runs, so they are
        // flushed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
