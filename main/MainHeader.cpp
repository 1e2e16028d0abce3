// The strip across the top: avatar, XP, gold, power, the test speed, the
// missions and the four resource boxes, and the events button floating
// below it. Also the XP popup and the test speed switch it opens.
#include "main/HeaderLayout.h"
#include "main/Main.h"

#include "kit/CircularPortrait.h"
#include "kit/InputRouter.h"
#include "kit/LayerHost.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr const char *DEFAULT_AVATAR = "Assets/Images/Avatars/1.png";
constexpr const char *GOLD_PICTURE = "Assets/UI/gold_slider_handle.svg";
constexpr const char *EVENT_PICTURE = "Assets/UI/Event.png";
constexpr QSize XP_POPUP_SIZE{245, 104};
constexpr int XP_POPUP_EDGE = 4;
// The header's least height, and its scroll area's on one line; a second
// line adds to both.
constexpr int HEADER_HEIGHT = 74;
constexpr int HEADER_SCROLL_HEIGHT = 68;
// The navigation column and the events button start this far down, under a
// header of one line.
constexpr int FLOATING_TOP = 84;
constexpr int RESOURCE_BOX_HEIGHT = 58;
constexpr int RESOURCE_TOUCH_BLOCK_MSEC = 140;
const QColor TEST_SPEED_ON_TINT = Theme::rgb(1.0f, 0.92f, 0.65f);
const QColor TEST_SPEED_TEXT = Theme::rgb(1.0f, 0.86f, 0.5f);
const QColor TEST_SPEED_FILL = Theme::rgb(0.22f, 0.14f, 0.06f);
const QColor TEST_SPEED_ON_FILL = Theme::rgb(0.95f, 0.66f, 0.16f);

// Passes one control's events to a handler; the handler says whether it took it.
class EventForwarder : public QObject {
  public:
    EventForwarder(QObject *watched, std::function<bool(QEvent *)> handler)
        : QObject(watched), m_handler(std::move(handler)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *, QEvent *event) override { return m_handler(event); }

  private:
    std::function<bool(QEvent *)> m_handler;
};

// A resource box narrower than its full width stands its icon over its
// figure, both smaller, so that the whole stock-over-capacity text keeps
// room on a phone; at its full width the icon stands beside the figure.
class ResourceBoxLook : public QObject {
  public:
    static constexpr int FULL_ICON = 40;
    static constexpr int NARROW_ICON = 28;
    static constexpr int FULL_TEXT = 18;
    static constexpr int NARROW_TEXT = 15;

    ResourceBoxLook(QWidget *box, QLabel *label) : QObject(box), m_box(box), m_label(label) {
        m_row = qobject_cast<QBoxLayout *>(box->layout());
        m_icon = box->findChild<TextureRect *>(QString(), Qt::FindDirectChildrenOnly);
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_box && event->type() == QEvent::Resize)
            set_narrow(m_box->width() < ResourceBoxGrid::FULL_BOX_WIDTH);
        return false;
    }

  private:
    void set_narrow(bool narrow) {
        if (!m_row || !m_icon || narrow == m_narrow)
            return;
        m_narrow = narrow;
        m_row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_row->setSpacing(narrow ? 0 : 4);
        // Standing, the column fills the box; lying, icon and figure are centred together.
        m_row->setAlignment(narrow ? Qt::Alignment() : Qt::Alignment(Qt::AlignCenter));
        if (narrow) {
            m_icon->setFixedSize(NARROW_ICON, NARROW_ICON);
        } else {
            m_icon->setMinimumSize(FULL_ICON, FULL_ICON);
            m_icon->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        m_row->setAlignment(m_icon, narrow ? Qt::Alignment(Qt::AlignHCenter) : Qt::Alignment());
        m_label->setAlignment((narrow ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter |
                              Qt::AlignAbsolute);
        Typography::set_text_size(m_label, narrow ? NARROW_TEXT : FULL_TEXT);
    }

    QWidget *m_box;
    QLabel *m_label;
    QBoxLayout *m_row = nullptr;
    TextureRect *m_icon = nullptr;
    bool m_narrow = false;
};

QColor multiplied(const QColor &colour, const QColor &tint) {
    return QColor::fromRgbF(colour.redF() * tint.redF(), colour.greenF() * tint.greenF(),
                            colour.blueF() * tint.blueF(), colour.alphaF() * tint.alphaF());
}

// A rounded button of one colour family; hover and pressed are lighter.
void set_header_button_look(QWidget *button, const QColor &fill, const QColor &border,
                            const QColor &lighter) {
    using S = ThemeRecord::StyleRole;
    ThemeRecord record = ControlTheme::record(button);
    record.set_style(S::normal, StyleBox::flat(fill, border, 2, 10));
    record.set_style(S::hover, StyleBox::flat(lighter, border, 2, 10));
    record.set_style(S::pressed, StyleBox::flat(lighter.lighter(115), border, 2, 10));
    ControlTheme::set_record(button, record);
}

// The picture over the figure, filling the button and letting its presses through.
QLabel *picture_over_value(QWidget *button, MainContext &context, const QString &picture, int picture_px,
                           int text_px, const QColor &text_colour) {
    auto *column_widget = new QWidget(button);
    column_widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *outer = new QVBoxLayout(button);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(column_widget);
    auto *column = new QVBoxLayout(column_widget);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    column->setAlignment(Qt::AlignCenter);
    auto *icon = new TextureRect(column_widget);
    icon->setFixedSize(picture_px, picture_px);
    if (context.asset_exists(picture))
        icon->load(picture);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *value = new QLabel(column_widget);
    value->setAlignment(Qt::AlignCenter);
    value->setTextFormat(Qt::PlainText);
    Theme::set_text_colour(value, text_colour);
    if (context.semibold_loaded)
        value->setFont(context.font_vazir_semibold);
    Typography::set_text_size(value, text_px);
    column->addWidget(value, 0, Qt::AlignHCenter);
    return value;
}

} // namespace

