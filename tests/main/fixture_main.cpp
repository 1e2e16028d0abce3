/*
 * Sets up a game manager and an online client against a scripted server, with clock, date, random
 * seed and assets supplied by the fixture, so that results do not hang on the machine's time. The
 * constructor starts the server before reading its address and writes the token before the client
 * is built. Tests then drive the screen with end_frame, which runs deferred work without game
 * time, or run_frames, which passes it.
 */
#include "fixture_main.h"

#include "kit/NewControlHook.h"
#include "online/SecretStore.h"
#include "online/SessionFile.h"

#include <QCoreApplication>
#include <QNetworkProxy>

MainFixture::MainFixture(bool signed_in) {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    server.start();

    GameEnvironment env;
    env.monotonic_msec = [this] { return monotonic; };
    env.monotonic_usec = [this] { return monotonic * 1000; };
    env.unix_msec = [] { return qint64(1'700'000'000'000); };
    env.local_date_time = [] { return QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)); };
    env.random_seed = 7;
    env.asset_exists = [this](const QString &path) { return assets(path); };
    env.preferences_file_path = dir.filePath(QStringLiteral("account_preferences.cfg"));
    gm = std::make_unique<GameManager>(data, env);

    OnlineClientOptions options;
    options.default_base_url = server.base_url();
    options.session_path = dir.filePath(QStringLiteral("online_session.cfg"));
    options.request_time_limit = std::chrono::seconds(5);
    if (signed_in)
        SessionFile::write_token(options.session_path, QStringLiteral("tok-1"));
    // Signed in, the alliance page fetches the player's alliance and the
    // alliance list at start-up, the commander page the item market; a test
    // about another screen sees none of them.
    server.set_unrecorded(
        {{"GET", "/api/v1/alliance"}, {"GET", "/api/v1/alliances"}, {"GET", "/api/v1/commander/market"}});
    client = std::make_unique<OnlineClient>(std::make_unique<InMemorySecretStore>(false), options);
    gm->set_online_session(client.get());
}

MainFixture::~MainFixture() {
    // The screen goes first, while the manager and client are still alive.
    main.reset();
}

void MainFixture::end_frame() {
    QCoreApplication::processEvents();
    if (main && main->new_control_hook())
        main->new_control_hook()->flush();
}

void MainFixture::run_frames(double seconds, double frame) {
    // 0.25 s at a frame of 0.1 runs 0.1, 0.1 and 0.05; the bound stops a rounding remainder from
    // adding a frame.
    while (seconds > 1e-9) {
        const double step = std::min(seconds, frame);
        main->process(step);
        seconds -= step;
    }
}
