/*
 * Builds a research card in two steps: facts() copies what is needed out of the game state, and
 * build() turns that copy into widgets. The card is filled once, so a later change of state needs
 * fresh facts and a new card. Within the picture area, ResearchPicture places its children by hand
 * whenever it is resized and turns a left press and release into a toggle of the description.
 * ResearchPictures outlives the single card and hands the same grey picture to later builds.
 */
#include "village/ResearchCard.h"

#include "kit/DurationText.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/RtlText.h"
#include "kit/style/ThemeRecord.h"
#include "rules/ResearchNode.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

const QColor DONE_GREEN = Theme::rgb(0.13f, 0.52f, 0.2f);
const QColor LIGHT_GREEN = Theme::rgb(0.55f, 0.86f, 0.5f);
const QColor PALE_TEXT = Theme::rgb(0.9f, 0.97f, 0.88f);
const QColor FRAME_GOLD = Theme::rgb(0.79f, 0.59f, 0.18f);
const QColor FRAME_DARK = Theme::rgb(0.12f, 0.08f, 0.04f);
const QColor XP_FILL = Theme::rgb(0.35f, 0.55f, 0.85f);
const QColor WHITE = QColor(255, 255, 255);
constexpr int COMPLETED_FRAME_PX = 4;
constexpr int FRAME_PX = 2;
constexpr int FRAME_RADIUS = 10;
constexpr int BAND_HEIGHT = 34;
constexpr int NAME_SIZE = 29;
constexpr int CARD_MARGIN = 10;
// The gold panel's border and padding around the card's column.
constexpr int CARD_FRAME = 3 + 16;
constexpr double GREY_DARKENING = 0.55;

// The label type is a parameter so that the long description can be a WrapLabel while the band and
// the badge stay plain QLabels with the same look.
template <typename Label = QLabel>
Label *overlay_label(const QString &text, const QString &name, const QColor &ground, QWidget *parent) {
    auto *label = new Label(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Mouse events pass through to the picture area below, so a tap on the band, the badge or the
    // open description still counts as a tap on the area.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::panel,
                     StyleBox::flat(ground, QColor(0, 0, 0, 0), 0, 6, QMargins(8, 4, 8, 4)));
    record.set_colour(ThemeRecord::ColourRole::font_color, WHITE);
    ControlTheme::set_record(label, record);
    return label;
}

// The progress bar works in int while XP is 64-bit: 3,000,000,000 becomes 2,147,483,647 and a
// negative value becomes 0, instead of wrapping.
int clamped_int(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

QString xp_text(const ResearchCardFacts &facts) {
    return QStringLiteral("%1 / %2 XP")
        .arg(GameManager::format_resource_amount(double(facts.current_xp)),
             GameManager::format_resource_amount(double(facts.required_xp)));
}

// The action button's text and hint.
std::pair<QString, QString> button_text(const ResearchCardFacts &facts) {
    // This text stays for an offered research and for one that cannot start yet; the two differ in
    // the hint. An empty hint also means that build() adds no reason line.
    QString text = QStringLiteral("پژوهش");
    QString hint;
    if (facts.completed()) {
        text = QStringLiteral("پژوهش تکمیل شده ✓");
    } else if (facts.state == u"researching") {
        text = QStringLiteral("در حال پژوهش...");
        hint = facts.reason;
    } else if (!facts.offered()) {
        // Reached by a locked research and also by an "available" one whose XP is still below its
        // cost.
        hint = facts.reason;
    }
    return {text, hint};
}

} // namespace

QString ResearchPictures::asset_path(const QString &research_id) {
    return QStringLiteral("Assets/Images/Research/%1.png").arg(research_id);
}

QImage ResearchPictures::grey_image(const QImage &image) {
    // The loop reads each line as QRgb values, which needs 32-bit pixels with colours not
    // premultiplied by alpha. The non-const scanLine below detaches the copy, so the caller's
    // image keeps its colours even when the format already matched.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const double luma = 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
            // Pure red has a luma of 76.2 and ends at 42; white, 255, ends at 140.
            const int value = std::clamp(qRound(luma * GREY_DARKENING), 0, 255);
            line[x] = qRgba(value, value, value, qAlpha(pixel));
        }
    }
    return grey;
}

