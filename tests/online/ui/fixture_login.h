#pragma once

#include "fixture_ui.h"

#include "online/HostPage.h"
#include "online/ui/Login.h"
#include "tests/online/fixture_online.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

// A web build's host page with the values the test sets; every other
// expression reads as missing.
class ScriptedHostPage final : public HostPage {
  public:
    QHash<QString, QString> values;
    QStringList evaluated;

    bool is_web_build() const override { return true; }
    QString evaluate(const QString &expression) override {
        evaluated.append(expression);
        return values.value(expression);
    }
};

inline const QByteArray ACCOUNT_BODY =
    R"({"id":"p-1","username":"dara","village":{"id":"v-1","name":"Pasargad","position":{"x":3,"y":4}}})";
inline const QByteArray TOKEN_BODY = R"({"access_token":"tok-new"})";

// The sign-in screen in a window with the on-screen keyboard, on a client
// pointed at the fake server. The screen's frame tick is off; the test runs
// the keyboard lift itself.
struct LoginFixture {
    OnlineFixture online;
    std::unique_ptr<OnlineClient> client;
    DesktopHostPage desktop;
    ScriptedHostPage web;
    std::unique_ptr<KeyboardWindow> ui;
    Login *login = nullptr;
    std::unique_ptr<QSignalSpy> entered;

    explicit LoginFixture(bool signed_in = false) {
        client = signed_in ? online.signed_in_client(QStringLiteral("tok-1")) : online.signed_out_client();
    }

    // Opens the screen (its start-up runs) and waits until the start-up is over.
    bool open(bool web_build = false, QSize size = QSize(412, 915)) {
        ui = std::make_unique<KeyboardWindow>(size);
        HostPage &page = web_build ? static_cast<HostPage &>(web) : static_cast<HostPage &>(desktop);
        login = new Login(LoginServices{*client, page, ui->keyboard}, LoginOptions{.frame_timer = false});
        ui->screen->layout() ? void() : void(new QVBoxLayout(ui->screen));
        ui->screen->layout()->setContentsMargins(0, 0, 0, 0);
        ui->screen->layout()->addWidget(login);
        entered = std::make_unique<QSignalSpy>(login, &Login::game_entered);
        if (!ui->open())
            return false;
        // Activation focuses the first field; start from no focus, as a
        // player who has not touched the form yet.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        return QTest::qWaitFor([this] { return !login->is_starting(); }, 10000);
    }

    void fill(const QString &username, const QString &password, const QString &village = QString()) {
        login->username_field()->setText(username);
        login->password_field()->setText(password);
        login->village_field()->setText(village);
    }

    // Presses submit and waits until the screen is idle again or has entered the game.
    bool submit() {
        QTest::mouseClick(login->submit_button(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return !login->is_busy() || !entered->isEmpty(); }, 10000);
    }
};
