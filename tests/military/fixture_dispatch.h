#pragma once

#include "../main/fixture_building_pages.h"

#include "military/AttackDispatchModal.h"
#include "military/TroopCards.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <nlohmann/json.hpp>

// A main screen with a CampGround at level 1 and troops at home, for the
// dispatch modal: its controls by name and the requests it sent.
struct DispatchFixture : BuildingPagesFixture {
    using Json = nlohmann::ordered_json;

    explicit DispatchFixture(bool signed_in = false, QSize size = QSize(1280, 720))
        : BuildingPagesFixture(signed_in, size) {
        set_level("CampGround", 1);
        // A new game's own troops would join every grid.
        village().troops.clear();
        // No pointer is down unless a test presses one.
        modal().primary_button_held = [this] { return button_held; };
    }

    AttackDispatchModal &modal() { return main->attack_dispatch(); }
    QWidget *root() { return modal().modal_bg; }
    void home(const char *unit_id, qint64 count) { village().troops[QLatin1StringView(unit_id)] = count; }

    static std::shared_ptr<WorldVillage> site(QPoint cell, const QString &id = QStringLiteral("v7"),
                                              const QString &name = QStringLiteral("دژ سنگی")) {
        auto village = std::make_shared<WorldVillage>();
        village->id = id;
        village->name = name;
        village->pos = cell;
        return village;
    }
    void open_on(const DispatchTarget &target, const QString &mission) {
        modal().open(target, mission);
        settle();
    }
    void open_attack(QPoint cell = QPoint(12, -7), const QString &mission = QStringLiteral("attack")) {
        open_on(DispatchTarget::of_site(site(cell)), mission);
    }

    // A tap on a grid card: the press adds one with its message, the release
    // ends the hold.
    void tap(const QString &unit_id) {
        modal()._on_troop_down(unit_id);
        modal()._on_troop_up();
    }
    void choose(const QString &unit_id, qint64 count) {
        QVERIFY(modal()._try_add_unit(unit_id, count, true));
    }
    GridTroopCard *card(const QString &unit_id) {
        return root() ? root()->findChild<GridTroopCard *>(QStringLiteral("TroopCard_") + unit_id) : nullptr;
    }
    QStringList grid_units() {
        QStringList units;
        if (!root())
            return units;
        for (GridTroopCard *found : root()->findChildren<GridTroopCard *>()) {
            if (!found->objectName().isEmpty())
                units.append(found->unit_id());
        }
        return units;
    }
    QString send_text() { return modal().send_button ? modal().send_button->text() : QString(); }

    // The body of the last request to `path`; null when none went.
    Json sent_body(const char *path) {
        for (qsizetype i = server.requests().size() - 1; i >= 0; --i) {
            if (server.requests()[i].path() == QByteArray(path))
                return Json::parse(server.requests()[i].body.toStdString(), nullptr, false);
        }
        return Json();
    }
    int sent_count(const char *path) {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            count += request.path() == QByteArray(path) ? 1 : 0;
        return count;
    }

    bool button_held = false;
};
