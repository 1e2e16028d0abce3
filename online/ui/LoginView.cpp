// The sign-in screen's controls, its look and its own typography.
#include "online/ui/FontFamilies.h"
#include "online/ui/Login.h"

#include "kit/style/Contrast.h"
#include "kit/style/GameStyle.h"
#include "kit/style/ThemeRecord.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pictures are compiled-in Qt resources. Each is tested before use, and the screen still works
// without them: a plain backdrop, and emoji in place of the eye icons.
const QString BACKGROUND_FILE = QStringLiteral(":/Assets/Images/Loading_Screen.png");
const QString EYE_SHOW_FILE = QStringLiteral(":/Assets/Icons/eye_show.svg");
const QString EYE_HIDE_FILE = QStringLiteral(":/Assets/Icons/eye_hide.svg");
const QColor GOLD(0xE0, 0xB0, 0x4A);
// Used twice in paintEvent(): opaque as the ground, then at VEIL_OPACITY over the picture.
const QColor VEIL(0x0C, 0x08, 0x04);
const QColor PANEL_FILL(38, 24, 12, 235);
// The fields' parchment: the error red and the success green read on it.
const QColor STATUS_STRIP(0xF4, 0xE7, 0xC8);
const QColor STATUS_STRIP_EDGE(0xC8, 0xA0, 0x4A);
const QMargins STATUS_ROOM(12, 6, 12, 6);
constexpr double VEIL_OPACITY = 0.82;
// In logical pixels; render_icon() multiplies it by the device ratio.
constexpr int EYE_ICON_SIZE = 28;
constexpr int PANEL_MAX_WIDTH = 520;

// Vazirmatn at a weight, with the emoji and symbol faces behind it for the
// glyphs it lacks; a heavier weight that is missing falls to Medium.
QFont login_font(int pixel_size, QFont::Weight weight) {
    QFont font;
    // The order is the fallback order: a glyph is looked for in the game font before the emoji and
    // symbol faces.
    font.setFamilies({QString::fromLatin1(GAME_FONT_FAMILY), QString::fromLatin1(EMOJI_FONT_FAMILY),
                      QString::fromLatin1(SYMBOLS_FONT_FAMILY)});
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    return font;
}

