/*
 * Draws the two troop cards, a large one for the grid and a small one with a minus button for the
 * tray, and turns mouse input into signals carrying the unit id. Neither card changes any count:
 * the owner answers the signals, possibly by replacing the cards. The press look lives in a
 * CardScale attached to the widget, so it can outlast a rebuild by passing to the new card. A drag
 * past a set distance counts as letting go.
 */
#include "military/TroopCards.h"

#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "military/CardScale.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

namespace {

QLabel *badge(const QString &text, const QString &name, QWidget *parent, int size) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Lets a press on the badge reach the card or button underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(label, size);
    Theme::set_text_colour(label, Theme::rgb(1.0, 0.95, 0.82));
    ControlTheme::set_style(
        label, ThemeRecord::StyleRole::normal,
        StyleBox::flat(Theme::rgb(0.12, 0.08, 0.04, 0.78), QColor(0, 0, 0, 0), 0, 6, QMargins(6, 1, 6, 1)));
    return label;
}

void round_button(QPushButton *button, const QColor &fill, const QColor &pressed) {
    using S = ThemeRecord::StyleRole;
    // Starts from the button's present record and writes it back whole, so entries not set here
    // are kept. Hover and focus repeat the normal look, which leaves the press as the only visible
    // change.
    ThemeRecord record = ControlTheme::record(button);
    const StyleBox normal = StyleBox::flat(fill, Theme::rgb(1.0, 0.95, 0.85), 2, 14);
    record.set_style(S::normal, normal);
    record.set_style(S::hover, normal);
    record.set_style(S::focus, normal);
    record.set_style(S::pressed, StyleBox::flat(pressed, Theme::rgb(1.0, 0.95, 0.85), 2, 14));
    record.set_colour(ThemeRecord::ColourRole::font_color, Theme::rgb(1.0, 1.0, 1.0));
    record.set_colour(ThemeRecord::ColourRole::font_pressed_color, Theme::rgb(1.0, 1.0, 1.0));
    ControlTheme::set_record(button, record);
}

} // namespace

GridTroopCard::GridTroopCard(const Figures &figures, QWidget *parent)
    : QWidget(parent), m_unit_id(figures.unit_id) {
    setObjectName(QStringLiteral("TroopCard_") + figures.unit_id);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!figures.picture_path.isEmpty())
        m_picture = PictureCache::load(figures.picture_path);

    m_picture_area = new QWidget(this);
    m_picture_area->setObjectName(QStringLiteral("PictureArea"));
    m_picture_area->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_name = badge(QString(), QStringLiteral("NameBadge"), m_picture_area, 15);
    m_name->setToolTip(figures.name);
    // The label itself holds a shortened text, so the full name is kept here for each new layout
    // to shorten afresh.
    m_name->setProperty("full_text", figures.name);

    // With 3 of 20 selected the badge reads "3 / 20"; with none selected it shows only the number
    // available.
    const QString count_text = figures.selected > 0
                                   ? QStringLiteral("%1 / %2").arg(figures.selected).arg(figures.available)
                                   : QStringLiteral("موجود: %1").arg(figures.available);
    m_count = badge(count_text, QStringLiteral("CountBadge"), m_picture_area, 16);
    m_count->setAlignment(Qt::AlignCenter);

    m_info = new QPushButton(QStringLiteral("i"), this);
    m_info->setObjectName(QStringLiteral("InfoButton"));
    m_info->setFixedSize(30, 30);
    round_button(m_info, Theme::rgb(0.20, 0.42, 0.70), Theme::rgb(0.14, 0.30, 0.52));
    connect(m_info, &QPushButton::clicked, this, [this] {
        // Release goes out first, so whatever the owner does while a card is held has ended before
        // the information opens.
        emit released();
        emit info_requested(m_unit_id);
    });

    m_stats = new QLabel(QStringLiteral("⚔️ %1   🐎 %2   🎒 %3")
                             .arg(QString::number(figures.power, 'f', 0))
                             .arg(figures.speed)
                             .arg(figures.loot),
                         this);
    m_stats->setObjectName(QStringLiteral("Stats"));
    m_stats->setAlignment(Qt::AlignCenter);
    m_stats->setAttribute(Qt::WA_TransparentForMouseEvents);
    Typography::set_text_size(m_stats, 15);
    Theme::set_text_colour(m_stats, Theme::Role::text_dark_brown);
    setFixedHeight(HEIGHT);
    place_parts();
}

