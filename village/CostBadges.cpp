/*
 * Shows what a payment took from each resource as a badge under that resource's label.
 * _show_cost_notification picks the amounts and labels worth a badge, places one badge for each
 * and starts it. From there the badge runs alone: a timeline hands elapsed milliseconds to
 * set_time, look_at turns them into opacity, scale and rise, and paintEvent draws that look. No
 * list of badges is kept, so a new payment neither replaces nor waits for the badges of an earlier
 * one.
 */
#include "village/CostBadges.h"

#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "rules/ResourceAmounts.h"
#include "state/GameManager.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TEXT_SIZE = 27;
constexpr int OUTLINE = 3;
// The lowest ring reaches SHADOW + 2 = 9 px below the panel, which has to stay within ROOM or the
// widget's edge would cut it.
constexpr int SHADOW = 7;
constexpr QSize MINIMUM_PANEL{86, 38};
constexpr int MARGIN_X = 10;
constexpr int MARGIN_Y = 5;
// Room around the panel for the shadow, the overshoot and the rise.
constexpr int ROOM = 16;
constexpr double RISE_ROOM = CostBadge::RISE;
constexpr int LABEL_GAP = 6;
// A badge's panel keeps this far inside the screen's sides.
constexpr int SCREEN_INSET = 4;

// The part of `widget` the player sees, in the root's coordinates: cut by
// every control it lies in (a header scrolled sideways, say) and by the
// screen; empty when it or a control around it is hidden.
QRect seen_part(const QWidget *widget, const QWidget *root) {
    // isVisibleTo looks only at the controls between the widget and the root, so a root that is
    // not on screen yet does not make the result empty.
    if (!widget->isVisibleTo(root))
        return {};
    QRect seen(widget->mapTo(root, QPoint(0, 0)), widget->size());
    // A label covering x 350 to 449 in a header covering 0 to 399 comes out as 350 to 399, 50 px
    // wide.
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        seen &= QRect(up->mapTo(root, QPoint(0, 0)), up->size());
    return seen & root->rect();
}

QFont badge_font(const QFont &base) {
    QFont font = base;
    font.setPixelSize(TEXT_SIZE);
    return font;
}

} // namespace