// Draws an SVG at the screen's real resolution, recoloured if the tint is valid. A missing or
// unreadable file gives a null pixmap, which _update_eye_icon() answers with text.
QPixmap render_icon(const QString &file, const QColor &tint, qreal device_ratio) {
    if (!QFile::exists(file))
        return QPixmap();
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QPixmap();
    // At a ratio of 1.5 the image is 28 * 1.5 = 42 pixels a side. Setting the same ratio on the
    // pixmap below makes it show at 28 logical pixels, only sharper.
    const int side = static_cast<int>(EYE_ICON_SIZE * device_ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it is cleared before the icon is drawn over it.
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is converted.
        QPainter painter(&image);
        renderer.render(&painter);
        if (tint.isValid()) {
            // SourceIn keeps the alpha already drawn and replaces the colour, so the fill tints
            // the icon's shape and leaves the background transparent.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(device_ratio);
    return pixmap;
}

QLineEdit *right_to_left_field(const QString &placeholder, const char *name, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(placeholder);
    field->setLayoutDirection(Qt::RightToLeft);
    // Qt mirrors AlignRight to the left in a right-to-left widget; AlignAbsolute keeps it on the
    // right.
    field->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    field->setMinimumHeight(52);
    return field;
}

} // namespace

// Creates the controls once, from the constructor, with Qt parents that own them. The looks, the
// eye icon and the first placement come last because they use the finished controls. The panel
// gets its width later, in resizeEvent().
void Login::_build() {
    // Its records are painted by the game's style, even before any other
    // screen has opened.
    ensure_game_style();
    if (QFile::exists(BACKGROUND_FILE))
        m_background.load(BACKGROUND_FILE);

    // The container is deliberately in no layout of the screen: _place_center_container() sets its
    // geometry by hand, which lets the keyboard lift move the whole form as one piece.
    m_center = new QWidget(this);
    m_center->setObjectName(QStringLiteral("center_container"));
    auto *centring = new QVBoxLayout(m_center);
    centring->setContentsMargins(0, 0, 0, 0);
    // This stretch and the equal one below the panel share the spare height, which centres the
    // panel vertically.
    centring->addStretch(1);

    m_panel = new QFrame(m_center);
    m_panel->setObjectName(QStringLiteral("login_panel"));
    // The height may not grow past what the contents ask for, so the panel closes up when the
    // village field is hidden. The width is the fixed one set in resizeEvent().
    m_panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    centring->addWidget(m_panel, 0, Qt::AlignHCenter);
    centring->addStretch(1);

    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(26, 22, 26, 22);
    column->setSpacing(12);

    m_title = new QLabel(QStringLiteral("کهندژ"), m_panel);
    m_title->setObjectName(QStringLiteral("title_label"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_subtitle = new QLabel(QStringLiteral("فرمانروایی آنلاین ایران باستان"), m_panel);
    m_subtitle->setObjectName(QStringLiteral("subtitle_label"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    column->addWidget(m_subtitle);
    auto *divider = new QFrame(m_panel);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFixedHeight(2);
    column->addWidget(divider);

    m_username = right_to_left_field(QStringLiteral("نام کاربری"), "username_field", m_panel);
    column->addWidget(m_username);

    auto *password_row = new QWidget(m_panel);
    // In a right-to-left row the first widget added stands rightmost, so the field is on the right
    // and the eye button on its left.
    password_row->setLayoutDirection(Qt::RightToLeft);
    auto *password_layout = new QHBoxLayout(password_row);
    password_layout->setContentsMargins(0, 0, 0, 0);
    password_layout->setSpacing(8);
    m_password =
        right_to_left_field(QStringLiteral("رمز عبور (حداقل ۸ کاراکتر)"), "password_field", password_row);
    m_password->setEchoMode(QLineEdit::Password);
    password_layout->addWidget(m_password, 1);
    m_eye = new QToolButton(password_row);
    m_eye->setObjectName(QStringLiteral("password_toggle"));
    // The password field keeps the focus, and with it the on-screen keyboard.
    m_eye->setFocusPolicy(Qt::NoFocus);
    m_eye->setToolTip(QStringLiteral("نمایش یا پنهان کردن رمز عبور"));
    m_eye->setIconSize(QSize(EYE_ICON_SIZE, EYE_ICON_SIZE));
    // As tall as the fields' minimum height, so the button lines up with the password field.
    m_eye->setFixedSize(52, 52);
    password_layout->addWidget(m_eye);
    column->addWidget(password_row);
    connect(m_eye, &QToolButton::clicked, this, &Login::_toggle_password_visible);

    m_village = right_to_left_field(QStringLiteral("نام دهکده شما"), "village_field", m_panel);
    column->addWidget(m_village);

    m_submit = new QPushButton(m_panel);
    m_submit->setObjectName(QStringLiteral("submit_button"));
    m_submit->setMinimumHeight(56);
    m_submit->setAutoDefault(false);
    column->addWidget(m_submit);
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle, so
    // the click handler returns at the first suspension.
    connect(m_submit, &QPushButton::clicked, this, [this] { _submit(); });

    m_switch = new QPushButton(m_panel);
    m_switch->setObjectName(QStringLiteral("switch_button"));
    m_switch->setAutoDefault(false);
    m_switch->setFlat(true);
    column->addWidget(m_switch);
    connect(m_switch, &QPushButton::clicked, this, &Login::_switch_mode);

    m_status = new QLabel(m_panel);
    m_status->setObjectName(QStringLiteral("status_label"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    // Error text from the server can end up here. Plain text shows it literally, where QLabel's
    // automatic detection could take it for rich text.
    m_status->setTextFormat(Qt::PlainText);
    column->addWidget(m_status);

    _apply_looks(divider);
    _update_eye_icon();
    _place_center_container();
}

// Sizes are in pixels, like the control heights in _build(). The font set on the screen itself is
// the one its children inherit, and the controls named below override it.
void Login::_apply_typography() {
    setFont(login_font(18, QFont::Medium));
    m_title->setFont(login_font(52, QFont::Bold));
    m_subtitle->setFont(login_font(19, QFont::Medium));
    for (QLineEdit *field : {m_username, m_password, m_village})
        field->setFont(login_font(21, QFont::Medium));
    m_submit->setFont(login_font(24, QFont::Bold));
    m_switch->setFont(login_font(18, QFont::DemiBold));
    m_eye->setFont(login_font(18, QFont::DemiBold));
    m_status->setFont(login_font(17, QFont::Medium));
}

// Puts the labels and the village field in step with m_register_mode. The constructor calls it for
// the opening mode and _switch_mode() after each change.
void Login::_apply_mode_texts() {
    m_submit->setText(m_register_mode ? QStringLiteral("ساخت حساب و ورود به بازی")
                                      : QStringLiteral("ورود به بازی"));
    m_switch->setText(m_register_mode ? QStringLiteral("قبلاً حساب ساخته‌ام — ورود")
                                      : QStringLiteral("حساب ندارم — ثبت‌نام"));
    // A hidden widget takes no room in its layout, so the form shortens in log-in mode and the
    // panel is centred again.
    m_village->setVisible(m_register_mode);
}

void Login::_toggle_password_visible() {
    m_password_shown = !m_password_shown;
    // Only the echo mode changes; the typed password stays.
    m_password->setEchoMode(m_password_shown ? QLineEdit::Normal : QLineEdit::Password);
    _update_eye_icon();
}

void Login::_update_eye_icon() {
    const qreal ratio = devicePixelRatioF();
    // The icon shows what a click will do: the hide icon, tinted gold, while the password is
    // visible, and otherwise the show icon, whose invalid tint keeps the file's own colours.
    const QPixmap icon = m_password_shown ? render_icon(EYE_HIDE_FILE, GOLD, ratio)
                                          : render_icon(EYE_SHOW_FILE, QColor(), ratio);
    m_eye->setIcon(icon.isNull() ? QIcon() : QIcon(icon));
    // Without the icons the button still says what it does.
    m_eye->setText(icon.isNull() ? (m_password_shown ? QStringLiteral("🙈") : QStringLiteral("👁"))
                                 : QString());
    // Publishes the state as a dynamic property, so it can be read from the button without access
    // to this class.
    m_eye->setProperty("password_shown", m_password_shown);
}

void Login::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The opaque fill comes first, so the backdrop is complete even when the picture failed to
    // load.
    painter.fillRect(rect(), VEIL);
    if (!m_background.isNull()) {
        // Cover the screen, keeping the picture's shape; the overflow is cut
        // evenly on both sides.
        const QSize covered = m_background.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 1600x900 picture on a 400x800 screen is scaled to 1422x800 and drawn from x = (400 -
        // 1422) / 2 = -511, so 511 pixels fall off each side.
        const QRect target((width() - covered.width()) / 2, (height() - covered.height()) / 2,
                           covered.width(), covered.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, m_background);
    }
    QColor veil = VEIL;
    // At 0.82 the veil lets 18% of the picture through, which keeps it dim behind the form.
    veil.setAlphaF(VEIL_OPACITY);
    painter.fillRect(rect(), veil);
}

void Login::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A 400-pixel screen gives a panel of 400 - 36 = 364, and from 556 up it stays at 520. The
    // inner max keeps the width from going negative on a screen narrower than the two insets.
    m_panel->setFixedWidth(std::min(PANEL_MAX_WIDTH, std::max(0, width() - 2 * CONTAINER_INSET)));
    _place_center_container();
}

// The divider is passed in because the class keeps no pointer to it. Called from _build() once all
// the controls exist.
void Login::_apply_looks(QWidget *divider) {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    const QColor none(0, 0, 0, 0);
    const QColor gold(0xC8, 0xA0, 0x4A);
    const QColor ink(0x2A, 0x1A, 0x0A);
    const QColor field_edge(0xA0, 0x7A, 0x3A);

    ControlTheme::set_style(m_panel, S::panel, StyleBox::flat(PANEL_FILL, gold, 2, 18));
    ControlTheme::set_colour(m_title, C::font_color, QColor(0xE8, 0xC1, 0x70));
    ControlTheme::set_colour(m_subtitle, C::font_color, QColor(0xEA, 0xDB, 0xB8));
    ControlTheme::set_style(divider, S::panel, StyleBox::flat(gold, none, 0, 0));

    for (QLineEdit *field : {m_username, m_password, m_village}) {
        ThemeRecord look;
        // The three field states share this room, the border width and the corner radius, so text
        // does not jump when a field gains focus or turns read-only.
        const QMargins room(12, 4, 12, 4);
        look.set_style(S::normal, StyleBox::flat(QColor(0xF4, 0xE7, 0xC8), field_edge, 2, 10, room));
        look.set_style(S::focus,
                       StyleBox::flat(QColor(0xF4, 0xE7, 0xC8), QColor(0xE0, 0xB0, 0x4A), 2, 10, room));
        // The duller fill is what the player sees while _set_busy() holds the form.
        look.set_style(S::read_only, StyleBox::flat(QColor(0xD8, 0xCC, 0xAE), field_edge, 2, 10, room));
        look.set_colour(C::font_color, ink);
        look.set_colour(C::caret_color, ink);
        ControlTheme::set_record(field, look);
    }

    ThemeRecord submit;
    const QMargins submit_room(14, 6, 14, 6);
    const QColor submit_edge(0x8A, 0x64, 0x14);
    submit.set_style(S::normal, StyleBox::flat(QColor(0xD9, 0xA6, 0x2E), submit_edge, 2, 12, submit_room));
    submit.set_style(S::pressed, StyleBox::flat(QColor(0xB8, 0x8A, 0x1E), submit_edge, 2, 12, submit_room));
    // Shown while a request runs, since _set_busy() disables the button; the font colour for that
    // state is set below.
    submit.set_style(S::disabled, StyleBox::flat(QColor(0x8E, 0x7A, 0x52), submit_edge, 2, 12, submit_room));
    submit.set_colour(C::font_color, ink);
    submit.set_colour(C::font_disabled_color, QColor(0x4A, 0x3A, 0x22));
    ControlTheme::set_record(m_submit, submit);

    ThemeRecord link;
    link.set_style(S::normal, StyleBox::flat(none, none, 0, 0, QMargins(4, 4, 4, 4)));
    link.set_colour(C::font_color, QColor(0xE8, 0xC1, 0x70));
    link.set_colour(C::font_disabled_color, QColor(0x8E, 0x7A, 0x52));
    ControlTheme::set_record(m_switch, link);

    ControlTheme::set_style(m_eye, S::normal, StyleBox::flat(QColor(0x5A, 0x3A, 0x20), field_edge, 2, 10));
    // Gives the still empty status line its first look, in the starting colour and without a
    // strip.
    _apply_status_look();
}

// Called after each change of status text, and decides afresh whether the line needs the light
// strip behind it.
void Login::_apply_status_look() {
    using S = ThemeRecord::StyleRole;
    QColor panel = PANEL_FILL;
    // The panel's fill is slightly see-through. The contrast is measured against its solid colour,
    // so the result does not depend on the picture behind.
    panel.setAlpha(255);
    // The light red the line starts in reads on the dark panel; the darker
    // error red and success green need the strip. The room stays the same
    // either way, so the form does not move when the strip comes or goes.
    const bool strip =
        !m_status->text().isEmpty() && contrast_ratio(m_status_color, panel) < READABLE_TEXT_CONTRAST;
    ThemeRecord look;
    look.set_colour(ThemeRecord::ColourRole::font_color, m_status_color);
    // An empty line gets the clear box whatever its colour, so clearing the status in
    // _switch_mode() leaves no blank strip. The clear box keeps the 1-pixel border as well as the
    // margins, so both boxes measure the same.
    look.set_style(S::panel,
                   strip ? StyleBox::flat(STATUS_STRIP, STATUS_STRIP_EDGE, 1, 10, STATUS_ROOM)
                         : StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 1, 10, STATUS_ROOM));
    ControlTheme::set_record(m_status, look);
}
