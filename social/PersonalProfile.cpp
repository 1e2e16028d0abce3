// The personal profile's frame and its profile view: the realm, the dressed
// commander and the avatar, with the jumps to the map and the alliance.
#include "social/PersonalProfile.h"

#include "kit/CircularPortrait.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/ModalBackdrop.h"
#include "kit/PersianNumerals.h"
#include "kit/PictureCache.h"
#include "kit/RetiredControls.h"
#include "kit/TabContainer.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/style/ThemeRecord.h"
#include "rules/GameData.h"
#include "state/GameManager.h"
#include "state/codec/WorldCodecs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace {

const QColor DIM = Theme::rgb(0.0, 0.0, 0.0, 0.76);
const QColor PARCHMENT = Theme::rgb(0.98, 0.93, 0.8, 0.55);
const QColor CARD_EDGE = Theme::rgb(0.45, 0.28, 0.08);
const QColor LABEL_BROWN = Theme::rgb(0.45, 0.28, 0.08);
const QColor VALUE_DARK = Theme::rgb(0.15, 0.1, 0.04);
const QColor MUTED_BROWN = Theme::rgb(0.35, 0.24, 0.12);
const QColor CLOSE_RED = Theme::rgb(0.7, 0.15, 0.12);
const QColor CLOSE_RED_HOVER = Theme::rgb(0.85, 0.3, 0.25);
const QColor DIVIDER = Theme::rgb(0.45, 0.28, 0.08, 0.8);
// Index of the rankings page in the main tabs, used by go_to_alliance(). It has to change along
// with the order of those tabs.
constexpr int RANKINGS_TAB = 4;
// Below this the card's columns stand one under another.
constexpr int WIDE_BODY = 860;
// The screen's width a phone leaves beside the card, and the card's own
// margin inside its frame there.
constexpr int PHONE_SIDE_INSET = 8;
constexpr int PHONE_SIDE_MARGIN = 4;
constexpr const char *PORTRAIT_PATH = "Assets/Images/Commander/Commander_Portrait.png";
// Order in which the commander's layers are made, lower ones first within one depth. Each name is
// also the key looked up among the equipped items and the end of the layer's object name, so a
// name changed here alone would leave its slot looking bare.
constexpr std::array<const char *, 7> SLOTS{"horse", "helmet", "armor", "bracer",
                                            "boots", "weapon", "shield"};

QString fa(qint64 value) {
    return PersianNumerals::_persian_digits(QString::number(value));
}

// The label is returned without a parent; the layout it is added to gives it one.
QLabel *text(const QString &content, const QColor &colour, int size, Qt::Alignment align = Qt::AlignRight) {
    auto *label = new QLabel(content);
    // Village and alliance names pass through here. As plain text, a name with angle brackets in
    // it shows as typed, where QLabel would by default guess whether to read it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    Theme::set_text_colour(label, colour);
    Typography::set_text_size(label, size);
    return label;
}

// `least` is only a minimum: a width of 0 leaves the width to the caption and the layout.
QPushButton *gold_button(const QString &caption, QSize least) {
    auto *button = new QPushButton(caption);
    MainContext::_apply_gold_button_theme(button);
    button->setMinimumSize(least);
    return button;
}

} // namespace

PersonalProfile::PersonalProfile(MainContext &main, QObject *parent) : QObject(parent), m_main(main) {
    setObjectName(QStringLiteral("PersonalProfile"));
}

// The profile becomes a child of the screen root, which then owns it. The rest of the program
// reaches it through the two hooks set here.
PersonalProfile *PersonalProfile::install(MainContext &main) {
    auto *profile = new PersonalProfile(main, main.screen_root());
    // The hooks are stored in the main context and could be called after the profile has been
    // destroyed. The QPointer turns null at that moment, so a late call does nothing instead of
    // reaching a dead object.
    QPointer<PersonalProfile> guard(profile);
    main.hooks.open_personal_profile = [guard] {
        if (guard)
            guard->_open_personal_profile();
    };
    main.hooks.open_personal_settings = [guard] {
        if (guard)
            guard->_open_personal_settings();
    };
    return profile;
}

