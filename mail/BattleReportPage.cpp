// A report's own page: the battle page (summary card and both force
// tables) and the page for kinds other than a battle or a spy mission.
#include "kit/ForceStatusTable.h"
#include "kit/MainContext.h"
#include "kit/ProfileRows.h"
#include "kit/QuietFill.h"
#include "kit/ReportRows.h"
#include "kit/RetiredControls.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "mail/BattleReportRules.h"
#include "mail/MailTab.h"
#include "mail/ReportPageParts.h"
#include "online/OnlineClient.h"
#include "rules/GameFormulas.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <nlohmann/json.hpp>

using namespace ReportPageParts;

namespace {

// The colours go by role in the battle, not by who reads the report. The first pair paints a
// side's name and underline, the FIGURE pair the counts in the summary rows.
const QColor DEFENDER_BLUE = QColor::fromRgbF(0.18f, 0.55f, 0.95f);
const QColor ATTACKER_RED = QColor::fromRgbF(0.9f, 0.2f, 0.14f);
const QColor DEFENDER_FIGURE = QColor::fromRgbF(0.2f, 0.58f, 1.0f);
const QColor ATTACKER_FIGURE = QColor::fromRgbF(0.94f, 0.23f, 0.16f);
const QColor PURPLE = QColor::fromRgbF(0.55f, 0.16f, 0.8f);

// The force table's six figures, each in its own colour.
QList<ForceRowSpec> force_row_specs() {
    // The second string of each entry is a key: _add_report_units_table files a unit's figures
    // under the same six keys, so a key renamed here has to be renamed there too.
    return {{QStringLiteral("تعداد اعزام‌شده"), QStringLiteral("initial"),
             Theme::rgb(0.1, 0.07, 0.03)},
            {QStringLiteral("تلفات"), QStringLiteral("dead"), Theme::rgb(0.72, 0.06, 0.03)},
            {QStringLiteral("مجروحین"), QStringLiteral("wounded"), Theme::rgb(0.8, 0.42, 0.04)},
            {QStringLiteral("اسرا"), QStringLiteral("prisoners"), Theme::rgb(0.5, 0.12, 0.55)},
            {QStringLiteral("فراری‌ها"), QStringLiteral("fled"), Theme::rgb(0.42, 0.3, 0.12)},
            {QStringLiteral("بازگشته از جنگ"), QStringLiteral("returned"), Theme::rgb(0.05, 0.48, 0.12)}};
}

// Without a body or a layout the child is left as it was, neither reparented nor shown in the
// page.
void add_to_body(QWidget *body, QWidget *child) {
    if (body && body->layout()) {
        child->setParent(body);
        body->layout()->addWidget(child);
    }
}

// The label is returned so that a caller can recolour it: the battle page does, the page for other
// kinds keeps the colour it was made with.
QLabel *section_title(const MainContext &context, const QString &title, QWidget *body) {
    QLabel *label = _create_profile_section_title(context, title);
    add_to_body(body, label);
    return label;
}

} // namespace

