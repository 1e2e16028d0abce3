#include "main/Main.h"
#include "FirstFrame.h"
#include "commerce/DailyMissionsService.h"
#include "commerce/LiveOpsService.h"
#include "kit/Fonts.h"
#include "kit/PictureCache.h"
#include "kit/ScreenHost.h"
#include "kit/WindowSize.h"
#include "kit/style/GameStyle.h"
#include "main/FirstPictures.h"
#include "online/HostPage.h"
#include "online/KeychainSecretStore.h"
#include "online/OnlineClient.h"
#include "online/ui/Login.h"
#include "online/ui/VirtualKeyboard.h"
#include "rules/GameData.h"
#include "state/GameManager.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

int main(int argc, char *argv[]) {
    // The 3D map needs a core profile; the format must be set before the
    // application creates its first context.
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    // The music and the key sounds play through GStreamer, which runs without
    // a sound device; the other back end crashes there. Set before anything
    // asks Qt Multimedia for its back end.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

    QApplication app(argc, argv);
    // The first screen's pictures decode on worker threads from here on,
    // beside the fonts, the services and the keyboard.
    PictureCache::prefetch(first_frame_pictures());
    QApplication::setApplicationName(QStringLiteral("Kohandezh"));
    QApplication::setOrganizationName(QStringLiteral("Kohandezh"));
    QApplication::setApplicationDisplayName(QStringLiteral("کهندژ"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Every screen, the sign-in one first, is painted by the game's style.
    ensure_game_style();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption quit_after(QStringLiteral("quit-after"),
                                  QStringLiteral("Quit by itself after this many milliseconds."),
                                  QStringLiteral("ms"));
    parser.addOption(quit_after);
    QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("With --quit-after: save the window to this PNG file first."), QStringLiteral("file"));
    parser.addOption(screenshot);
    QCommandLineOption quit_after_first_frame(
        QStringLiteral("quit-after-first-frame"),
        QStringLiteral(
            "Print \"painted\" once the first frame is on screen, then quit (a start-up measure)."));
    parser.addOption(quit_after_first_frame);
    QCommandLineOption sign_in(QStringLiteral("sign-in"),
                               QStringLiteral("Open the sign-in screen even without a stored session."));
    parser.addOption(sign_in);
    QCommandLineOption window_size_option(
        QStringLiteral("window-size"),
        QStringLiteral("Open the window at this size in pixels, such as 412x915 (a phone) or 1920x1080 (a "
                       "desktop), instead of fitting it to the screen."),
        QStringLiteral("WxH"));
    parser.addOption(window_size_option);
    parser.process(app);

    // A malformed size is said once and the window fits the screen as usual.
    std::optional<QSize> asked_size;
    if (parser.isSet(window_size_option)) {
        const QString value = parser.value(window_size_option);
        QString why;
        asked_size = window_size::parse(value, &why);
        if (!asked_size)
            std::fprintf(
                stderr,
                "kohandezh: --window-size \"%s\" is not a size: %s. Write it WIDTHxHEIGHT in pixels, "
                "such as 412x915 or 1920x1080. The window opens at its usual size instead.\n",
                qPrintable(value), qPrintable(why));
    }

    const GameFonts &fonts = register_game_fonts();
    if (!fonts.complete())
        qWarning("Fonts missing from the package: %s", qPrintable(fonts.failed_files.join(u", ")));
    QApplication::setFont(game_font());

    // The singletons live for the whole run, before and beside any screen.
    GameData game_data;
    GameManager game_manager(game_data, GameEnvironment::platform());
    // The live-events service finds the client by name under the application.
    auto *online_client = new OnlineClient(std::make_unique<KeychainSecretStore>(), {}, &app);
    game_manager.set_online_session(online_client);
    // A new account's payloads must not be dropped against the last one's
    // newest server time.
    QObject::connect(online_client, &OnlineClient::signed_in, &game_manager,
                     &GameManager::reset_server_time_watermark);
    QObject::connect(online_client, &OnlineClient::logged_out, &game_manager,
                     &GameManager::reset_server_time_watermark);
    // The live-events services sit beside the client, where they find it and
    // where the live-events views find them. The events come from the cache
    // (or are the built-in ones) from here on.
    new LiveOpsService(game_manager.environment(), QRandomGenerator::securelySeeded(), &app);
    new DailyMissionsService(&app);

    // The keyboard is made before any screen and stays above every one.
    ScreenHost window;
    window.fit_to_screen(QGuiApplication::primaryScreen(), asked_size);
    VirtualKeyboard keyboard(&window);
    DesktopHostPage host_page;

    std::function<void()> open_login;
    const auto open_main = [&] {
        MainOptions options;
        options.soundtrack_at_start = false;
        auto *main_screen =
            new Main(MainServices{game_data, game_manager, *online_client, &keyboard}, options);
        // Queued: the sign-out finishes its own step before its screen goes.
        QObject::connect(
            main_screen, &Main::signed_out, &window, [&] { open_login(); }, Qt::QueuedConnection);
        window.set_screen(main_screen);
        after_first_frame(&window, [screen = QPointer<Main>(main_screen)] {
            PictureCache::prefetch(later_pictures());
            if (screen)
                screen->_initialize_soundtrack();
        });
        // The measure ends at the main screen's first frame, whatever came before it.
        if (parser.isSet(quit_after_first_frame))
            after_first_frame(&window, [] {
                std::puts("painted");
                std::fflush(stdout);
                QApplication::quit();
            });
    };
    open_login = [&] {
        auto *login = new Login(LoginServices{*online_client, host_page, &keyboard});
        // Queued: the sign-in screen has finished its own step before it goes.
        QObject::connect(login, &Login::game_entered, &window, open_main, Qt::QueuedConnection);
        window.set_screen(login);
    };
    const auto open_first_screen = [&] {
        // With a stored session (or when asked) the sign-in screen checks it
        // first; otherwise the game opens on the main screen and plays offline.
        if (!online_client->is_authenticated() && !parser.isSet(sign_in)) {
            open_main();
            return;
        }
        open_login();
    };
    // A keychain may take a moment to hand over the stored token.
    if (online_client->is_session_ready())
        open_first_screen();
    else
        QObject::connect(online_client, &OnlineClient::session_ready, &window, open_first_screen,
                         Qt::SingleShotConnection);
    window.show();

    if (parser.isSet(quit_after)) {
        bool ok = false;
        const int ms = parser.value(quit_after).toInt(&ok);
        const QString shot_file = parser.value(screenshot);
        QTimer::singleShot(ok && ms >= 0 ? ms : 0, &app, [&window, shot_file] {
            if (!shot_file.isEmpty() && !window.grab().save(shot_file))
                qWarning("Could not save the screenshot to %s", qPrintable(shot_file));
            QApplication::quit();
        });
    }
    return app.exec();
}