// The frame is built on the first opening and reused after that, while the profile view is rebuilt
// each time, so every opening reads the figures afresh. The view is filled before show(), so the
// contents left from the last opening are not seen first.
void PersonalProfile::_open_personal_profile() {
    _create_personal_profile_modal();
    // Read only after the creation step, which leaves it null when there is no screen root to
    // build on.
    QWidget *modal = m_main.modals.personal_profile_modal;
    if (!modal)
        return;
    _show_personal_profile_view();
    modal->show();
    modal->raise();
}

// Builds the frame alone: backdrop, card, header, divider and an empty body for the views to fill.
// If the modal already exists the call ends at once, so m_title, m_back and m_body go on pointing
// into that one frame.
void PersonalProfile::_create_personal_profile_modal() {
    if (m_main.modals.personal_profile_modal || !m_main.screen_root())
        return;
    auto *backdrop = new ModalBackdrop(m_main.screen_root(), DIM);
    backdrop->setObjectName(QStringLiteral("PersonalProfileModal"));
    backdrop->hide();
    m_main.modals.personal_profile_modal = backdrop;

    auto *card = new QFrame(backdrop);
    card->setObjectName(QStringLiteral("PersonalProfileCard"));
    MainContext::_apply_gold_panel_theme(card);
    // A phone's width is all the room the realm card's rows have: there the
    // card keeps only a thin edge of the screen and of its frame beside them.
    const bool wide = m_main.screen_root()->width() >= WIDE_BODY;
    // Decided once, when the frame is built; the profile view measures the width again each time
    // it is made. A screen 860 wide gets 16 here, one of 859 gets 4.
    const int side = wide ? 16 : PHONE_SIDE_MARGIN;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(side, 14, side, 16);
    column->setSpacing(12);

    auto *header = new QWidget;
    auto *header_row = new QHBoxLayout(header);
    // Laid out from the right: the title, added first, stands at the right edge and the close
    // button, added last, at the left.
    header_row->setDirection(QBoxLayout::RightToLeft);
    header_row->setContentsMargins(0, 0, 0, 0);
    m_title = text(QStringLiteral("پروفایل شخصی"), Theme::colour(Theme::Role::text_dark_brown), 28);
    m_title->setObjectName(QStringLiteral("PersonalProfileTitle"));
    m_main._apply_heading_font(m_title);
    header_row->addWidget(m_title, 1);
    m_back = gold_button(QStringLiteral("بازگشت به پروفایل شخصی"), QSize(170, 42));
    m_back->setObjectName(QStringLiteral("PersonalProfileBack"));
    // This button leads to the profile view, so it has no use while that view is open. It starts
    // hidden and _show_personal_profile_view() hides it again; a view that needs it has to show
    // it.
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &PersonalProfile::_show_personal_profile_view);
    // On a phone the title and the back button do not share a line: the
    // button goes under the header.
    if (wide)
        header_row->addWidget(m_back);
    auto *close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("PersonalProfileClose"));
    close->setMinimumSize(44, 42);
    ControlTheme::set_style(close, ThemeRecord::StyleRole::normal,
                            StyleBox::flat(CLOSE_RED, CLOSE_RED, 0, 8));
    ControlTheme::set_style(close, ThemeRecord::StyleRole::hover,
                            StyleBox::flat(CLOSE_RED_HOVER, CLOSE_RED_HOVER, 0, 8));
    // Pressed repeats the normal red, so a click darkens the button from its lighter hover red.
    ControlTheme::set_style(close, ThemeRecord::StyleRole::pressed,
                            StyleBox::flat(CLOSE_RED, CLOSE_RED, 0, 8));
    for (auto role : {ThemeRecord::ColourRole::font_color, ThemeRecord::ColourRole::font_hover_color,
                      ThemeRecord::ColourRole::font_pressed_color})
        ControlTheme::set_colour(close, role, Qt::white);
    Typography::set_text_size(close, 22);
    // The backdrop is the context object, so the connection ends with the frame. The modal is only
    // hidden, not destroyed, and the next opening finds it again.
    connect(close, &QPushButton::clicked, backdrop, [this] {
        close_dialog();
        if (QWidget *modal = m_main.modals.personal_profile_modal)
            modal->hide();
    });
    header_row->addWidget(close);
    column->addWidget(header);
    if (!wide)
        column->addWidget(m_back);

    auto *divider = new QFrame;
    divider->setFixedHeight(2);
    ControlTheme::set_style(divider, ThemeRecord::StyleRole::panel, StyleBox::flat(DIVIDER, DIVIDER, 0, 1));
    column->addWidget(divider);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("PersonalProfileBody"));
    // The body gets its layout here, once. clear_body() fetches it back later and expects a
    // QVBoxLayout.
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the body all the height that the header and the divider leave over.
    column->addWidget(m_body, 1);

    backdrop->place_centred(card, QSize(1160, 780), QSize(wide ? 24 : PHONE_SIDE_INSET, 24));
    m_main.add_overlay(backdrop, LayerHost::PERSONAL_PROFILE);
    // Covers the frame as it stands now. The controls of a view are made later, so
    // _show_personal_profile_view() makes its own pass over its content.
    m_main._apply_typography_to_branch(backdrop);
}