// The id alone is the key: on a hit `colour` is not looked at. A null picture is stored as well,
// so the first call for an id settles what later calls get.
QPixmap ResearchPictures::grey_picture(const QString &research_id, const QPixmap &colour) {
    const auto found = m_grey.constFind(research_id);
    if (found != m_grey.constEnd())
        return *found;
    const QPixmap grey = colour.isNull() ? QPixmap() : QPixmap::fromImage(grey_image(colour.toImage()));
    m_grey.insert(research_id, grey);
    return grey;
}

// Children are created from back to front, since later siblings are drawn over earlier ones:
// frame, band, badge, description. place_children() comes last because it uses m_effect without a
// null check.
ResearchPicture::ResearchPicture(const QPixmap &picture, bool completed, const QString &level_band,
                                 const QString &description, int minimum_width, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PictureArea"));
    // The smaller width wins, so a narrow card can push the area below its usual 280. Even a full
    // 300-wide card passes only 242 here.
    setMinimumSize(std::min(minimum_width, MINIMUM_SIZE.width()), MINIMUM_SIZE.height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
    // Inside the scrolling list a tap must still reach the picture.
    setProperty(MobileScroll::INTERACTIVE_TEXTURE_MARK, true);

    // m_frame and m_picture are set together or both stay null; place_children() tests only the
    // frame before it uses the picture.
    if (!picture.isNull()) {
        m_frame_width = completed ? COMPLETED_FRAME_PX : FRAME_PX;
        m_frame = new QFrame(this);
        m_frame->setObjectName(QStringLiteral("PictureFrame"));
        m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        ControlTheme::set_style(
            m_frame, ThemeRecord::StyleRole::panel,
            StyleBox::flat(FRAME_DARK, completed ? DONE_GREEN : FRAME_GOLD, m_frame_width, FRAME_RADIUS));
        m_picture = new TextureRect(m_frame);
        m_picture->setObjectName(QStringLiteral("Picture"));
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_picture->set_texture(picture);
    }
    if (!level_band.isEmpty()) {
        m_band = overlay_label(level_band, QStringLiteral("LevelBand"),
                               Theme::rgb(0.03f, 0.03f, 0.03f, 0.86f), this);
        m_band->setAlignment(Qt::AlignCenter);
    }
    if (completed) {
        m_badge =
            overlay_label(QStringLiteral("پژوهش انجام شده"), QStringLiteral("DoneBadge"), DONE_GREEN, this);
        m_badge->setAlignment(Qt::AlignCenter);
    }
    m_effect = overlay_label<WrapLabel>(description, QStringLiteral("EffectLayer"),
                                        Theme::rgb(0.05f, 0.04f, 0.03f, 0.78f), this);
    // AlignAbsolute keeps the text at the right edge; without it Qt would mirror AlignRight to the
    // left in a right-to-left layout.
    m_effect->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // Dark edges keep the white text readable over any part of the picture.
    ControlTheme::set_colour(m_effect, ThemeRecord::ColourRole::font_outline_color, QColor(0, 0, 0));
    m_effect->hide();
    place_children();
}

// isHidden() reads the label's own flag, while isVisible() also needs every ancestor to be shown.
// The toggle therefore works before the card is on screen, and only the raise is skipped then.
void ResearchPicture::toggle_effect() {
    m_effect->setVisible(m_effect->isHidden());
    if (m_effect->isVisible())
        m_effect->raise();
}

void ResearchPicture::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    place_children();
}

void ResearchPicture::mousePressEvent(QMouseEvent *event) {
    // Any other button clears the flag, so a right press during a held left press cancels the tap.
    m_pressed_inside = event->button() == Qt::LeftButton;
    // An accepted press stays with this widget instead of going on to its parent, so the matching
    // release arrives here too.
    event->accept();
}

void ResearchPicture::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // Dragging out of the area before letting go toggles nothing. Both the press and the release
    // must be the left button's.
    const bool tap =
        m_pressed_inside && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed_inside = false;
    if (tap)
        toggle_effect();
}