int Main::_screen_margin_right() const {
    if (margin_container && margin_container->layout())
        return margin_container->layout()->contentsMargins().right();
    return 15;
}

void Main::_build_top_header() {
    if (!main_vbox ||
        main_vbox->findChild<QWidget *>(QStringLiteral("PlayerHeader"), Qt::FindDirectChildrenOnly))
        return;
    GameManager &gm = game_manager();
    auto *vbox = qobject_cast<QBoxLayout *>(main_vbox->layout());
    if (!vbox)
        return;
    vbox->setSpacing(6);

    auto *panel = new QFrame(main_vbox);
    panel->setObjectName(QStringLiteral("PlayerHeader"));
    panel->setMinimumHeight(HEADER_HEIGHT);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    _apply_compact_gold_bar_theme(panel);
    vbox->insertWidget(0, panel);
    auto *panel_layout = new QVBoxLayout(panel);
    panel_layout->setContentsMargins(0, 0, 0, 0);

    // A narrow screen scrolls the row sideways instead of squeezing it.
    auto *scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("HeaderScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row is dragged sideways; a bar would eat the header's height.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel_layout->addWidget(scroll);
    auto *row_widget = new QWidget;
    row_widget->setObjectName(QStringLiteral("HeaderRow"));
    row_widget->setAutoFillBackground(false);
    row_widget->setLayoutDirection(Qt::LeftToRight);
    // Where the row does not fit the screen, the resource boxes take a line
    // of their own under the buttons.
    auto *row = new HeaderLayout(row_widget);
    m_header_layout = row;
    scroll->setWidget(row_widget);
    // The gold bar shows through the scroll area.
    scroll->viewport()->setAutoFillBackground(false);
    row_widget->setAutoFillBackground(false);
    scroll->setFixedHeight(HEADER_SCROLL_HEIGHT);

    // 1. The avatar.
    auto *avatar = new QPushButton(row_widget);
    avatar->setObjectName(QStringLiteral("PlayerAvatarButton"));
    avatar->setFixedSize(46, 46);
    // A round gold frame, so the button shows even without its picture.
    ControlTheme::set_style(avatar, ThemeRecord::StyleRole::normal,
                            StyleBox::flat(QColor(0, 0, 0, 0), Theme::rgb(0.65f, 0.42f, 0.12f), 2, 23));
    avatar->setIconSize(QSize(46, 46));
    avatar->setToolTip(QStringLiteral("مشاهده پروفایل بازیکن"));
    const QString avatar_path = gm.state && !gm.state->account.avatar.isEmpty()
                                    ? gm.state->account.avatar
                                    : QLatin1StringView(DEFAULT_AVATAR);
    if (asset_exists(avatar_path)) {
        const QPixmap picture = PictureCache::load(avatar_path);
        if (!picture.isNull())
            avatar->setIcon(QIcon(circular_portrait(picture, 46)));
    }
    connect(avatar, &QPushButton::clicked, this, [this] {
        if (hooks.open_personal_profile)
            hooks.open_personal_profile();
    });
    header.player_avatar_button = avatar;
    row->add_button(avatar);

    // 2. The XP.
    auto *xp = new QPushButton(row_widget);
    xp->setObjectName(QStringLiteral("PlayerXPButton"));
    xp->setFixedSize(66, 58);
    xp->setToolTip(QStringLiteral("مشاهده تجربه بازیکن"));
    set_header_button_look(xp, Theme::rgb(0.3f, 0.12f, 0.45f), Theme::rgb(0.62f, 0.4f, 0.85f),
                           Theme::rgb(0.42f, 0.2f, 0.6f));
    header.xp_value_label = picture_over_value(xp, *this, QLatin1StringView(XP_ICON_PATH), 28, 18,
                                               Theme::rgb(0.93f, 0.85f, 1.0f));
    header.xp_value_label->setObjectName(QStringLiteral("XPValueLabel"));
    if (gm.state)
        header.xp_value_label->setText(
            _format_persian_amount(static_cast<double>(gm.state->village.xp_current)));
    connect(xp, &QPushButton::clicked, this, &Main::_show_xp_popup);
    header.xp_button = xp;
    row->add_button(xp);

    // 3. The gold.
    auto *gold = new QPushButton(row_widget);
    gold->setObjectName(QStringLiteral("PlayerGoldButton"));
    gold->setFixedSize(66, 58);
    gold->setToolTip(QStringLiteral("خرید و مشاهده موجودی طلا"));
    set_header_button_look(gold, Theme::rgb(0.93f, 0.74f, 0.3f), Theme::rgb(0.62f, 0.42f, 0.1f),
                           Theme::rgb(1.0f, 0.84f, 0.45f));
    header.gold_value_label = picture_over_value(gold, *this, QLatin1StringView(GOLD_PICTURE), 22, 17,
                                                 Theme::colour(Theme::Role::text_dark_brown));
    header.gold_value_label->setObjectName(QStringLiteral("GoldValueLabel"));
    if (gm.state)
        header.gold_value_label->setText(_format_persian_amount(static_cast<double>(gm.state->village.gold)));
    connect(gold, &QPushButton::clicked, this, [this] {
        if (hooks.open_gold_store)
            hooks.open_gold_store();
    });
    header.gold_button = gold;
    row->add_button(gold);

    // 4. The power: it only shows.
    if (power_label) {
        if (auto *old_row = qobject_cast<QBoxLayout *>(top_bar ? top_bar->layout() : nullptr))
            old_row->removeWidget(power_label);
        row->add_button(power_label);
    }

    // 5. The test speed; its pressed look is read once, before the handler
    // listens, so building the header never fires it.
    auto *speed = new QPushButton(QStringLiteral("10x"), row_widget);
    speed->setObjectName(QStringLiteral("TestSpeedButton"));
    speed->setFixedSize(58, 46);
    speed->setCheckable(true);
    speed->setToolTip(QStringLiteral("سرعت آزمایشی تمام زمان\u200cهای بازی"));
    set_header_button_look(speed, TEST_SPEED_FILL, Theme::rgb(0.85f, 0.55f, 0.12f),
                           Theme::rgb(0.55f, 0.36f, 0.1f));
    // On, the switch is lit: amber in a bright frame, its text dark, so on
    // and off tell apart at a glance.
    ControlTheme::set_style(speed, ThemeRecord::StyleRole::checked,
                            StyleBox::flat(TEST_SPEED_ON_FILL, Theme::rgb(1.0f, 0.9f, 0.55f), 3, 10));
    ControlTheme::set_colour(speed, ThemeRecord::ColourRole::font_pressed_color, TEST_SPEED_FILL);
    Typography::set_text_size(speed, 21);
    header.test_speed_button = speed;
    speed->setChecked(gm.is_test_speed_enabled());
    _sync_test_speed_toggle();
    connect(speed, &QPushButton::toggled, this, &Main::_on_test_speed_toggled);
    row->add_button(speed);

    // 6. The daily missions.
    auto *missions = new QPushButton(QStringLiteral("🎯"), row_widget);
    missions->setObjectName(QStringLiteral("MissionsButton"));
    missions->setFixedSize(52, 46);
    missions->setToolTip(QStringLiteral("ماموریت\u200cها"));
    set_header_button_look(missions, Theme::rgb(0.1f, 0.32f, 0.16f), Theme::rgb(0.35f, 0.62f, 0.3f),
                           Theme::rgb(0.16f, 0.44f, 0.22f));
    Typography::set_text_size(missions, 20);
    if (semibold_loaded) {
        QFont face = font_vazir_semibold;
        face.setPixelSize(20);
        missions->setFont(face);
    }
    connect(missions, &QPushButton::clicked, this, [this] { _open_liveops_hub(QStringLiteral("MISSION")); });
    header.missions_button = missions;
    row->add_button(missions);

    // 7. The events button floats over the pages, beside the navigation.
    auto *events = new QPushButton(this);
    events->setObjectName(QStringLiteral("EventsButton"));
    events->setFixedSize(100, 100);
    events->setToolTip(QStringLiteral("رویدادها"));
    set_header_button_look(events, QColor(0, 0, 0, 110), Theme::rgb(0.95f, 0.66f, 0.16f),
                           QColor(30, 20, 10, 150));
    {
        ThemeRecord record = ControlTheme::record(events);
        for (auto role : {ThemeRecord::StyleRole::normal, ThemeRecord::StyleRole::hover,
                          ThemeRecord::StyleRole::pressed}) {
            StyleBox box = *record.style(role);
            box.set_border_width_all(4);
            box.set_corner_radius_all(18);
            record.set_style(role, box);
        }
        ControlTheme::set_record(events, record);
    }
    if (asset_exists(QLatin1StringView(EVENT_PICTURE))) {
        events->setIcon(QIcon(PictureCache::load(QLatin1StringView(EVENT_PICTURE))));
        events->setIconSize(QSize(92, 92));
    }
    connect(events, &QPushButton::clicked, this, [this] { _open_liveops_hub(QStringLiteral("EVENT")); });
    header.events_button = events;
    add_overlay(events, LayerHost::HEADER_BUTTONS);

    // 8. The resource bar, last, its boxes at the right end.
    if (top_bar) {
        vbox->removeWidget(top_bar);
        top_bar->setParent(row_widget);
        ControlTheme::set_record(top_bar, ThemeRecord());
        top_bar->setLayoutDirection(Qt::LeftToRight);
        row->set_bar(top_bar);
        if (auto *bar_row = qobject_cast<QBoxLayout *>(top_bar->layout())) {
            bar_row->setDirection(QBoxLayout::LeftToRight);
            bar_row->setSpacing(5);
            bar_row->setContentsMargins(0, 0, 0, 0);
            bar_row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            for (QLabel *label : {food_label, iron_label, clay_label, wood_label})
                bar_row->removeWidget(label);
            for (QLabel *label : {food_label, iron_label, clay_label, wood_label})
                bar_row->addWidget(label);
        }
        top_bar->show();
    }

    // The five figures in parchment boxes.
    const QColor dark_brown = Theme::colour(Theme::Role::text_dark_brown);
    StyleBox parchment = StyleBox::flat(Theme::rgb(0.96f, 0.9f, 0.76f), Theme::rgb(0.45f, 0.3f, 0.12f), 1, 8,
                                        QMargins(4, 4, 2, 1));
    for (QLabel *label : {wood_label, clay_label, iron_label, food_label, power_label}) {
        if (!label)
            continue;
        label->setMinimumSize(84, 44);
        label->setAlignment(Qt::AlignCenter);
        Theme::set_text_colour(label, dark_brown);
        ControlTheme::set_style(label, ThemeRecord::StyleRole::normal, parchment);
        if (semibold_loaded)
            label->setFont(font_vazir_semibold);
        Typography::set_text_size(label, 18);
        label->show();
    }
    if (power_label)
        power_label->setMinimumSize(70, 56);

    const std::array<std::pair<QLabel *, const char *>, 4> resources{{
        {wood_label, "wood"},
        {clay_label, "clay"},
        {iron_label, "iron"},
        {food_label, "food"},
    }};
    for (const auto &[label, id] : resources) {
        if (!label)
            continue;
        const QString resource_id = QLatin1StringView(id);
        QWidget *box = _add_icon_to_resource_label(label, resource_id);
        QWidget *target = box ? box : label;
        target->setCursor(Qt::PointingHandCursor);
        target->setToolTip(QStringLiteral("نمایش جزئیات تولید"));
        QLabel *bound = label;
        // Only presses reach the screen: the box also hears events while the
        // screen is being taken down.
        new EventForwarder(target, [this, bound, resource_id](QEvent *event) {
            const QEvent::Type type = event->type();
            if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
                type != QEvent::TouchBegin)
                return false;
            return _on_resource_label_input(event, bound, resource_id);
        });
        if (box) {
            // On a phone the boxes share a line of their own, each narrower.
            box->setMinimumSize(ResourceBoxGrid::NARROW_BOX_WIDTH, RESOURCE_BOX_HEIGHT);
            new ResourceBoxLook(box, label);
        }
    }
    // The boxes, in their order, at the bar's right end where they fit, or
    // sharing its width in columns.
    if (top_bar && top_bar->layout()) {
        QList<QWidget *> boxes;
        while (QLayoutItem *item = top_bar->layout()->takeAt(0)) {
            if (item->widget())
                boxes.append(item->widget());
            delete item;
        }
        delete top_bar->layout();
        auto *grid = new ResourceBoxGrid(top_bar);
        for (QWidget *box : boxes)
            grid->addWidget(box);
    }
    _place_floating_controls();
}

