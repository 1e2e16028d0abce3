#pragma once

#include "kit/TabContainer.h"
#include "mail/CountBadge.h"
#include "mail/MailTab.h"
#include "mail/ReportCard.h"
#include "tests/main/fixture_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

// A main screen whose mail page the test looks at; it records the reports
// whose pages were drawn, and the profile modal is a stand-in that records
// what it was asked to open.
struct MailFixture : MainFixture {
    using Json = nlohmann::ordered_json;
    MailTab *tab = nullptr;
    QStringList opened_reports;
    QList<Json> opened_profiles;

    explicit MailFixture(bool signed_in = false) : MainFixture(signed_in) {}

    MailTab &open_mail(QSize size = QSize(1280, 720)) {
        Main &screen = open(size);
        tab = &screen.mail_tab();
        QObject::connect(tab, &MailTab::report_details_shown, tab, [this](const QString &report_id) {
            opened_reports << (report_id.isEmpty() ? QStringLiteral("<no id>") : report_id);
        });
        screen.hooks.show_player_profile = [this](const Json &player) { opened_profiles << player; };
        return *tab;
    }
    void show_mail_page() {
        main->main_tabs->set_current_tab(Main::MAIL_TAB);
        frame();
    }
    void frame(double delta = 0.1) {
        main->process(delta);
        end_frame();
    }

    // A report as the state holds it; the fields not given keep their defaults.
    static BattleReport report(const QString &id, bool unread = false,
                               const QString &side = QStringLiteral("attack"), bool victory = false,
                               const QString &kind = QStringLiteral("battle")) {
        BattleReport made;
        made.id = id;
        made.unread = unread;
        made.side = side;
        made.victory = victory;
        made.kind = kind;
        made.time = QStringLiteral("2024-03-20T22:00:00Z");
        return made;
    }
    std::vector<BattleReport> &reports() { return gm->state->battle_reports; }
    // `count` messages with `partner`, the first `unread` of them unread.
    void converse(const QString &partner, int count, int unread = 0) {
        auto conversation = std::make_shared<Conversation>();
        for (int n = 0; n < count; ++n) {
            ChatMessage message;
            message.id = QString::number(n);
            message.sender_id = partner;
            message.text = QStringLiteral("سلام");
            message.unread = n < unread;
            conversation->push_back(message);
        }
        gm->state->conversations[partner] = conversation;
    }

    QWidget *body() const { return main->mail.mail_body; }
    QList<ReportCard *> cards() const {
        QList<ReportCard *> shown;
        for (ReportCard *card : body()->findChildren<ReportCard *>(QStringLiteral("BattleReportCard")))
            if (!card->isHidden())
                shown << card;
        return shown;
    }
    QPushButton *mode_button(const QString &mode) const { return tab->mail_mode_buttons.value(mode); }
};