void ResearchPicture::place_children() {
    // The frame holds the picture at its own proportions, centred; the band,
    // the badge and the description lie over the picture.
    QRect over = rect();
    // Without a frame, `over` remains the whole area, and the band, badge and description are laid
    // out against that.
    if (m_frame) {
        const int border = m_frame_width;
        QSizeF fitted = m_picture->texture().deviceIndependentSize();
        // Before the first layout the space inside the border can be zero or negative; the 1 x 1
        // floor keeps the scaling valid. For a 400 x 200 picture in a 242 x 205 area with border
        // 2, the space is 238 x 201, the picture becomes 238 x 119 and the frame 242 x 123, placed
        // 41 from the top.
        fitted.scale(QSizeF(over.size() - QSize(2 * border, 2 * border)).expandedTo(QSizeF(1, 1)),
                     Qt::KeepAspectRatio);
        const QSize framed = fitted.toSize() + QSize(2 * border, 2 * border);
        over = QRect(QPoint((width() - framed.width()) / 2, (height() - framed.height()) / 2), framed);
        m_frame->setGeometry(over);
        m_picture->setGeometry(border, border, framed.width() - 2 * border, framed.height() - 2 * border);
    }
    if (m_band)
        m_band->setGeometry(over.left(), over.bottom() + 1 - BAND_HEIGHT, over.width(), BAND_HEIGHT);
    if (m_badge) {
        const QSize hint = m_badge->sizeHint();
        // A narrow picture cuts the badge's width down, so it never sticks out beyond the
        // picture's left edge.
        const int badge_width = std::min(hint.width(), over.width());
        m_badge->setGeometry(over.right() + 1 - badge_width, over.top(), badge_width, hint.height());
    }
    m_effect->setGeometry(over);
}

ResearchCardFacts ResearchCard::facts(MainContext &context, const ResearchNode &research) {
    GameManager &gm = context.game_manager();
    const ResearchStatus status = gm.research_status(research.id);
    ResearchCardFacts facts;
    facts.state = status.state;
    facts.reason = status.reason;
    // Zero or a negative level counts as 1, so a House of Knowledge at level 0 still locks such a
    // research.
    facts.required_level = research.required_level > 0 ? research.required_level : 1;
    // This flag only picks the grey picture and the level band. Whether the button is enabled
    // follows from the status and the XP in offered().
    facts.level_locked = gm.building_level(QStringLiteral("HouseOfKnowledge")) < facts.required_level;
    facts.required_xp = gm.research_xp_cost(research.id);
    // With no game state loaded the card shows 0 XP.
    facts.current_xp = gm.state ? gm.state->village.xp_current : 0;
    return facts;
}