bool Main::_on_resource_label_input(QEvent *event, QLabel *label, const QString &resource_id) {
    if (!event)
        return false;
    // The press opens it (a quick second press comes as a double click);
    // the release that follows does nothing.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
    } else if (event->type() != QEvent::TouchBegin) {
        return false;
    }
    if (hooks.show_resource_details)
        hooks.show_resource_details(label, resource_id);
    // A platform that sends a mouse press after the finger's own finds it blocked.
    if (event->type() == QEvent::TouchBegin || is_touch_pointer(event))
        _block_followup_touch(RESOURCE_TOUCH_BLOCK_MSEC);
    event->accept();
    return true;
}

int Main::header_growth() {
    QWidget *row = m_header_layout ? m_header_layout->parentWidget() : nullptr;
    if (!row)
        return 0;
    // The header spans the screen: the row is as wide, less the margins of
    // what holds it. Measured from the screen's width, so that it holds
    // while a resize is still on its way down the controls.
    int width = this->width();
    for (QWidget *up = row->parentWidget(); up && up != this; up = up->parentWidget()) {
        const QMargins own = up->contentsMargins();
        width -= own.left() + own.right();
        if (up->layout()) {
            const QMargins inner = up->layout()->contentsMargins();
            width -= inner.left() + inner.right();
        }
    }
    return m_header_layout->growth(width);
}