CostBadge::CostBadge(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) {
    setObjectName(QStringLiteral("CostNotification"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // Set before measuring, since paintEvent draws with this same font and the panel must fit it.
    setFont(badge_font(font()));
    const QFontMetrics metrics(font());
    // OUTLINE is added once because the stroke reaches half its width past the text on each side.
    // A text 50 px wide needs 50 + 20 + 3 = 73 and gets the minimum of 86; one of 90 px gets 113.
    m_panel = QSize(std::max(MINIMUM_PANEL.width(), metrics.horizontalAdvance(text) + 2 * MARGIN_X + OUTLINE),
                    std::max(MINIMUM_PANEL.height(), metrics.height() + 2 * MARGIN_Y));
    // The room for the rise is added once, above the panel. A panel of 86 x 38 makes a widget of
    // 118 x 88.
    resize(m_panel.width() + 2 * ROOM, m_panel.height() + 2 * ROOM + int(RISE_ROOM));
    m_look = look_at(0);
}

// A pure function of time; values outside 0 to TOTAL_MSEC give the first or last look. The fade
// starts at 300 + 4200 = 4500 ms. At 5075 ms it is half through: InSine gives about 0.29, so
// opacity is 0.71 and the rise about 5.3 px.
CostBadge::Look CostBadge::look_at(int msec) {
    Look look;
    const double t = double(std::clamp(msec, 0, TOTAL_MSEC));
    look.opacity = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::min(1.0, t / FADE_IN_MSEC));
    // OutBack runs past 1 before it settles, so the badge is briefly about 2% larger than its
    // final size.
    QEasingCurve grow(QEasingCurve::OutBack);
    look.scale = START_SCALE + (1.0 - START_SCALE) * grow.valueForProgress(std::min(1.0, t / GROW_MSEC));
    const double fade_start = GROW_MSEC + HOLD_MSEC;
    if (t > fade_start) {
        const double out =
            QEasingCurve(QEasingCurve::InSine).valueForProgress((t - fade_start) / FADE_OUT_MSEC);
        look.opacity = 1.0 - out;
        look.rise = RISE * out;
    }
    return look;
}

void CostBadge::set_time(int msec) {
    m_look = look_at(msec);
    update();
}

// For a point at (200, 60) and a widget 118 px wide, the widget moves to (141, 26) and the panel's
// top lies 34 px lower, at 60.
void CostBadge::place_top_centre(QPointF point) {
    m_top_centre = point;
    // The panel rests ROOM + RISE_ROOM below the widget's top, so it can rise.
    move(qRound(point.x() - width() / 2.0), qRound(point.y() - ROOM - RISE_ROOM));
}

// Start, end and duration use the same numbers, so the linear animation's value is the elapsed
// time itself. The timeline is a child of the badge and goes with it if the badge is destroyed
// early.
void CostBadge::start() {
    auto *timeline = new QVariantAnimation(this);
    timeline->setStartValue(0);
    timeline->setEndValue(TOTAL_MSEC);
    timeline->setDuration(TOTAL_MSEC);
    connect(timeline, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { set_time(value.toInt()); });
    connect(timeline, &QVariantAnimation::finished, this, &QObject::deleteLater);
    timeline->start(QAbstractAnimation::DeleteWhenStopped);
}

void CostBadge::paintEvent(QPaintEvent *) {
    if (m_look.opacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_look.opacity);
    // The origin moves to the panel's centre so that scaling grows it evenly. The rise shifts the
    // drawing inside the widget, which itself stays put.
    const QPointF centre(width() / 2.0, ROOM + RISE_ROOM + m_panel.height() / 2.0 - m_look.rise);
    painter.translate(centre);
    painter.scale(m_look.scale, m_look.scale);
    const QRectF panel(-m_panel.width() / 2.0, -m_panel.height() / 2.0, m_panel.width(), m_panel.height());
    // A soft shadow: rings that fade outwards.
    painter.setPen(Qt::NoPen);
    // The rings overlap: next to the panel all seven lie on each other, at the rim just one, which
    // makes the shadow fade.
    for (int ring = SHADOW; ring > 0; --ring) {
        painter.setBrush(QColor(0, 0, 0, 14));
        painter.drawRoundedRect(panel.adjusted(-ring, -ring + 2, ring, ring + 2), 12 + ring, 12 + ring);
    }
    painter.setBrush(QColor::fromRgbF(0.25f, 0.025f, 0.018f, 0.96f));
    painter.setPen(QPen(QColor::fromRgbF(0.95f, 0.35f, 0.15f), 2));
    painter.drawRoundedRect(panel.adjusted(1, 1, -1, -1), 12, 12);

    const QFontMetricsF metrics(font());
    const double text_width = metrics.horizontalAdvance(m_text);
    QPainterPath path;
    // addText takes the baseline, so the ascent is added to the top of the centred line.
    path.addText(QPointF(-text_width / 2.0, -metrics.height() / 2.0 + metrics.ascent()), font(), m_text);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(QColor::fromRgbF(0.18f, 0.02f, 0.01f), OUTLINE, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The outline goes first and the fill covers its inner half, leaving the letters at full
    // weight.
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1.0f, 0.76f, 0.68f));
    painter.drawPath(path);
}

CostBadges::CostBadges(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

void CostBadges::_show_cost_notification(const ResourceAmounts &cost) {
    QWidget *root = m_context.screen_root();
    if (!root)
        return;
    const std::array<std::pair<double, QLabel *>, 4> shown{{
        {cost.wood, m_context.wood_label},
        {cost.clay, m_context.clay_label},
        {cost.iron, m_context.iron_label},
        {cost.food, m_context.food_label},
    }};
    for (const auto &[amount, label] : shown) {
        // Written as a negation so that a NaN amount is skipped too.
        if (!(amount > 0.0) || !label)
            continue;
        // A label the player cannot see (hidden, or mostly scrolled away)
        // gets no badge: it would point at nothing, or at another box.
        const QRect seen = seen_part(label, root);
        // At least half of the label's width must show: 50 of 100 px still gets a badge, 49 does
        // not.
        if (seen.isEmpty() || 2 * seen.width() < label->width())
            continue;
        auto *badge = new CostBadge(QStringLiteral("-") + GameManager::format_resource_amount(amount), root);
        m_context.add_overlay(badge, LayerHost::COST_BADGES);
        // Under the part that shows, its panel whole on the screen.
        const double half = badge->panel_size().width() / 2.0;
        const double low = half + SCREEN_INSET;
        // std::clamp needs low <= high, so on a screen narrower than the panel the left limit
        // wins. On a 400 px screen an 86 px panel may be centred from 47 to 353.
        const double high = std::max(low, root->width() - half - SCREEN_INSET);
        const double centre = std::clamp(seen.left() + seen.width() / 2.0, low, high);
        // Uses top plus height, because QRect::bottom() lies one pixel higher.
        badge->place_top_centre(QPointF(centre, seen.top() + seen.height() + LABEL_GAP));
        badge->start();
    }
}
