// The page of a spy mission: the target and the outcome, what the spies saw
// (only when they got through), how many went and came back, and the
// report's further lines.
#include "kit/MainContext.h"
#include "kit/ProfileRows.h"
#include "kit/ReportRows.h"
#include "kit/Theme.h"
#include "mail/BattleReportRules.h"
#include "mail/MailTab.h"
#include "mail/ReportPageParts.h"
#include "rules/GameData.h"
#include "rules/GameFormulas.h"
#include "state/records/BattleReport.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include <array>

using namespace ReportPageParts;

namespace {

// One entry of the resource panel. The id is both the key into the seen resources and the tail of
// the amount label's object name, so a change to it affects both.
struct SpyResource {
    const char *id;
    const char16_t *glyph;
    const char16_t *name;
    QColor colour;
};

// The order here sets the places in the grid: wood and clay share the upper row, iron and food the
// lower.
const std::array<SpyResource, 4> SPY_RESOURCES{{
    {"wood", u"🪵", u"چوب", QColor::fromRgbF(0.35f, 0.22f, 0.1f)},
    {"clay", u"🧱", u"خشت", QColor::fromRgbF(0.65f, 0.3f, 0.12f)},
    {"iron", u"🪙", u"آهن", QColor::fromRgbF(0.25f, 0.35f, 0.45f)},
    {"food", u"🌾", u"گندم", QColor::fromRgbF(0.6f, 0.5f, 0.1f)},
}};

// BLUE marks the intelligence tier and ORANGE the notice; MUTED_BROWN serves the empty garrison's
// text and a loss of zero.
const QColor BLUE = QColor::fromRgbF(0.18f, 0.42f, 0.75f);
const QColor ORANGE = QColor::fromRgbF(0.75f, 0.35f, 0.05f);
const QColor MUTED_BROWN = QColor::fromRgbF(0.3f, 0.22f, 0.13f);

// The body takes ownership of the child and shows it below what was added before, so the order of
// calls is the order on the page. The body must already have a layout.
void add(QWidget *body, QWidget *child) {
    child->setParent(body);
    body->layout()->addWidget(child);
}

QString persons(qint64 count) {
    return QStringLiteral("%1 نفر").arg(count);
}

} // namespace

