#pragma once

#include "kit/TabContainer.h"
#include "social/AllianceUI.h"
#include "tests/main/fixture_main.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

// A main screen on the alliance page, its tab started. Signed in, the
// server's alliance record and alliance list are what the fake server
// answers to the tab's start-up fetches (routes set before open_tab).
struct AllianceFixture : MainFixture {
    using Json = nlohmann::ordered_json;
    AllianceUI *tab = nullptr;

    explicit AllianceFixture(bool signed_in = false) : MainFixture(signed_in) { server.set_unrecorded({}); }

    AllianceUI &open_tab(QSize size = QSize(1280, 720), bool shown = false) {
        Main &screen = open(size);
        if (shown) {
            screen.show();
            if (!QTest::qWaitForWindowExposed(&screen))
                qFatal("the main screen never showed");
        }
        screen.main_tabs->set_current_tab(Main::ALLIANCE_TAB);
        tab = screen.alliance_ui();
        if (!QTest::qWaitFor([this] { return tab->initialized; }, 5000))
            qFatal("the alliance tab never started");
        end_frame();
        return *tab;
    }

    // The answers of the session's alliance record and alliance list.
    void serve_alliance(const Json &alliance) {
        server.route("GET", "/api/v1/alliance",
                     ScriptedResponse::json(200, QByteArray::fromStdString(alliance.dump())));
    }
    void serve_alliance_list(const Json &rows) {
        server.route("GET", "/api/v1/alliances",
                     ScriptedResponse::json(200, QByteArray::fromStdString(rows.dump())));
    }

    // One frame of the main screen and its end.
    void frame(double delta = 0.1) {
        main->process(delta);
        end_frame();
    }

    template <class T = QWidget> T *find(const QString &name) const { return tab->findChild<T *>(name); }
    template <class T = QWidget> QList<T *> all(const QString &name) const {
        return tab->findChildren<T *>(name);
    }
    QString text_of(const QString &name) const {
        const QLabel *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The text colour a label shows.
    QColor colour_of(const QString &name) const {
        const QLabel *label = find<QLabel>(name);
        return label ? label->palette().color(QPalette::WindowText) : QColor();
    }
    int requests_to(const QByteArray &method, const QByteArray &path) const {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.method == method && request.path() == path;
        return count;
    }
    // A new game's village with its Embassy at `level` and `gold` gold.
    void set_embassy(int level, qint64 gold) {
        village().buildings[QStringLiteral("Embassy")].level = level;
        village().gold = gold;
    }

    static QColor green() { return QColor::fromRgbF(0.08f, 0.5f, 0.12f); }
    static QColor red() { return QColor::fromRgbF(0.7f, 0.08f, 0.05f); }
};

// The alliances' names as the list shows them, in its order.
inline QStringList names_listed(AllianceFixture &f) {
    QStringList names;
    for (QPushButton *name : f.all<QPushButton>(QStringLiteral("AllianceNameButton")))
        names << name->text();
    return names;
}