// Marks the report read, empties the mail body and fills it again with a back button and the page
// for the report's kind. The report comes by non-const reference because its unread flag is
// cleared in the caller's own object. That and the badge update come before the body check, so
// they happen even when there is no body to draw in; the signal at the end is then not sent.
void MailTab::_show_battle_report_details(BattleReport &report) {
    report.unread = false;
    if (auto &state = m_context.game_manager().state)
        state->battle_reports_mark.bump();
    // The page is drawn at once; the server's answer only brings the counts.
    if (m_context.is_authenticated() && !report.id.isEmpty())
        _mark_online_report_read(report.id);
    // No count of mail is negative, so -1 keeps the remembered number from passing for the current
    // one when the badge is updated.
    last_unread_mail_count = -1;
    _update_mail_unread_badge();

    QWidget *body = mail_body();
    if (!body || !body->layout())
        return;
    // Made before the first change to the body and alive until the function returns, so it spans
    // the retiring of old controls, the whole fill and the signal.
    QuietFill quiet(m_context, body);
    // Has to run before the back button is made: the button is a child of the body from its
    // construction and would be retired along with the old page.
    retire_child_controls(body);
    // The new page reuses the scroll area of the page before it, so a position left far down the
    // list would otherwise carry over.
    if (QScrollArea *scroll = mail_scroll())
        scroll->verticalScrollBar()->setValue(0);
    auto *back = new QPushButton(QStringLiteral("بازگشت به گزارش‌ها"), body);
    back->setObjectName(QStringLiteral("ReportBackButton"));
    back->setMinimumHeight(48);
    back->setFocusPolicy(Qt::NoFocus);
    back->setCursor(Qt::PointingHandCursor);
    MainContext::_apply_gold_button_theme(back);
    connect(back, &QPushButton::clicked, this, [this] { _refresh_mail_ui(); });
    body->layout()->addWidget(back);

    // A report with an empty kind counts as a battle. Any kind that is neither this nor "spy" gets
    // the general page, so a new kind shows up there without a change here.
    if (report.kind == QLatin1String("battle") || report.kind.isEmpty()) {
        _add_battle_report_summary(report);
        _add_battle_force_tables(report);
    } else if (report.kind == QLatin1String("spy")) {
        _show_spy_report_details(report);
    } else {
        _add_other_kind_report(report);
    }
    // Sent last, so a directly connected listener finds the finished page in the body.
    emit report_details_shown(report.id);
}

// Builds the card from the top down: time, heading, the two sides around the outcome, six rows of
// totals, then loot and rewards. The card has no parent while it is filled and enters the body
// only in the last step.
void MailTab::_add_battle_report_summary(const BattleReport &report) {
    QWidget *body = mail_body();
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("BattleSummaryCard"));
    MainContext::_apply_gold_panel_theme(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    QLabel *time = text_label(report.time, 17, Theme::colour(Theme::Role::text_brown), card, true);
    time->setObjectName(QStringLiteral("BattleReportTime"));
    column->addWidget(time);
    QLabel *heading =
        text_label(QStringLiteral("گزارش نبرد"), 28, Theme::colour(Theme::Role::text_dark_brown), card);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);

    const GameData &data = m_context.game_data();
    // A report without a unit list is summed as an empty list. Both totals have to exist before
    // report_side_xp, which takes them along with the report.
    const SideTotals attacker =
        _report_unit_totals(report.attacker_units.value_or(std::vector<ReportUnitRow>{}), data);
    const SideTotals defender =
        _report_unit_totals(report.defender_units.value_or(std::vector<ReportUnitRow>{}), data);
    const SideXp xp = report_side_xp(report, attacker, defender);

    // Left to right whatever the text's direction: the defender at the left.
    auto *sides = new QWidget(card);
    sides->setObjectName(QStringLiteral("BattleSidesRow"));
    auto *sides_row = new QBoxLayout(QBoxLayout::LeftToRight, sides);
    sides_row->setContentsMargins(0, 0, 0, 0);
    sides_row->setSpacing(8);
    // A missing name falls back to the role's word, so the block then shows the same word as name
    // and as role. A missing id becomes an empty string, which makes a click on the name search by
    // the shown name instead.
    QWidget *defender_block = _create_report_side_name(
        report.defender_name.value_or(QStringLiteral("مدافع")), QStringLiteral("مدافع"), DEFENDER_BLUE,
        report.defender_id.value_or(QString()), xp.defender, defender.nominal_power_lost);
    defender_block->setObjectName(QStringLiteral("DefenderBlock"));
    sides_row->addWidget(defender_block, 1);
    auto *result = new QWidget(sides);
    auto *result_column = new QVBoxLayout(result);
    result_column->setContentsMargins(0, 0, 0, 0);
    QLabel *outcome =
        text_label(report.victory ? QStringLiteral("پیروزی") : QStringLiteral("شکست"), 26,
                   report.victory ? Theme::rgb(0.88, 0.68, 0.25) : Theme::rgb(0.86, 0.16, 0.1), result);
    outcome->setObjectName(QStringLiteral("BattleOutcome"));
    outcome->setAlignment(Qt::AlignCenter);
    result_column->addWidget(outcome);
    QLabel *versus =
        text_label(QStringLiteral("VS"), 40, Theme::colour(Theme::Role::text_dark_brown), result, true);
    versus->setAlignment(Qt::AlignCenter);
    result_column->addWidget(versus);
    // The sides have stretch 1 and the outcome 0, so the middle takes the width it asks for and
    // the two blocks divide the rest evenly.
    sides_row->addWidget(result, 0, Qt::AlignVCenter);
    QWidget *attacker_block = _create_report_side_name(
        report.attacker_name.value_or(QStringLiteral("مهاجم")), QStringLiteral("مهاجم"), ATTACKER_RED,
        report.attacker_id.value_or(QString()), xp.attacker, attacker.nominal_power_lost);
    attacker_block->setObjectName(QStringLiteral("AttackerBlock"));
    sides_row->addWidget(attacker_block, 1);
    column->addWidget(sides);

    // The defender's value comes first in each of these calls, to match the block at the left.
    // Both parameters are qint64, so swapped arguments would compile and just put the figures
    // under the wrong side.
    _add_battle_summary_row(card, QStringLiteral("تعداد کل نیروها"), defender.initial, attacker.initial);
    _add_battle_summary_row(card, QStringLiteral("تلفات"), defender.dead, attacker.dead);
    _add_battle_summary_row(card, QStringLiteral("مجروحان"), defender.wounded, attacker.wounded);
    _add_battle_summary_row(card, QStringLiteral("اسیران"), defender.prisoners, attacker.prisoners);
    _add_battle_summary_row(card, QStringLiteral("فراری‌ها"), defender.fled, attacker.fled);
    _add_battle_summary_row(card, QStringLiteral("بازگشتگان از جنگ"), defender.returned, attacker.returned);

    _add_battle_report_loot(card, report);
    _add_rebel_battle_report_rewards(card, report);
    add_to_body(body, card);
}

