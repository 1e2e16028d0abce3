/*
 * Turns the player's armies, incoming attacks and incoming supports into alert groups, and does
 * the arithmetic that places their buttons and popup. collect makes an entry per movement through
 * timed, gives it a title and sorts it into one of three lists, which append turns into groups.
 * structure_signature reduces that result to a string that can be compared between calls. The
 * rectangle functions work on plain numbers and share nothing with the grouping. Nothing here
 * keeps state between calls: the clock comes in as milliseconds, and the same input gives the same
 * output.
 */
#include "military/ArmyAlertGroups.h"

#include <algorithm>
#include <cmath>

namespace ArmyAlertGroups {

QColor hostile_colour() {
    return QColor::fromRgbF(0.88f, 0.06f, 0.035f);
}
QColor outgoing_colour() {
    return QColor::fromRgbF(0.06f, 0.34f, 0.92f);
}
QColor support_colour() {
    return QColor::fromRgbF(0.05f, 0.62f, 0.16f);
}

namespace {

const QString UNKNOWN_VILLAGE = QStringLiteral("دهکده ناشناس");

// Swaps an empty name for the fixed text, so a title never ends in a blank. The overload below
// maps an absent name to an empty one first, so both cases read the same.
QString or_unknown(const QString &name) {
    return name.isEmpty() ? UNKNOWN_VILLAGE : name;
}
QString or_unknown(const std::optional<QString> &name) {
    return or_unknown(name.value_or(QString()));
}

// A record without times (0 on the clock) has nothing left and has not moved.
Entry timed(qint64 departure, qint64 arrival, qint64 now) {
    // The missing arrival is filled in first and the missing departure after it. With both missing
    // they are equal, and the span of at least 1 below keeps the division from being by zero.
    if (arrival <= 0)
        arrival = now;
    if (departure <= 0)
        departure = now;
    Entry entry;
    // Rounding up keeps a movement at 1 until it has really arrived: with now 10000 and arrival
    // 12500 the 2.5 seconds left show as 3. An arrival already past gives a negative figure, which
    // is raised to 0.
    entry.remaining = std::max<qint64>(0, qint64(std::ceil(double(arrival - now) / 1000.0)));
    const double span = double(std::max<qint64>(arrival - departure, 1));
    // With departure 4000, arrival 12500 and now 10000 this is 6000 / 8500, about 70.6 percent.
    // The clamp covers a clock before the departure or after the arrival.
    entry.progress = std::clamp(double(now - departure) / span * 100.0, 0.0, 100.0);
    return entry;
}

// collect uses this to put such marches in the support group even on their way out, together with
// the armies coming home.
bool is_support_mission(const QString &mission) {
    return mission == u"support" || mission == u"camp" || mission == u"camp_support";
}

QString own_title(const ArmyMovement &army) {
    const QString target = or_unknown(army.target_name);
    // The state is looked at before the mission, so an army on its way back reads as returning
    // whatever it was sent for.
    if (army.state == QStringLiteral("returning"))
        return QStringLiteral("بازگشت نیرو از %1").arg(target);
    const QString &mission = army.mission;
    if (mission == u"support")
        return QStringLiteral("نیروی کمکی به %1").arg(target);
    if (mission == u"camp")
        return QStringLiteral("اعزام برای برپایی %1").arg(target);
    if (mission == u"camp_support")
        return QStringLiteral("اعزام نیرو به %1").arg(target);
    if (mission == u"spy")
        return QStringLiteral("جاسوسی از %1").arg(target);
    // Any mission not named above gets the attack title, an empty one included.
    return QStringLiteral("حمله به %1").arg(target);
}

void append(std::vector<Group> &groups, const QString &id, std::vector<Entry> entries, const QColor &colour,
            const QString &tooltip, const QString &icon) {
    // Dropping an empty list here means a group always has a first entry, which the read of
    // front() below relies on.
    if (entries.empty())
        return;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.remaining < b.remaining; });
    // The entries are moved into the group here, so from now on they must be read through the
    // group and not through the parameter.
    Group group{id, std::move(entries), 0, colour, tooltip, icon};
    // Right only because the entries were sorted first: the front one has the least time left.
    group.nearest = group.entries.front().remaining;
    groups.push_back(std::move(group));
}

} // namespace

std::vector<Group> collect(const ArmyList &armies, const std::vector<IncomingMovement> &incoming_attacks,
                           const std::vector<IncomingMovement> &incoming_supports, qint64 now_msec) {
    std::vector<Entry> hostile;
    std::vector<Entry> outgoing;
    std::vector<Entry> support;
    for (const IncomingMovement &attack : incoming_attacks) {
        Entry entry = timed(attack.departure_time, attack.arrival_time, now_msec);
        entry.title = QStringLiteral("حمله از طرف %1").arg(or_unknown(attack.attacker_name));
        entry.follow_kind = QStringLiteral("incoming");
        entry.movement_id = attack.movement_id.value_or(QString());
        hostile.push_back(std::move(entry));
    }
    for (const auto &record : armies) {
        if (!record)
            continue;
        const ArmyMovement &army = *record;
        Entry entry = timed(army.departure_time, army.arrival_time, now_msec);
        entry.title = own_title(army);
        entry.follow_kind = QStringLiteral("army");
        entry.movement_id = army.id.value_or(QString());
        // Coming home or a support mission decides the group. An attack therefore starts in the
        // outgoing list and changes to the support list once its state is returning.
        const bool homeward = army.state == QStringLiteral("returning") || is_support_mission(army.mission);
        (homeward ? support : outgoing).push_back(std::move(entry));
    }
    for (const IncomingMovement &help : incoming_supports) {
        Entry entry = timed(help.departure_time, help.arrival_time, now_msec);
        // The sender is named by the first of source name, village name and a fixed text that is
        // not empty. An absent name is turned into an empty one, so one test covers both.
        QString from = help.source_name.value_or(QString());
        if (from.isEmpty())
            from = help.village_name.value_or(QString());
        if (from.isEmpty())
            from = QStringLiteral("دهکده متحد");
        entry.title = QStringLiteral("نیروی کمکی از %1").arg(from);
        entry.follow_kind = QStringLiteral("incoming_support");
        entry.movement_id = help.movement_id.value_or(QString());
        support.push_back(std::move(entry));
    }

    const QString swords = QStringLiteral("Assets/Icons/swords.svg");
    std::vector<Group> groups;
    // The order of these three calls is the order that groups with equal times keep.
    append(groups, QStringLiteral("hostile"), std::move(hostile), hostile_colour(),
           QStringLiteral("حمله‌های ورودی"), swords);
    append(groups, QStringLiteral("outgoing"), std::move(outgoing), outgoing_colour(),
           QStringLiteral("حمله‌های اعزامی شما"), swords);
    append(groups, QStringLiteral("support"), std::move(support), support_colour(),
           QStringLiteral("نیروهای کمکی و بازگشتی"), QStringLiteral("Assets/Icons/shield.svg"));
    // Must be stable for that order to hold. With hostile at 40, outgoing at 15 and support at 40
    // the result is outgoing, hostile, support.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.nearest < b.nearest; });
    return groups;
}