QSize GridTroopCard::sizeHint() const {
    return QSize(WIDTH, HEIGHT);
}

QSize GridTroopCard::minimumSizeHint() const {
    return QSize(NARROW_WIDTH, HEIGHT);
}

QRect GridTroopCard::picture_area() const {
    // The side follows the width on a narrow card: 100 pixels wide leaves at most 92, with a
    // margin of 4 at each edge.
    const int side = std::min(PICTURE, width() - 8);
    return QRect((width() - side) / 2, 4, side, side);
}

void GridTroopCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place_parts();
}

void GridTroopCard::place_parts() {
    const QRect area = picture_area();
    m_picture_area->setGeometry(area);
    const int side = area.width();
    const QString name = m_name->property("full_text").toString();
    // The 52 pixels held back leave room for the info button at the left end; the floor of 20
    // keeps the width positive on a very narrow card.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(side - 52, 20)));
    m_name->adjustSize();
    m_name->move(side - m_name->width() - 4, 4);
    // The width is pinned before the badge is measured, so only its height follows the text, and
    // the badge can then sit on the picture's lower edge.
    m_count->setFixedWidth(side);
    m_count->adjustSize();
    m_count->setFixedWidth(side);
    m_count->move(0, side - m_count->height());
    m_info->move(area.left() + 4, area.top() + 4);
    // The button is a sibling of the picture area and overlaps it, so it has to stay on top to be
    // seen and pressed.
    m_info->raise();
    const int stats_top = area.bottom() + 4;
    m_stats->setGeometry(2, stats_top, width() - 4, std::max(HEIGHT - stats_top - 2, 20));
}

namespace {

CardTween::Curve grid_card_release(double from) {
    return CardTween::troop_card_release(from, true);
}

} // namespace

bool GridTroopCard::looks_pressed() const {
    // Either sign will do: a card that replaced a pressed one was not pressed itself and has only
    // the look handed to it.
    const CardScale *look = CardScale::find(this);
    return m_holding || (look && look->pressed());
}

void GridTroopCard::show_released() {
    // Does nothing unless the look is pressed, so a drag followed by the button going up plays the
    // release once.
    if (CardScale *look = CardScale::find(this); look && look->pressed()) {
        look->release(grid_card_release);
        update();
    }
}

void GridTroopCard::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool lit = looks_pressed();
    painter.setPen(
        QPen(lit ? Theme::rgb(1.0, 0.82, 0.30) : Theme::colour(Theme::Role::gold_dark), lit ? 3 : 2));
    painter.setBrush(lit ? Theme::rgb(1.0, 0.95, 0.84) : Theme::rgb(0.96, 0.90, 0.76));
    painter.drawRoundedRect(frame, 10, 10);
    // The frame is already drawn, so a card without a picture still shows its border and fill.
    if (m_picture.isNull())
        return;
    // Cropped to fill the picture area, proportions kept.
    const QRect area = picture_area();
    // A 200 by 100 picture in a 92-pixel square grows to 184 by 92; centred, it loses 46 pixels at
    // each side to the rounded clip.
    const QSize scaled = m_picture.size().scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(0, 0), QSizeF(scaled));
    target.moveCenter(QRectF(area).center());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(area), 8, 8);
    painter.setClipPath(clip);
    painter.drawPixmap(target, m_picture, QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
}

void GridTroopCard::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    event->accept();
    m_press_point = event->position().toPoint();
    // Flag and look are set before the signal goes out, because a card built during the signal can
    // only take over a look that is already there.
    m_holding = true;
    CardScale::of(this)->press(CardTween::troop_card_press);
    update();
    // The press may rebuild the grid: the card that replaces this one takes its look.
    emit pressed(m_unit_id);
}