// A view's content scrolls up and down over the card's own ground; its
// width is the view's, or its own where that is wider.
QScrollArea *PersonalProfile::see_through_scroll(QWidget *content, const QString &name) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width. As the horizontal bar is off, a row has to
    // wrap or stay narrow to be seen in full on a small screen.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Only after the hand-over: taking the content turns its fill on.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// Every view starts from an empty body. The old controls leave the tree at
// once (a press inside them may be what rebuilds it) and are freed later.
QVBoxLayout *PersonalProfile::clear_body() {
    // The cast holds because the frame gave the body this very kind of layout. The layout itself
    // stays in place; only what it holds is taken out.
    auto *layout = qobject_cast<QVBoxLayout *>(m_body->layout());
    empty_layout(layout);
    return layout;
}

// The card comes with its QVBoxLayout already in place; callers fetch it through card->layout()
// and add their rows to it.
QWidget *PersonalProfile::parchment_card(const QString &name) {
    auto *card = new QFrame;
    card->setObjectName(name);
    ControlTheme::set_style(card, ThemeRecord::StyleRole::panel, StyleBox::flat(PARCHMENT, CARD_EDGE, 2, 10));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    return card;
}

// The label has its fixed size with or without a picture, so the column keeps its shape when there
// is no game state, no avatar path or no such asset.
QLabel *PersonalProfile::avatar_picture(int side) {
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("PersonalAvatarPicture"));
    picture->setFixedSize(side, side);
    picture->setAlignment(Qt::AlignCenter);
    const GameManager &gm = m_main.game_manager();
    const QString path = gm.state ? gm.state->account.avatar : QString();
    if (!path.isEmpty() && m_main.asset_exists(path))
        picture->setPixmap(circular_portrait(PictureCache::load(path), side));
    return picture;
}