void Main::_fit_header_to_width() {
    if (!m_header_layout)
        return;
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("HeaderScroll"));
    if (!scroll)
        return;
    scroll->setFixedHeight(std::max(HEADER_SCROLL_HEIGHT, m_header_layout->one_line_height()) +
                           header_growth());
}

void Main::_place_floating_controls() {
    _fit_header_to_width();
    const int margin = _screen_margin_right();
    const int top = FLOATING_TOP + header_growth();
    if (QAbstractButton *events = header.events_button.data()) {
        const int right = width() - (NAVIGATION_WIDTH + margin + 10);
        events->move(right - events->width(), top);
    }
    if (auto *navigation =
            findChild<QWidget *>(QStringLiteral("CustomNavigation"), Qt::FindDirectChildrenOnly)) {
        const int left = width() - (NAVIGATION_WIDTH + margin);
        navigation->setGeometry(left, top, NAVIGATION_WIDTH, std::max(0, height() - top));
    }
}

void Main::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _place_floating_controls();
}

void Main::_show_xp_popup() {
    _set_popup_slot(nullptr);
    QWidget *root = screen_root();
    auto *popup = new QFrame(root);
    popup->setObjectName(QStringLiteral("XPDetailsPopup"));
    popup->setMinimumSize(XP_POPUP_SIZE);
    ControlTheme::set_style(popup, ThemeRecord::StyleRole::panel,
                            StyleBox::flat(Theme::rgb(0.17f, 0.055f, 0.27f, 0.98f),
                                           Theme::rgb(0.72f, 0.4f, 0.96f), 2, 12, QMargins(16, 12, 16, 12)));
    auto *content = new QVBoxLayout(popup);
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(8);

    // The popup only shows the total: a view writes nothing that the next
    // upload would send.
    qint64 total = 0;
    if (game_manager().state) {
        const VillageState &village = game_manager().state->village;
        total = std::max(village.xp_total, village.xp_current);
    }
    auto *title = new QLabel(QStringLiteral("تجربه بازیکن"), popup);
    title->setObjectName(QStringLiteral("XPTitle"));
    title->setAlignment(Qt::AlignCenter);
    Theme::set_text_colour(title, Theme::rgb(0.9f, 0.7f, 1.0f));
    Typography::set_text_size(title, 27);
    content->addWidget(title);
    auto *line = new QLabel(QStringLiteral("کل تجربه به\u200cدست\u200cآمده: %1 XP").arg(total), popup);
    line->setObjectName(QStringLiteral("XPTotal"));
    line->setAlignment(Qt::AlignCenter);
    set_text_direction(line, Qt::RightToLeft);
    Theme::set_text_colour(line, Theme::rgb(0.98f, 0.93f, 1.0f));
    Typography::set_text_size(line, 24);
    content->addWidget(line);

    _set_popup_slot(popup);
    add_overlay(popup, LayerHost::SMALL_POPUPS);
    popup->adjustSize();
    popup->resize(std::max(popup->width(), XP_POPUP_SIZE.width()),
                  std::max(popup->height(), XP_POPUP_SIZE.height()));

    int x = XP_POPUP_EDGE;
    int y = XP_POPUP_EDGE;
    if (QAbstractButton *button = header.xp_button.data()) {
        const QPoint bottom_right = button->mapTo(root, QPoint(button->width(), button->height()));
        x = bottom_right.x() - XP_POPUP_SIZE.width();
        y = bottom_right.y() + 5;
    }
    x = std::clamp(x, XP_POPUP_EDGE,
                   std::max(XP_POPUP_EDGE, root->width() - XP_POPUP_SIZE.width() - XP_POPUP_EDGE));
    y = std::clamp(y, XP_POPUP_EDGE,
                   std::max(XP_POPUP_EDGE, root->height() - XP_POPUP_SIZE.height() - XP_POPUP_EDGE));
    popup->move(x, y);
}