void MailTab::_add_battle_summary_row(QWidget *container, const QString &row_title, qint64 defender_value,
                                      qint64 attacker_value) {
    if (!container || !container->layout())
        return;
    auto *row = new QWidget(container);
    row->setObjectName(QStringLiteral("BattleSummaryRow"));
    auto *line = new QBoxLayout(QBoxLayout::LeftToRight, row);
    line->setContentsMargins(4, 0, 4, 0);
    QLabel *left = text_label(QString::number(defender_value), 22, DEFENDER_FIGURE, row, true);
    left->setObjectName(QStringLiteral("DefenderFigure"));
    line->addWidget(left, 1);
    // Nothing beside another control wraps: a row's height for its width is
    // only guessed, and a guess a line short lets what follows overlap.
    QLabel *title = text_label(row_title, 18, Theme::colour(Theme::Role::text_dark_brown), row, false, false);
    title->setObjectName(QStringLiteral("SummaryRowTitle"));
    title->setAlignment(Qt::AlignCenter);
    // With stretches of 1, 2 and 1 the title gets about half the row and each figure about a
    // quarter, so the titles line up from row to row whatever the length of the numbers.
    line->addWidget(title, 2);
    QLabel *right = text_label(QString::number(attacker_value), 22, ATTACKER_FIGURE, row, true);
    right->setObjectName(QStringLiteral("AttackerFigure"));
    // AlignAbsolute keeps the figure at the right edge even in a right-to-left label. The vertical
    // part is given again because setAlignment replaces the whole value.
    right->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    line->addWidget(right, 1);
    container->layout()->addWidget(row);
}