// Builds the whole view anew on each call, which lets it serve both the opening of the modal and
// the back button.
void PersonalProfile::_show_personal_profile_view() {
    // The body exists only once the modal has been built; before that there is nothing to fill.
    if (!m_body)
        return;
    m_title->setText(QStringLiteral("پروفایل شخصی"));
    m_back->hide();
    QVBoxLayout *layout = clear_body();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PersonalProfileView"));
    const bool wide = m_main.screen_root() && m_main.screen_root()->width() >= WIDE_BODY;
    // Has to be set before realm_card() runs below, because the rows made there read it to choose
    // their wrapping and stretch.
    m_narrow_view = !wide;
    // One set of calls serves both shapes: realm, commander and avatar run from right to left on a
    // wide screen and from top to bottom, in the same order, on a narrow one.
    auto *columns = new QBoxLayout(wide ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(18);
    // Only the realm card has a stretch, so spare room goes to its rows while the other two keep
    // to the size they ask for.
    columns->addWidget(realm_card(), 1);
    columns->addWidget(commander_card());
    columns->addWidget(avatar_column());

    layout->addWidget(see_through_scroll(content, QStringLiteral("PersonalProfileScroll")));
    m_main._apply_typography_to_branch(content);
}

QWidget *PersonalProfile::realm_card() {
    QWidget *card = parchment_card(QStringLiteral("RealmCard"));
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
    QLabel *heading =
        text(QStringLiteral("اطلاعات قلمرو و دهکده"), Theme::colour(Theme::Role::text_dark_brown), 24);
    m_main._apply_heading_font(heading);
    layout->addWidget(heading);

    // One snapshot serves the whole card. The rows do not follow later changes; those appear when
    // the view is built again.
    const PersonalStats::Figures f = PersonalStats::gather(m_main.game_manager());
    QWidget *name_row =
        _create_profile_action_row(QStringLiteral("نام شهر:"), f.village_name, QStringLiteral("تغییر..."),
                                   [this] { _open_rename_village_dialog(); });
    name_row->setObjectName(QStringLiteral("VillageNameRow"));
    layout->addWidget(name_row);
    // The village record counts from 500 at the world's centre, the map's
    // cells from 0 there: the row and its jump both use the cell.
    const int x = f.map_x - 500;
    // A village recorded at (512, 497) is shown as 12 and -3, in Persian digits, and the button
    // jumps to that same cell.
    const int y = f.map_y - 500;
    // The button's action holds x and y by value, so it goes to the coordinates printed beside it
    // even if the state has changed since.
    QWidget *map_row =
        _create_profile_action_row(QStringLiteral("مختصات:"), QStringLiteral("( %1 , %2 )").arg(fa(x), fa(y)),
                                   QStringLiteral("برو..."), [this, x, y] {
                                       // Hidden first, so that the modal does not cover the map it
                                       // leads to.
                                       if (QWidget *modal = m_main.modals.personal_profile_modal)
                                           modal->hide();
                                       if (m_main.hooks.show_village_on_world_map)
                                           m_main.hooks.show_village_on_world_map(x, y);
                                   });
    map_row->setObjectName(QStringLiteral("CoordinatesRow"));
    layout->addWidget(map_row);
    QWidget *alliance_row = _create_profile_action_row(
        QStringLiteral("اتحاد:"), f.alliance_name, QStringLiteral("برو..."), [this] { go_to_alliance(); });
    alliance_row->setObjectName(QStringLiteral("AllianceRow"));
    layout->addWidget(alliance_row);
    QWidget *kills = _create_profile_value_row(QStringLiteral("کشته‌ها:"),
                                               QStringLiteral("%1 نفر").arg(fa(f.kills)));
    kills->setObjectName(QStringLiteral("KillsRow"));
    layout->addWidget(kills);
    // The stretch takes up the spare height and pushes the stats button to the foot of the card.
    layout->addStretch(1);
    QPushButton *more = gold_button(QStringLiteral("بیشتر...  (مشاهده آمار کامل بازیکن ◄)"), QSize(0, 48));
    more->setObjectName(QStringLiteral("PersonalStatsButton"));
    connect(more, &QPushButton::clicked, this,
            [this] { _show_personal_stats_view(QStringLiteral("general")); });
    layout->addWidget(more);
    return card;
}

// Leads to the alliance's own page when its record can be found, else to the alliance rankings. An
// empty id and an id that brings no record both take the second way.
void PersonalProfile::go_to_alliance() {
    GameManager &gm = m_main.game_manager();
    const QString id = gm.state ? gm.state->village.alliance_id : QString();
    const std::shared_ptr<AllianceRecord> alliance = id.isEmpty() ? nullptr : gm.get_alliance_profile(id);
    QWidget *modal = m_main.modals.personal_profile_modal;
    if (alliance) {
        if (modal)
            modal->hide();
        if (m_main.hooks.show_alliance_profile) {
            // The hook is given JSON, so the record is written out first; what the alliance page
            // receives is a copy, not the live record.
            nlohmann::ordered_json record;
            to_json(record, *alliance);
            m_main.hooks.show_alliance_profile(record);
        }
        return;
    }
    // The tab is switched before the category is chosen. Each step is skipped when its target is
    // not set, and the modal is hidden in either case.
    if (m_main.main_tabs)
        m_main.main_tabs->set_current_tab(RANKINGS_TAB);
    if (m_main.hooks.select_ranking_category)
        m_main.hooks.select_ranking_category(QStringLiteral("alliances"));
    if (modal)
        modal->hide();
}

QWidget *PersonalProfile::commander_card() {
    QWidget *card = parchment_card(QStringLiteral("CommanderCard"));
    card->setMinimumWidth(250);
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
    const GameManager &gm = m_main.game_manager();
    // Without a game state the title shows level 1.
    const int level = gm.state ? gm.state->village.commander.level : 1;
    QLabel *title = text(QStringLiteral("قهرمان دهکده (سطح %1)").arg(fa(level)),
                         Theme::colour(Theme::Role::text_dark_brown), 21, Qt::AlignHCenter);
    title->setObjectName(QStringLiteral("CommanderTitle"));
    title->setWordWrap(true);
    m_main._apply_heading_font(title);
    layout->addWidget(title);
    layout->addWidget(_create_commander_preview_stage(), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return card;
}

QWidget *PersonalProfile::avatar_column() {
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("AvatarColumn"));
    column->setMinimumWidth(170);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QWidget *card = parchment_card(QStringLiteral("AvatarCard"));
    auto *card_layout = qobject_cast<QVBoxLayout *>(card->layout());
    card_layout->addWidget(avatar_picture(100), 0, Qt::AlignHCenter);
    QPushButton *change = gold_button(QStringLiteral("تغییر آواتار"), QSize(120, 38));
    change->setObjectName(QStringLiteral("ChangeAvatarButton"));
    connect(change, &QPushButton::clicked, this, &PersonalProfile::_open_avatar_picker_dialog);
    card_layout->addWidget(change, 0, Qt::AlignHCenter);
    layout->addWidget(card);
    // Keeps the avatar card at the top of the column and the settings button at its foot.
    layout->addStretch(1);
    QPushButton *settings = gold_button(QStringLiteral("⚙ تنظیمات"), QSize(0, 48));
    settings->setObjectName(QStringLiteral("PersonalSettingsButton"));
    // Goes through the hook and not straight to _open_personal_settings(), so whatever was last
    // put into the hook decides what opens.
    connect(settings, &QPushButton::clicked, this, [this] {
        if (m_main.hooks.open_personal_settings)
            m_main.hooks.open_personal_settings();
    });
    layout->addWidget(settings);
    return column;
}

// Puts the label at the right and its value beside it. Wrapping and stretch depend on
// m_narrow_view, so a view has to settle that before it makes its rows.
QWidget *PersonalProfile::_create_profile_value_row(const QString &label, const QString &value) {
    auto *row = new QWidget;
    row->setMinimumHeight(40);
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QLabel *name = text(label, LABEL_BROWN, 21);
    name->setObjectName(QStringLiteral("ProfileRowLabel"));
    name->setMinimumWidth(85);
    // Only a phone's width wraps the label; elsewhere it keeps its line.
    // There the label and its value share the line half and half, so a long
    // label does not stand in a narrow column of single words.
    name->setWordWrap(m_narrow_view);
    m_main._apply_heading_font(name);
    // With stretch 0 the label takes the width it needs, at least 85, and the value gets the rest.
    // With 1 against the value's 1 they share the line, which takes both flags.
    layout->addWidget(name, m_narrow_view && m_even_value_rows ? 1 : 0);
    QLabel *shown = text(value, VALUE_DARK, 21);
    shown->setObjectName(QStringLiteral("ProfileRowValue"));
    // A long village or alliance name runs on to more lines instead of widening the card.
    shown->setWordWrap(true);
    layout->addWidget(shown, 1);
    return row;
}

// Extends a value row with a button. As the row is laid out from the right, the button, added
// last, stands at its left end.
QWidget *PersonalProfile::_create_profile_action_row(const QString &label, const QString &value,
                                                     const QString &button_text,
                                                     const std::function<void()> &action) {
    QWidget *row = _create_profile_value_row(label, value);
    row->setMinimumHeight(42);
    QPushButton *button = gold_button(button_text, QSize(76, 36));
    button->setObjectName(QStringLiteral("ProfileRowButton"));
    // The action is copied into the connection, so the caller's own function object may go out of
    // scope. The connection ends with the button or with the profile, whichever goes first.
    connect(button, &QPushButton::clicked, this, [action] {
        if (action)
            action();
    });
    // Relies on _create_profile_value_row() giving its row a box layout; with another kind the
    // cast would be null.
    qobject_cast<QBoxLayout *>(row->layout())->addWidget(button);
    return row;
}

// An invalid colour, such as a default-made QColor, stands for the usual dark value text. Here the
// title wraps and takes the spare width, while the value keeps to one line.
QWidget *PersonalProfile::_create_profile_sub_detail_row(const QString &title, const QString &value,
                                                         const QColor &colour) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setDirection(QBoxLayout::RightToLeft);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QLabel *name = text(title, MUTED_BROWN, 18);
    name->setObjectName(QStringLiteral("ProfileDetailTitle"));
    name->setWordWrap(true);
    layout->addWidget(name, 1);
    QLabel *shown = text(value, colour.isValid() ? colour : VALUE_DARK, 18, Qt::AlignLeft);
    shown->setObjectName(QStringLiteral("ProfileDetailValue"));
    layout->addWidget(shown);
    return row;
}