void Main::_sync_test_speed_toggle() {
    QAbstractButton *button = header.test_speed_button.data();
    if (!button)
        return;
    const bool on = game_manager().is_test_speed_enabled();
    if (button->isChecked() != on) {
        const QSignalBlocker quiet(button);
        button->setChecked(on);
    }
    const QColor tint = on ? TEST_SPEED_ON_TINT : QColor(255, 255, 255);
    if (button->property("tint").value<QColor>() == tint)
        return;
    button->setProperty("tint", tint);
    // The tint multiplies the text and the plain fill, as a modulate would.
    Theme::set_text_colour(button, multiplied(TEST_SPEED_TEXT, tint));
    ThemeRecord record = ControlTheme::record(button);
    if (auto box = record.style(ThemeRecord::StyleRole::normal)) {
        box->bg_color = multiplied(TEST_SPEED_FILL, tint);
        ControlTheme::set_style(button, ThemeRecord::StyleRole::normal, *box);
    }
}

void Main::_on_test_speed_toggled(bool enabled) {
    game_manager().set_test_speed_enabled(enabled);
    _sync_test_speed_toggle();
    if (is_authenticated())
        _sync_online_test_settings();
}

QCoro::Task<> Main::_sync_online_test_settings() {
    QPointer<Main> self(this);
    GameManager &gm = game_manager();
    OnlineClient &client = online_client();
    const ApiResult result = co_await client.update_test_settings(
        gm.is_test_speed_enabled(), gm.is_test_ignore_building_prerequisites_enabled());
    if (!self)
        co_return;
    if (!result.ok) {
        _show_simple_message(result.error.isEmpty() ? QStringLiteral("تنظیم آزمایشی روی سرور ذخیره نشد.")
                                                    : result.error);
        co_return;
    }
    if (client.store_village_if_present(result)) {
        gm.apply_online_village(client.account(), client.village());
        _sync_test_speed_toggle();
        _update_top_bar();
    }
}