// Stacks one side's name, XP pill, coloured underline, role and lost power in a block without a
// parent; the caller's layout takes it in. The name is a button, and a click on it leads to
// _open_battle_side_profile.
QWidget *MailTab::_create_report_side_name(const QString &player_name, const QString &role_text,
                                           const QColor &side_colour, const QString &player_id, qint64 xp,
                                           double nominal_power_lost) {
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *name = new ElidingButton(player_name, block);
    name->setObjectName(QStringLiteral("ReportSideName"));
    name->setFocusPolicy(Qt::NoFocus);
    name->setCursor(Qt::PointingHandCursor);
    {
        using S = ThemeRecord::StyleRole;
        using C = ThemeRecord::ColourRole;
        // The record is filled first and set once. Seven separate ControlTheme calls, four for
        // boxes and three for colours, would each copy the record, compare it and ask for a
        // repaint.
        ThemeRecord record;
        const StyleBox flat =
            StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 4, QMargins(4, 0, 4, 0));
        // The states share one clear box, so hovering or pressing changes nothing but the text
        // colour.
        for (S role : {S::normal, S::hover, S::pressed, S::focus})
            record.set_style(role, flat);
        record.set_colour(C::font_color, side_colour);
        // Setting a hover colour also makes set_record turn on WA_Hover for the button.
        record.set_colour(C::font_hover_color, lighter_by(side_colour, 0.18));
        record.set_colour(C::font_pressed_color, lighter_by(side_colour, 0.18));
        ControlTheme::set_record(name, record);
    }
    Typography::set_text_size(name, 22);
    // Ignored drops the name's own width from the layout's sums. Otherwise a long name would widen
    // its block and push the other side out of its half; the minimum of 40 keeps the button from
    // shrinking to nothing.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    name->setMinimumWidth(40);
    const QString id = player_id;
    const QString shown_name = player_name;
    // The lambda holds its own copies of both strings, since the references passed in do not last
    // until a click.
    connect(name, &QPushButton::clicked, this,
            [this, id, shown_name] { _open_battle_side_profile(id, shown_name); });
    column->addWidget(name);

    // The XP under the name: beside it a long name would leave neither room.
    auto *pill = new QFrame(block);
    pill->setObjectName(QStringLiteral("ReportXpPill"));
    // A frame takes its inner room from this box: border 1 plus margins 6 and 1 make 7 pixels at
    // the left and right and 2 at the top and bottom. That is why the row layout inside the pill
    // has zero margins of its own.
    ControlTheme::set_style(pill, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(0.42, 0.2, 0.62), Theme::rgb(0.3, 0.12, 0.45), 1, 10,
                                           QMargins(6, 1, 6, 1)));
    auto *pill_row = new QHBoxLayout(pill);
    pill_row->setContentsMargins(0, 0, 0, 0);
    pill_row->setSpacing(3);
    // Without the picture the pill holds the text alone, with no gap kept for an icon.
    if (m_context.asset_exists(QLatin1String(MainContext::XP_ICON_PATH))) {
        auto *icon = new TextureRect(pill);
        icon->setFixedSize(20, 20);
        icon->load(QLatin1String(MainContext::XP_ICON_PATH));
        pill_row->addWidget(icon);
    }
    QLabel *xp_text =
        text_label(QStringLiteral("+") + GameFormulas::format_resource_amount(static_cast<double>(xp)), 16,
                   QColor(Qt::white), pill, true);
    xp_text->setObjectName(QStringLiteral("ReportXpText"));
    pill_row->addWidget(xp_text);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(pill, 0, Qt::AlignHCenter);

    auto *underline = new QFrame(block);
    underline->setFixedHeight(2);
    // A radius of 1 is half the line's height of 2, which rounds its ends. The border has width 0,
    // so its colour plays no part.
    ControlTheme::set_style(underline, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(side_colour, side_colour, 0, 1));
    column->addWidget(underline);
    QLabel *role = text_label(role_text, 18, Theme::colour(Theme::Role::text_brown), block, false, false);
    // Under the name and the pill, centred like them: on a wide card a
    // right-aligned role of the defender stood by the attacker's VS.
    role->setAlignment(Qt::AlignCenter);
    column->addWidget(role);
    QLabel *lost = text_label(
        QStringLiteral("کاهش قدرت اسمی: %1").arg(GameFormulas::format_resource_amount(nominal_power_lost)),
        14, Theme::rgb(0.75, 0.1, 0.06), block, false, true);
    // A side's block is a third of a phone's card: the line takes two.
    lost->setObjectName(QStringLiteral("ReportPowerLost"));
    lost->setMinimumWidth(0);
    QSizePolicy lost_policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A newly made policy has height-for-width switched off. As it replaces the label's own,
    // leaving this out would stop the layout from asking how tall the wrapped text is at the width
    // it really gets.
    lost_policy.setHeightForWidth(true);
    lost->setSizePolicy(lost_policy);
    lost->setAlignment(Qt::AlignCenter);
    column->addWidget(lost);
    return block;
}