// The layers are children of the stage with no layout between them, so depth and the order of
// making decide what covers what. From the bottom up: horse, portrait, helmet, armor, bracer,
// boots, weapon, shield.
QWidget *PersonalProfile::_create_commander_preview_stage(QSize stage_size) {
    auto *stage = new QWidget;
    stage->setObjectName(QStringLiteral("CommanderPreviewStage"));
    // Minimum and maximum are the same, so the layout around the stage can neither stretch nor
    // squeeze it.
    stage->setMinimumSize(stage_size);
    stage->setMaximumSize(stage_size);
    const GameManager &gm = m_main.game_manager();
    const CommanderState *commander = gm.state ? &gm.state->village.commander : nullptr;
    const GameData &data = m_main.game_data();
    // Made bottom to top: among equal depths the later child lies above.
    for (const char *slot_name : SLOTS) {
        const QString slot = QString::fromLatin1(slot_name);
        // The portrait is made just before the helmet and at the same depth. It therefore lies
        // over the horse, and the helmet and the pieces after it lie over the portrait.
        if (slot == u"helmet") {
            TextureRect *portrait = MainContext::_new_commander_overlay(1);
            portrait->setObjectName(QStringLiteral("CommanderPreviewPortrait"));
            // Giving a widget a new parent hides it, so visibility is settled afterwards: by
            // show() for the portrait and by setVisible() for the layers.
            portrait->setParent(stage);
            if (m_main.asset_exists(QString::fromLatin1(PORTRAIT_PATH)))
                portrait->set_texture(PictureCache::load(QString::fromLatin1(PORTRAIT_PATH)));
            portrait->show();
        }
        // The horse stays behind the figure and the shield in front of it, wherever the two stand
        // in SLOTS; the other pieces share depth 1 and rely on their order there.
        const int depth = slot == u"horse" ? 0 : slot == u"shield" ? 2 : 1;
        TextureRect *layer = MainContext::_new_commander_overlay(depth);
        layer->setObjectName(QStringLiteral("CommanderPreviewLayer_") + slot);
        layer->setParent(stage);
        QString item_id;
        if (commander) {
            const auto worn = commander->equipped.find(slot);
            if (worn != commander->equipped.end())
                item_id = worn->second;
        }
        // An empty slot still gets its layer, only hidden, so the stage holds all seven named
        // layers whatever the commander wears.
        layer->setVisible(!item_id.isEmpty());
        // The item is checked against the game data before commander_item() is asked for it. An
        // unknown one leaves its layer shown but without a texture, and the loop goes on to the
        // next slot.
        if (item_id.isEmpty() || !data.has_commander_item(item_id))
            continue;
        const QString &path = data.commander_item(item_id).overlay;
        if (!path.isEmpty() && m_main.asset_exists(path))
            layer->set_texture(PictureCache::load(path));
    }
    return stage;
}