// Appends the sections from top to bottom. Nothing here clears the body, so whatever it already
// holds stays above them.
void MailTab::_show_spy_report_details(const BattleReport &report) {
    QWidget *body = mail_body();
    // This one check covers every later call of add, which uses the layout without testing it.
    if (!body || !body->layout())
        return;
    const bool success = report.victory;
    const QString time = report.time.isEmpty() ? QStringLiteral("نامشخص") : report.time;
    // Only the time is isolated; the words before it keep the line's right-to-left order.
    add(body, two_line_header(QStringLiteral("گزارش عملیات جاسوسی"), success ? GREEN : RED,
                              QStringLiteral("زمان عملیات: ") + left_to_right(time)));

    // The name is looked for in target_name, then in defender_name, and a fixed phrase stands in
    // when the report has neither.
    QString target = report.target_name;
    if (target.isEmpty())
        target = report.defender_name.value_or(QStringLiteral("هدف نامشخص"));
    add(body, _create_profile_section_title(m_context, QStringLiteral("خلاصه عملیات")));
    _add_report_table_row(body, QStringLiteral("هدف جاسوسی"), target);
    _add_report_table_row(body, QStringLiteral("نتیجه مأموریت"),
                          success ? QStringLiteral("موفقیت‌آمیز") : QStringLiteral("شکست عملیات"),
                          success ? GREEN : RED);
    // A missing tier and a null one both leave the row out.
    const auto tier = report.extra.find("intel_tier");
    if (tier != report.extra.end() && !tier->is_null()) {
        // A string is taken bare, since dump would put quotes round it; other values are shown as
        // their JSON text. The string "3" and the number 3 therefore both read 3.
        const QString shown = tier->is_string() ? QString::fromStdString(tier->get<std::string>())
                                                : QString::fromStdString(tier->dump());
        _add_report_table_row(body, QStringLiteral("سطح نفوذ اطلاعاتی"), QStringLiteral("سطح %1").arg(shown),
                              BLUE);
    }
    const auto notice = report.extra.find("notice");
    // The type is tested before get, because nlohmann::json throws when asked for a string from
    // another type.
    if (notice != report.extra.end() && notice->is_string() && !notice->get<std::string>().empty())
        _add_report_table_row(body, QStringLiteral("پیام دیدبان"),
                              QString::fromStdString(notice->get<std::string>()), ORANGE);

    const QMap<QString, qint64> resources = spy_seen_resources(report);
    // Both conditions count: a failed mission hides the resources even if the report carries some,
    // and a success that saw none gets neither title nor panel.
    if (success && !resources.isEmpty()) {
        add(body, _create_profile_section_title(
                      m_context, QStringLiteral("منابع شناسایی‌شده دهکده")));
        auto *panel = new QFrame;
        panel->setObjectName(QStringLiteral("SpyResourcePanel"));
        MainContext::_apply_gold_panel_theme(panel);
        auto *grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        // Goes through the fixed table, not the map, so the places never shift with what was seen.
        // Index 2, iron, lands in row 1, column 1, and index 3, food, in row 1, column 0.
        for (int index = 0; index < static_cast<int>(SPY_RESOURCES.size()); ++index) {
            const SpyResource &resource = SPY_RESOURCES[static_cast<size_t>(index)];
            auto *entry = new QWidget(panel);
            auto *line = new QHBoxLayout(entry);
            // Glyph, name and amount are added in reading order and laid out from the right; the
            // stretch added last takes up the spare room.
            line->setDirection(QBoxLayout::RightToLeft);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(4);
            // Glyph and amount are made as left-to-right labels, which also keeps them from
            // wrapping; the name takes the right-to-left default.
            line->addWidget(text_label(QString::fromUtf16(resource.glyph), 22, resource.colour, entry, true));
            line->addWidget(text_label(QString::fromUtf16(resource.name) + QStringLiteral(": "), 20,
                                       resource.colour, entry));
            // A resource the map lacks is passed on as 0, so each of the four entries has an
            // amount.
            QLabel *amount = text_label(
                GameFormulas::format_resource_amount(double(resources.value(QLatin1String(resource.id), 0))),
                20, Theme::colour(Theme::Role::text_near_black), entry, true);
            amount->setObjectName(QStringLiteral("SpyResourceAmount_") + QLatin1String(resource.id));
            line->addWidget(amount);
            line->addStretch(1);
            // Two columns, right to left: the first of each pair at the right.
            grid->addWidget(entry, index / 2, 1 - index % 2);
        }
        add(body, panel);
    }

    // Unlike the resources, this section stands for every success, because an empty garrison is a
    // finding too and gets a panel saying so.
    if (success) {
        add(body, _create_profile_section_title(
                      m_context, QStringLiteral("نیروهای شناسایی‌شده در پادگان")));
        const std::vector<std::pair<QString, qint64>> garrison = spy_seen_garrison(report);
        if (garrison.empty()) {
            auto *panel = new QFrame;
            panel->setObjectName(QStringLiteral("SpyEmptyGarrison"));
            MainContext::_apply_gold_panel_theme(panel);
            auto *column = new QVBoxLayout(panel);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(
                text_label(QStringLiteral("هیچ نیروی مدافعی در این هدف شناسایی نشد یا پادگان خالی است."), 19,
                           MUTED_BROWN, panel));
            add(body, panel);
        }
        for (const auto &[unit_id, count] : garrison) {
            // An id the game data does not know gives null; the row then shows the id itself, as
            // it does for a unit with an empty name.
            const UnitDefinition *unit = m_context.game_data().find_unit(unit_id);
            _add_report_table_row(body, unit && !unit->name.isEmpty() ? unit->name : unit_id, persons(count));
        }
    }

    add(body, _create_profile_section_title(m_context, QStringLiteral("وضعیت نیروهای جاسوسی")));
    const SpyCounts spies = spy_mission_counts(report);
    // The title above stands either way, but the three rows need at least one spy sent or lost.
    if (spies.sent > 0 || spies.lost > 0) {
        _add_report_table_row(body, QStringLiteral("جاسوسان اعزامی"), persons(spies.sent));
        _add_report_table_row(body, QStringLiteral("جاسوسان سالم برگشته"), persons(spies.returned), GREEN);
        _add_report_table_row(body, QStringLiteral("جاسوسان کشته/دستگیر شده"), persons(spies.lost),
                              spies.lost > 0 ? RED : MUTED_BROWN);
    }

    // These rows are taken from the report's body whatever the outcome, and the title appears only
    // when there is at least one.
    const std::vector<BodyRow> further = spy_further_rows(report.body);
    if (!further.empty()) {
        add(body, _create_profile_section_title(m_context, QStringLiteral("اطلاعات تکمیلی")));
        for (const BodyRow &row : further)
            _add_report_table_row(body, row.label, row.value);
    }
}