void GridTroopCard::mouseMoveEvent(QMouseEvent *event) {
    // Moving this far means the list is being dragged, so the hold ends here. Clearing the flag
    // keeps later moves of the same drag from ending it again.
    if (m_holding && (event->position().toPoint() - m_press_point).manhattanLength() > DRAG_DISTANCE) {
        m_holding = false;
        show_released();
        update();
        emit released();
    }
    QWidget::mouseMoveEvent(event);
}

void GridTroopCard::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    m_holding = false;
    show_released();
    update();
    // Sent even when a drag has already ended the hold, so a receiver must accept a second release
    // for one press.
    emit released();
}

TrayTroopCard::TrayTroopCard(const QString &unit_id, const QString &picture_path, qint64 count, int size,
                             QWidget *parent)
    : QWidget(parent), m_unit_id(unit_id) {
    setObjectName(QStringLiteral("TrayCard_") + unit_id);
    setFixedSize(size, size);
    ControlTheme::set_style(
        this, ThemeRecord::StyleRole::panel,
        StyleBox::flat(Theme::rgb(0.96, 0.90, 0.76), Theme::colour(Theme::Role::gold_dark), 2, 8));
    auto *picture = new TextureRect(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(4, 4, size - 8, size - 8);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!picture_path.isEmpty())
        picture->set_texture(PictureCache::load(picture_path));

    QLabel *count_badge = badge(QStringLiteral("x%1").arg(count), QStringLiteral("CountBadge"), this, 16);
    count_badge->setAlignment(Qt::AlignCenter);
    count_badge->adjustSize();
    count_badge->setFixedWidth(size);
    count_badge->move(0, size - count_badge->height());

    m_minus = new QPushButton(QStringLiteral("-"), this);
    m_minus->setObjectName(QStringLiteral("MinusButton"));
    m_minus->setFixedSize(30, 30);
    round_button(m_minus, Theme::rgb(0.78, 0.16, 0.12), Theme::rgb(0.95, 0.28, 0.22));
    m_minus->move(size - 32, 2);
    // The button handles its own mouse events, so the card watches them through a filter to notice
    // a drag that starts on it.
    m_minus->installEventFilter(this);
    connect(m_minus, &QPushButton::pressed, this, [this] {
        // The look is applied before the signal, since the answer may replace this card and its
        // successor copies the look from it.
        CardScale::of(m_minus)->press(CardTween::tray_minus_press);
        emit minus_pressed(m_unit_id);
    });
    connect(m_minus, &QPushButton::released, this, [this] {
        show_released();
        emit minus_released();
    });
}

void TrayTroopCard::take_look_from(const TrayTroopCard &old) {
    const CardScale *look = CardScale::find(old.m_minus);
    if (!look)
        return;
    // Handing the look over lets the shrink or its release go on across the rebuild and not start
    // again on the new button.
    look->carry_to(m_minus);
    // Its brighter red too, though no press reached this button.
    if (look->pressed())
        m_minus->setDown(true);
}

void TrayTroopCard::show_released() {
    if (CardScale *look = CardScale::find(m_minus); look && look->pressed())
        look->release(CardTween::tray_minus_release);
    // A button put down by setDown got no mouse press of its own and would not come up by itself;
    // setDown emits no signal, so this can't call back into the release handler.
    if (m_minus->isDown())
        m_minus->setDown(false);
}

bool TrayTroopCard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_minus) {
        // Both points are in the button's own coordinates, so their difference is the distance
        // dragged. Each move beyond the limit emits the signal again.
        if (event->type() == QEvent::MouseButtonPress)
            m_press_point = static_cast<QMouseEvent *>(event)->position().toPoint();
        else if (event->type() == QEvent::MouseMove &&
                 (static_cast<QMouseEvent *>(event)->position().toPoint() - m_press_point).manhattanLength() >
                     MINUS_DRAG_DISTANCE)
            emit minus_released();
    }
    // The event is passed on and not swallowed, so the button still presses and releases as usual.
    return QWidget::eventFilter(watched, event);
}