// Looks for the profile in three places and shows the first hit: the server, if there is an id and
// the player is signed in, then the local game by id, then the local game by name. If all fail,
// nothing opens. The strings are taken by value because the coroutine outlives the call, and the
// button whose click passed them may be gone before the answer arrives.
QCoro::Task<void> MailTab::_open_battle_side_profile(QString player_id, QString player_name) {
    QPointer<MailTab> self(this);
    // A QCoro task starts running at once, so this takes effect within the click itself, before
    // the wait for the server.
    m_context._block_followup_touch(260);
    const auto show = [this](const nlohmann::ordered_json &record) {
        // With no hook set a found profile is dropped silently, and the search still ends there.
        if (m_context.hooks.show_player_profile)
            m_context.hooks.show_player_profile(record);
    };
    if (!player_id.isEmpty()) {
        if (m_context.is_authenticated()) {
            const ApiResult answer = co_await m_context.online_client().fetch_player_profile(player_id);
            // The tab may be destroyed during the wait. This test has to come before any use of a
            // member, and that includes show, which captures this.
            if (!self)
                co_return;
            // A failed answer is no end: control drops to the local lookup by the same id.
            if (answer.ok) {
                show(answer.data_object());
                co_return;
            }
        }
        if (const std::optional<PlayerProfile> profile =
                m_context.game_manager().get_player_profile(player_id)) {
            nlohmann::ordered_json record;
            // The local profile is turned into JSON so that the hook gets the same kind of value
            // as from the server.
            to_json(record, *profile);
            show(record);
            co_return;
        }
    }
    if (const std::optional<PlayerProfile> profile =
            m_context.game_manager().get_player_profile_by_name(player_name)) {
        nlohmann::ordered_json record;
        to_json(record, *profile);
        show(record);
    }
}

// Adds a titled table for each side that has units, the attacker first. A side with no list or an
// empty one gets neither title nor table.
void MailTab::_add_battle_force_tables(const BattleReport &report) {
    QWidget *body = mail_body();
    const std::vector<ReportUnitRow> none;
    if (!report.attacker_units.value_or(none).empty()) {
        Theme::set_text_colour(section_title(m_context, QStringLiteral("نیروهای مهاجم"), body),
                               Theme::rgb(0.96, 0.76, 0.3));
        // The list can be dereferenced because the test above found it not empty, which a missing
        // one never is. The flag given to report_players_side names the table's side: true for the
        // attacker, false for the defender.
        _add_report_units_table(*report.attacker_units, report.attacker_has_commander.value_or(false), report,
                                report_players_side(report, true));
    }
    if (!report.defender_units.value_or(none).empty()) {
        Theme::set_text_colour(section_title(m_context, QStringLiteral("نیروهای مدافع"), body),
                               Theme::rgb(0.96, 0.76, 0.3));
        _add_report_units_table(*report.defender_units, report.defender_has_commander.value_or(false), report,
                                report_players_side(report, false));
    }
}