QWidget *ResearchCard::build(MainContext &context, const ResearchNode &research,
                             const ResearchCardFacts &facts, ResearchPictures &pictures, int room,
                             std::function<void()> on_start, QWidget *parent) {
    // Made in place, the card and what it holds: a themed control moved to
    // another parent afterwards is restyled with all it holds.
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("ResearchCard_") + research.id);
    // A room of 260 gives 260, and 800 gives 300. This is only the minimum: the expanding policy
    // lets the card grow wider.
    const int card_width = std::clamp(room, 1, MINIMUM_SIZE.width());
    card->setMinimumSize(card_width, MINIMUM_SIZE.height());
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    MainContext::_apply_gold_panel_theme(card);
    auto *column = new QVBoxLayout(card);
    column->setDirection(QBoxLayout::TopToBottom);
    column->setContentsMargins(CARD_MARGIN, CARD_MARGIN, CARD_MARGIN, CARD_MARGIN);
    column->setSpacing(8);

    auto *name = new WrapLabel(research.name, card);
    name->setObjectName(QStringLiteral("Name"));
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(name, NAME_SIZE);
    context._apply_heading_font(name);
    Theme::set_text_colour(name,
                           facts.completed() ? DONE_GREEN : Theme::colour(Theme::Role::text_dark_brown));
    column->addWidget(name);

    QPixmap picture;
    const QString path = ResearchPictures::asset_path(research.id);
    if (context.asset_exists(path))
        picture = PictureCache::load(path);
    // The null test comes first so that a missing asset is not stored in the grey cache as this
    // research's picture.
    if (!picture.isNull() && facts.level_locked)
        picture = pictures.grey_picture(research.id, picture);
    const QString band =
        facts.level_locked ? QStringLiteral("نیازمند سرای دانش سطح %1").arg(facts.required_level) : QString();
    const QString description = research.effect + QStringLiteral("\n\n") + QStringLiteral("زمان پژوهش: ") +
                                DurationText::_format_time(double(research.time));
    // The width handed over is what remains inside the margins and the panel frame: 300 - 2 * (10
    // + 19) = 242. The stretch of 1 gives the picture area the card's spare height, while the
    // other rows have none.
    column->addWidget(new ResearchPicture(picture, facts.completed(), band, description,
                                          card_width - 2 * (CARD_MARGIN + CARD_FRAME), card),
                      1);

    auto *bar = new QProgressBar(card);
    bar->setObjectName(QStringLiteral("XpBar"));
    bar->setTextVisible(false);
    bar->setFixedHeight(28);
    // A range of 0 to 0 would turn QProgressBar into a busy indicator, so the maximum is at least
    // 1.
    bar->setRange(0, clamped_int(std::max<qint64>(facts.required_xp, 1)));
    // QProgressBar ignores a value outside its range, so XP beyond the cost is cut to the cost and
    // shows a full bar. The range must be set before the value.
    bar->setValue(clamped_int(std::min(facts.current_xp, facts.required_xp)));
    ThemeRecord bar_record;
    bar_record.set_style(ThemeRecord::StyleRole::background,
                         StyleBox::flat(Theme::colour(Theme::Role::bar_track), QColor(0, 0, 0, 0), 0, 6));
    bar_record.set_style(ThemeRecord::StyleRole::fill, StyleBox::flat(XP_FILL, QColor(0, 0, 0, 0), 0, 6));
    ControlTheme::set_record(bar, bar_record);
    // The bar's own text is off; this layout centres a separate label over it, so the text can
    // have its own colour and direction.
    auto *over_bar = new QHBoxLayout(bar);
    over_bar->setContentsMargins(0, 0, 0, 0);
    auto *xp = new QLabel(xp_text(facts), bar);
    xp->setObjectName(QStringLiteral("XpText"));
    xp->setTextFormat(Qt::PlainText);
    xp->setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_ltr_number(xp);
    xp->setAlignment(Qt::AlignCenter);
    Theme::set_text_colour(xp, WHITE);
    over_bar->addWidget(xp);
    column->addWidget(bar);

    const auto [text, hint] = button_text(facts);
    auto *button = new QPushButton(text, card);
    button->setObjectName(QStringLiteral("ResearchButton"));
    button->setMinimumHeight(46);
    button->setToolTip(hint);
    // The enabled flag can also change with a parent widget; the property keeps the answer of the
    // rules by itself.
    button->setProperty(OFFERED_MARK, facts.offered());
    button->setEnabled(facts.offered());
    MainContext::_apply_gold_button_theme(button);
    // A completed research is never offered, so its button is disabled and the disabled style is
    // the one seen. The existing record is read, altered in two entries and written back, so its
    // other entries survive. This has to follow the gold theme call.
    if (facts.completed()) {
        ThemeRecord record = ControlTheme::record(button);
        record.set_style(ThemeRecord::StyleRole::disabled,
                         StyleBox::flat(DONE_GREEN, LIGHT_GREEN, 2, 8, QMargins(10, 4, 10, 4)));
        record.set_colour(ThemeRecord::ColourRole::font_disabled_color, PALE_TEXT);
        ControlTheme::set_record(button, record);
    }
    // The button owns the callback through this connection, which ends when the button is
    // destroyed. `on_start` must hold a function, since it is called without a check.
    QObject::connect(button, &QPushButton::clicked, button, [on_start = std::move(on_start)] { on_start(); });
    column->addWidget(button);
    // A touch screen has no hover: why the button is off stands under it.
    if (!hint.isEmpty()) {
        auto *reason = new WrapLabel(hint, card);
        reason->setObjectName(QStringLiteral("ReasonLine"));
        reason->setTextFormat(Qt::PlainText);
        reason->setAlignment(Qt::AlignCenter);
        Theme::set_text_colour(reason, Theme::Role::text_brown);
        column->addWidget(reason);
    }
    return card;
}