// Two attacks and one support give "hostile:2;support:1;". Times and titles are left out, so a
// ticking countdown alone does not change it, but one group overtaking another does.
QString structure_signature(const std::vector<Group> &groups) {
    QString signature;
    for (const Group &group : groups)
        signature += group.id + u':' + QString::number(group.entries.size()) + u';';
    return signature;
}

QRect popup_rect(int index, int entries, int viewport_width) {
    // A viewport of 360 gives 236, one of 300 gives 176 raised to 190, and one of 500 gives 376
    // cut to 320.
    const int width = std::clamp(viewport_width - POPUP_WIDTH_MARGIN, POPUP_MIN_WIDTH, POPUP_MAX_WIDTH);
    // Each step down the column is 46 + 5, so index 2 starts at 184 + 102 = 286. Two cards make
    // the height 18 + 184 = 202.
    return QRect(COLUMN_RIGHT, COLUMN_TOP + (BUTTON_HEIGHT + BUTTON_SPACING) * index, width,
                 POPUP_BASE_HEIGHT + POPUP_CARD_HEIGHT * entries);
}

int clear_of_column(const QRect &column, const QRect &line, int gap) {
    if (column.isEmpty() || line.isEmpty())
        return 0;
    // QRect's top and bottom are both inside the rectangle, so sharing a single pixel row already
    // counts as level.
    const bool level = column.top() <= line.bottom() && line.top() <= column.bottom();
    if (!level)
        return 0;
    // right() is the last pixel inside the column, hence the + 1. A column ending at 115 with a
    // gap of 6 pushes a line starting at 0 in by 122; a line that starts beyond that needs
    // nothing.
    return std::max(0, column.right() + 1 + gap - line.left());
}

std::vector<FlowLine> flow_lines(const QRect &row, const std::vector<QRect> &covers, int buttons, int widest,
                                 int line_height, int spacing) {
    std::vector<FlowLine> lines;
    // Past the covers every line is whole, so a handful of lines always ends
    // it; the cap only guards against a cover reaching down forever.
    constexpr int MOST_LINES = 16;
    // A negative number of buttons counts as none, and then no line is returned.
    int left_over = std::max(0, buttons);
    for (int index = 0; left_over > 0; ++index) {
        const QRect line(row.left(), row.top() + index * (line_height + spacing), row.width(), line_height);
        FlowLine flow;
        for (const QRect &cover : covers) {
            if (cover.isEmpty() || cover.top() > line.bottom() || line.top() > cover.bottom())
                continue;
            // The cover's centre decides which edge it pushes from. With several covers on one
            // side the largest inset wins.
            if (cover.center().x() < line.center().x())
                flow.left = std::max(flow.left, clear_of_column(cover, line, spacing));
            else
                flow.right = std::max(flow.right, line.right() + 1 + spacing - cover.left());
        }
        // The right inset may take only what the left one leaves, so covers wider than the row
        // bring the room down to 0 and not below.
        flow.left = std::clamp(flow.left, 0, row.width());
        flow.right = std::clamp(flow.right, 0, row.width() - flow.left);
        const int room = row.width() - flow.left - flow.right;
        // Tries the most buttons first. With room 300, spacing 6 and widest 90, four would get 70
        // each, so three at 96 are taken.
        for (int count = left_over; count >= 1; --count) {
            if ((room - spacing * (count - 1)) / count >= widest) {
                flow.count = count;
                break;
            }
        }
        // A row narrower than one button still shows them all, one a line.
        const bool whole = flow.left == 0 && flow.right == 0;
        // From the sixteenth line on, a line without room takes all the buttons left, so each
        // later pass lowers left_over and the loop ends.
        if (flow.count == 0 && (whole || index + 1 >= MOST_LINES))
            flow.count = index + 1 >= MOST_LINES ? left_over : 1;
        left_over -= flow.count;
        // A line that holds no button is stored too, because a line's place in the list gives its
        // vertical position.
        lines.push_back(flow);
    }
    return lines;
}

QString subtab_for_group(const QString &group_id) {
    if (group_id == u"hostile" || group_id == u"outgoing")
        return group_id;
    // The support id differs from the list's name: returning armies and incoming supports are
    // shown under "returning". An id not known here leads to "home".
    if (group_id == u"support")
        return QStringLiteral("returning");
    return QStringLiteral("home");
}

} // namespace ArmyAlertGroups