// Turns each report row into figures by key and hands them to the shared force table. Both page
// kinds with unit lists end here, so a change to the keys or the commander column shows on both.
void MailTab::_add_report_units_table(const std::vector<ReportUnitRow> &rows, bool has_commander,
                                      const BattleReport &report, bool players_side) {
    QList<ForceUnitRow> filled;
    for (const ReportUnitRow &row : rows) {
        // The figures are read from the filled row, not from the report's raw one. They go in as
        // double, which holds whole numbers exactly up to 2^53.
        const FilledUnitRow figures = fill_unit_row(row);
        filled.append({figures.unit_id,
                       {{QStringLiteral("initial"), double(figures.initial)},
                        {QStringLiteral("dead"), double(figures.dead)},
                        {QStringLiteral("wounded"), double(figures.wounded)},
                        {QStringLiteral("prisoners"), double(figures.prisoners)},
                        {QStringLiteral("fled"), double(figures.fled)},
                        {QStringLiteral("returned"), double(figures.returned)}}});
    }
    // The commander's values are worked out only when the side had a commander; otherwise the
    // table gets an empty set.
    QFrame *table = _create_force_status_table(m_context, filled, force_row_specs(), has_commander,
                                               has_commander ? commander_column_values(report, players_side)
                                                             : ForceValues{});
    add_to_body(mail_body(), table);
}

void MailTab::_add_other_kind_report(const BattleReport &report) {
    QWidget *body = mail_body();
    const QString title = report.title.isEmpty() ? QStringLiteral("گزارش نبرد") : report.title;
    const QString time = report.time.isEmpty() ? QStringLiteral("نامشخص") : report.time;
    // The time is wrapped before it joins the Persian label: in right-to-left text a date and an
    // hour parted by a space would otherwise trade places.
    add_to_body(body, two_line_header(title, report.victory ? GREEN : RED,
                                      QStringLiteral("زمان گزارش: ") + left_to_right(time)));

    section_title(m_context, QStringLiteral("خلاصه عملیات"), body);
    _add_report_table_row(body, QStringLiteral("نوع عملیات"), _report_kind_title(report.kind));
    // Any side other than "attack", an empty one too, is shown as the defender.
    _add_report_table_row(body, QStringLiteral("نقش شما"),
                          report.side == QLatin1String("attack") ? QStringLiteral("مهاجم")
                                                                 : QStringLiteral("مدافع"));
    _add_report_table_row(body, QStringLiteral("نتیجه"),
                          report.victory ? QStringLiteral("پیروزی") : QStringLiteral("شکست"),
                          report.victory ? GREEN : RED);

    section_title(m_context, QStringLiteral("جزئیات"), body);
    // A missing, zero or negative amount adds no row, and passing the test proves there is a value
    // to dereference: 35 gives "+35", 0 gives nothing.
    if (report.xp_earned.value_or(0) > 0)
        _add_report_table_row(body, QStringLiteral("XP کسب‌شده"),
                              QStringLiteral("+%1").arg(*report.xp_earned), PURPLE);
    // The amount is stored as a positive number and gets its minus sign only in the text: a damage
    // of 12 is shown with "-12".
    if (report.commander_damage.value_or(0) > 0)
        _add_report_table_row(body, QStringLiteral("آسیب فرمانده"),
                              QStringLiteral("-%1 سلامتی").arg(*report.commander_damage), RED);
    // A report that does not say whether the commander died counts as one where he lived.
    if (report.commander_died.value_or(false))
        _add_report_table_row(body, QStringLiteral("وضعیت فرمانده"),
                              QStringLiteral("کشته شد؛ زمان احیا ۲۴ ساعت"), RED);
    // Rows read from the report's body follow the fixed ones, in the order report_body_rows
    // returns them.
    for (const BodyRow &row : report_body_rows(report.body, QStringLiteral("اطلاعات")))
        _add_report_table_row(body, row.label, row.value);

    const std::vector<ReportUnitRow> none;
    // As on the battle page, a side without units is left out whole, so a report of a kind that
    // carries no forces ends with its details.
    if (!report.attacker_units.value_or(none).empty()) {
        section_title(m_context, QStringLiteral("نیروهای مهاجم"), body);
        _add_report_units_table(*report.attacker_units, report.attacker_has_commander.value_or(false), report,
                                report_players_side(report, true));
    }
    if (!report.defender_units.value_or(none).empty()) {
        section_title(m_context, QStringLiteral("نیروهای مدافع"), body);
        _add_report_units_table(*report.defender_units, report.defender_has_commander.value_or(false), report,
                                report_players_side(report, false));
    }
}
