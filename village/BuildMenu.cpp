/*
 * Offers the buildings the village can still start, confirms the choice and starts the build on
 * the selected plot. The list is computed afresh from the game state on each fill, but existing
 * cards are kept while the same buildings stand in the same order, and a stored text fingerprint
 * tells which of them must be remade. A press on a card leads to the confirmation dialog, its yes
 * button to the start, and the start goes either to the local game manager or to the server. The
 * server path is a coroutine, so the menu and the plot may be gone when it resumes. Both paths end
 * in the same step, which dresses the plot and hides the menu.
 */
#include "village/BuildMenu.h"

#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/QuietFill.h"
#include "kit/RetiredControls.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "rules/ResourceAmounts.h"
#include "rules/VillageLayout.h"
#include "state/GameManager.h"
#include "village/BuildingButton.h"
#include "village/WrappingRow.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// The rank of each city building in the offer, lower first.
constexpr std::pair<const char *, int> BUILD_MENU_PRIORITY[] = {
    {"Warehouse", 10},     {"FoodWarehouse", 11},    {"CampGround", 12},  {"barracks", 20},
    {"Carpentry", 21},     {"Smelter", 22},          {"Bricklaying", 23}, {"Mill", 24},
    {"Temple", 30},        {"WatchTower", 31},       {"Wall", 32},        {"Hideout", 33},
    {"archery_range", 40}, {"HouseOfKnowledge", 41}, {"Embassy", 42},     {"Hospital", 50},
    {"Armory", 51},        {"Marketplace", 52},      {"stable", 60},      {"CourtOfShadows", 70},
};

// Name of the dynamic property in which a card keeps the card_shape() text it was built from.
// _populate_build_list compares it with a fresh one.
constexpr const char *SHAPE_MARK = "build_card_shape";
// Characters assumed per line when a card's height is estimated before layout. The figures only
// feed the minimum height, so a text that wraps differently still gets its room from the layout.
constexpr int DESCRIPTION_CHARS_PER_LINE = 58;
constexpr int PREREQUISITE_CHARS_PER_LINE = 52;
constexpr double BACKDROP_OPACITY = 0.68;
const QString BUILDING_PICTURE_DIR = QStringLiteral("Assets/Images/Buildings/");
const QString PREREQUISITE_PREFIX = QStringLiteral("پیش‌نیاز: ");
// A building under construction shows its picture at full size.

// Whole lines a text of `length` characters takes at `per_line`, within the bounds.
int estimated_lines(qsizetype length, int per_line, int at_least, int at_most) {
    // Division rounded up, then bounded. At 58 per line, 58 characters give 115 / 58 = 1 and 59
    // give 116 / 58 = 2. With bounds 1 and 3, an empty text still counts as 1 line and 200
    // characters, which need 4, count as 3.
    const int lines = static_cast<int>((length + per_line - 1) / per_line);
    return std::clamp(lines, at_least, at_most);
}

// `wrap`: a word-wrapped label, measured once per width.
QLabel *card_label(QWidget *parent, const QString &text, int pixel_size, const QColor &colour,
                   bool wrap = false) {
    QLabel *label = wrap ? new WrapLabel(parent) : new QLabel(parent);
    // Plain text keeps QLabel from detecting markup, so angle brackets in a name or description
    // appear as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // AlignAbsolute pins the text to the right edge. Without it Qt mirrors AlignRight to the left
    // in a right-to-left widget.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    // Mouse events pass through to whatever lies beneath, so a press on a card's text reaches the
    // card itself.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Zero means the label keeps the text size it would have anyway.
    if (pixel_size > 0)
        Typography::set_text_size(label, pixel_size);
    Theme::set_text_colour(label, colour);
    return label;
}

// A card of the build list: a parchment box that takes the press anywhere
// but on its resource icons, which answer taps of their own. It is as tall
// as its content needs and never less than the estimate it was given.
class BuildCard : public QPushButton {
  public:
    BuildCard(int minimum_height, QWidget *parent) : QPushButton(parent), m_minimum_height(minimum_height) {
        setMinimumHeight(minimum_height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        using S = ThemeRecord::StyleRole;
        const QColor parchment = Theme::rgb(0.95f, 0.91f, 0.81f);
        const QColor frame = Theme::rgb(0.58f, 0.4f, 0.17f);
        const QColor gold = Theme::rgb(0.92f, 0.66f, 0.14f);
        const QMargins inside(12, 10, 12, 10);
        ThemeRecord record;
        record.set_style(S::normal, StyleBox::flat(parchment, frame, 2, 12, inside));
        const StyleBox lit = StyleBox::flat(parchment, gold, 3, 12, inside);
        record.set_style(S::hover, lit);
        record.set_style(S::focus, lit);
        record.set_style(S::pressed, StyleBox::flat(Theme::rgb(0.83f, 0.76f, 0.6f), gold, 3, 12, inside));
        ControlTheme::set_record(this, record);
    }

    // QPushButton derives its hint from its own text and icon, and a card has neither, so the hint
    // is taken from the layout that holds the card's contents.
    QSize sizeHint() const override { return grown(layout() ? layout()->sizeHint() : QSize()); }
    QSize minimumSizeHint() const override { return grown(layout() ? layout()->minimumSize() : QSize()); }
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    // Wrapped labels need more height as the card narrows, so the height is asked for the given
    // width. The estimate is the floor, and the whole answer while there is no layout.
    int heightForWidth(int width) const override {
        return std::max(m_minimum_height, layout() ? layout()->totalHeightForWidth(width) : 0);
    }

  protected:
    void mousePressEvent(QMouseEvent *event) override {
        // The icon's own release follows; the card stays up.
        const QWidget *under = childAt(event->position().toPoint());
        // childAt passes over children that are transparent for the mouse, so the labels and the
        // picture never count here. On a marked icon the base class is not called: the button
        // never goes down, and the release that follows emits no clicked().
        if (under && under->property(MobileScroll::INTERACTIVE_TEXTURE_MARK).toBool()) {
            event->ignore();
            return;
        }
        QPushButton::mousePressEvent(event);
    }

  private:
    // Raises the height only; the width stays the layout's. Without a layout QSize() is (-1, -1),
    // which comes out as width 0 and the minimum height.
    QSize grown(QSize size) const { return size.expandedTo(QSize(0, m_minimum_height)); }
    int m_minimum_height;
};

} // namespace

// Wires the menu to widgets that the context already holds; any of the three may be null and is
// then skipped. The panel is fitted once by hand because the event filter sees only resizes that
// come after it is installed.
BuildMenu::BuildMenu(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {
    // The cards take the list's width, whatever their lines would like, so
    // their texts wrap instead of running out of sight.
    if (m_context.build_list)
        m_context.build_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (m_context.build_modal) {
        _fit_panel_width();
        m_context.build_modal->installEventFilter(this);
    }
    if (m_context.close_modal_btn) {
        if (m_context.close_modal_btn->text().isEmpty())
            m_context.close_modal_btn->setText(QStringLiteral("بستن"));
        connect(m_context.close_modal_btn, &QPushButton::clicked, this, &BuildMenu::_on_close_modal);
    }
}

// Centres the panel by giving the modal's layout equal side margins. A modal 101 pixels wider than
// MAX_PANEL_WIDTH gets (101 + 1) / 2 = 51 on each side, which leaves the panel one pixel under the
// limit instead of over it. On a narrower modal the difference is small or negative and
// MODAL_MARGIN takes over.
void BuildMenu::_fit_panel_width() {
    QWidget *modal = m_context.build_modal;
    QLayout *layout = modal ? modal->layout() : nullptr;
    if (!layout)
        return;
    const int side = std::max(MODAL_MARGIN, (modal->width() - MAX_PANEL_WIDTH + 1) / 2);
    const QMargins margins(side, MODAL_MARGIN, side, MODAL_MARGIN);
    if (layout->contentsMargins() != margins)
        layout->setContentsMargins(margins);
}

// A resize is handled and still passed on. Only a press that _on_modal_outside_click accepts is
// consumed; any other event continues to its target.
bool BuildMenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && watched == m_context.build_modal)
        _fit_panel_width();
    // Only presses reach the screen: the modal also hears events while the
    // screen is being taken down.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin;
    if (press && watched == m_context.build_modal &&
        m_context._on_modal_outside_click(event, m_context.build_modal, QStringLiteral("build")))
        return true;
    return QObject::eventFilter(watched, event);
}

// Collects the plots and buildings of the running builds in every slot, not just the primary one.
// Empty names are left out, so an entry without a plot cannot make an unnamed plot look taken.
BuildMenu::TakenBuilds BuildMenu::taken_builds() const {
    TakenBuilds taken;
    for (const BuildQueueEntry &entry : m_context.game_manager().active_build_queues()) {
        if (!entry.plot_name.isEmpty())
            taken.plot_names.insert(entry.plot_name);
        if (!entry.building_id.isEmpty())
            taken.building_ids.insert(entry.building_id);
    }
    return taken;
}

bool BuildMenu::plot_is_taken(const QWidget *plot) const {
    return plot && taken_builds().plot_names.contains(plot->objectName());
}

// The match is exact and case-sensitive, as the table mixes spellings such as "barracks" and
// "Warehouse". An id missing from the table gets UNRANKED.
int BuildMenu::_building_build_menu_priority(const QString &building_id) {
    for (const auto &[id, rank] : BUILD_MENU_PRIORITY) {
        if (building_id == QLatin1StringView(id))
            return rank;
    }
    return UNRANKED;
}

// Lists the ids to offer, best first, or nothing while no game state is loaded.
// _populate_build_list relies on this order to decide whether its cards can stay.
QStringList BuildMenu::build_candidates() const {
    GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return {};
    const auto &built = gm.state->village.buildings;
    const QSet<QString> running = taken_builds().building_ids;
    struct Candidate {
        bool unmet;
        qsizetype missing;
        int rank;
        // Points at the name in the building table to spare a copy, so it is good only while that
        // table stands unchanged.
        const QString *name;
        QString id;
    };
    std::vector<Candidate> candidates;
    for (const auto &[id, building] : m_context.game_data().BUILDINGS()) {
        const auto entry = built.find(id);
        // A building recorded at level 0 is still offered; one at level 1 or more, or one under
        // construction, is not.
        if ((entry != built.end() && entry->second.level >= 1) || running.contains(id))
            continue;
        // Prerequisites and the XP reward are asked with 1, cost and time with 0, in every call of
        // this class. Keep the pairs alike, or the card, the dialog and the cost badges will
        // disagree.
        const PrerequisiteStatus status = gm.building_prerequisite_status(id, 1);
        candidates.push_back(
            {!status.met, status.missing.size(), _building_build_menu_priority(id), &building.name, id});
    }
    // False sorts before true, so buildings whose prerequisites are met lead, then those with
    // fewer missing, then the lower rank, then the name. A "stable" (60) that can be built
    // therefore stands above a "Warehouse" (10) that cannot. The names are dereferenced, since
    // comparing the pointers would order by address.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::tie(a.unmet, a.missing, a.rank, *a.name) < std::tie(b.unmet, b.missing, b.rank, *b.name);
    });
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(candidates.size()));
    for (const Candidate &candidate : candidates)
        ids.append(candidate.id);
    return ids;
}

// Joins what a card displays, apart from its build time, into one text; two equal texts mean the
// card can stay. Anything new shown on a card must be added here or be refreshed in place like the
// time, else kept cards go stale.
QString BuildMenu::card_shape(const QString &building_id) const {
    GameManager &gm = m_context.game_manager();
    const BuildingDefinition *building = m_context.game_data().find_building(building_id);
    const PrerequisiteStatus status = gm.building_prerequisite_status(building_id, 1);
    QString shape = building_id + QLatin1Char('|') +
                    (building ? building->name + building->desc : QString()) + QLatin1Char('|') +
                    (status.met ? QString() : status.text) + QLatin1Char('|') +
                    QString::number(gm.building_xp_reward(building_id, 1));
    // The cost row's amounts and which of them the stock falls short of.
    const ResourceCosts cost = resource_costs(gm.build_cost(building_id, 0));
    const ResourceAmounts stock = gm.state ? gm.state->village.resources : ResourceAmounts{};
    for (auto it = cost.cbegin(); it != cost.cend(); ++it) {
        // A resource the stock does not know counts as 0. A cost of 100 under a key k adds
        // "|k=100!" with 80 in stock and "|k=100 " with 100, so the card is remade when the stock
        // crosses the price, not at every change of the stock.
        const bool short_of = resource_amount(stock, it.key()).value_or(0.0) < it.value();
        shape += QLatin1Char('|') + it.key() + QLatin1Char('=') + QString::number(it.value(), 'f', 0) +
                 (short_of ? QLatin1Char('!') : QLatin1Char(' '));
    }
    return shape;
}

// Brings the list up to date, in place where possible and from scratch otherwise. The list's
// layout must be a box layout that ends in a stretch.
void BuildMenu::_populate_build_list() {
    QWidget *list = m_context.build_list;
    if (!list)
        return;
    auto *column = qobject_cast<QBoxLayout *>(list->layout());
    const QStringList ids = build_candidates();
    // The same buildings offered in the same order: each card stays unless
    // what it shows changed, and only its time is written again.
    QList<QWidget *> cards;
    for (int i = 0; i < column->count(); ++i) {
        // The closing stretch has no widget, so it drops out here and the count can be compared
        // with the ids.
        if (QWidget *card = column->itemAt(i)->widget())
            cards.append(card);
    }
    // The sizes are compared first, so cards[i] exists for each id below. An empty offer never
    // counts as the same; it takes the rebuild path, which clears the list.
    bool same = cards.size() == ids.size() && !ids.isEmpty();
    for (qsizetype i = 0; same && i < ids.size(); ++i)
        same = cards[i]->objectName() == QStringLiteral("BuildItem_") + ids[i];
    if (same) {
        GameManager &gm = m_context.game_manager();
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (cards[i]->property(SHAPE_MARK).toString() != card_shape(ids[i])) {
                // The pointer in cards still names the replaced control, so the loop moves on
                // without touching it. The new card already carries the current time.
                replace_control(cards[i], _create_build_item(ids[i]));
                continue;
            }
            // The time is left out of the fingerprint, so a changed build time is written here
            // without remaking the card.
            if (auto *time = cards[i]->findChild<QLabel *>(QStringLiteral("BuildTime"))) {
                const QString text =
                    QStringLiteral("زمان ساخت: ") + DurationText::_format_time(gm.build_time(ids[i], 0));
                if (time->text() != text)
                    time->setText(text);
            }
        }
        return;
    }
    // Stays in scope to the end of the function, so it spans both the clearing and the refilling.
    const QuietFill quiet(m_context, list);
    retire_child_controls(list);
    // The column ends in its stretch; the cards go before it.
    for (const QString &id : ids)
        column->insertWidget(column->count() - 1, _create_build_item(id));
}

// Builds one complete card, owned by the list widget; the caller puts it into the layout. An id
// the game data lacks shows the id as its name and an empty description.
QAbstractButton *BuildMenu::_create_build_item(const QString &building_id) {
    GameManager &gm = m_context.game_manager();
    const BuildingDefinition *building = m_context.game_data().find_building(building_id);
    const QString name = building ? building->name : building_id;
    const QString description = building ? building->desc : QString();
    const PrerequisiteStatus status = gm.building_prerequisite_status(building_id, 1);
    const QString prerequisite_line = status.met ? QString() : PREREQUISITE_PREFIX + status.text;

    // A 100-character description counts as 157 / 58 = 2 lines. A prerequisite line of 120
    // characters, prefix included, adds 171 / 52 = 3, so the card starts from the base height plus
    // five line heights. With the prerequisites met the second part is 0.
    const int description_lines = estimated_lines(description.size(), DESCRIPTION_CHARS_PER_LINE, 1, 3);
    const int prerequisite_lines =
        status.met ? 0 : estimated_lines(prerequisite_line.size(), PREREQUISITE_CHARS_PER_LINE, 1, 4);
    auto *card = new BuildCard(CARD_BASE_HEIGHT + CARD_LINE_HEIGHT * (description_lines + prerequisite_lines),
                               m_context.build_list);
    // _populate_build_list recognises a card by this name and finds its time label as "BuildTime";
    // a change to either must be made in both places.
    card->setObjectName(QStringLiteral("BuildItem_") + building_id);
    card->setProperty(SHAPE_MARK, card_shape(building_id));
    card->setToolTip(QStringLiteral("برای انتخاب %1 کلیک کنید").arg(name));

    // The picture at the right with the name beside it; the description and
    // the figures below across the whole card, so a phone's narrow list
    // still has room for them.
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setDirection(QBoxLayout::RightToLeft);
    top->setSpacing(12);
    column->addLayout(top);

    auto *picture = new TextureRect(card);
    picture->setObjectName(QStringLiteral("BuildingPicture"));
    picture->setFixedSize(CARD_PICTURE_SIZE, CARD_PICTURE_SIZE);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString picture_path = BUILDING_PICTURE_DIR + building_id + QStringLiteral(".png");
    // Decoded once per run: the list is rebuilt at every opening.
    if (m_context.asset_exists(picture_path))
        picture->set_texture(building_picture::load(picture_path));
    top->addWidget(picture, 0, Qt::AlignTop);

    QLabel *title = card_label(card, name, 28, Theme::colour(Theme::Role::text_dark_brown), true);
    title->setObjectName(QStringLiteral("BuildingName"));
    top->addWidget(title, 1);
    QLabel *about = card_label(card, description, 0, Theme::colour(Theme::Role::ink), true);
    about->setObjectName(QStringLiteral("BuildingDescription"));
    column->addWidget(about);

    // Filled in place, as the card: a themed control moved in afterwards is
    // restyled.
    QWidget *cost = WrappingRow::new_row(card);
    m_context._fill_resource_cost_row(cost, resource_costs(gm.build_cost(building_id, 0)),
                                      QStringLiteral("هزینه:"), 34, gm.building_xp_reward(building_id, 1));
    cost->setObjectName(QStringLiteral("CostRow"));
    column->addWidget(cost);
    QLabel *time = card_label(
        card, QStringLiteral("زمان ساخت: ") + DurationText::_format_time(gm.build_time(building_id, 0)), 0,
        Theme::colour(Theme::Role::text_brown));
    time->setObjectName(QStringLiteral("BuildTime"));
    column->addWidget(time);
    if (!status.met) {
        QLabel *missing =
            card_label(card, prerequisite_line, 0, Theme::colour(Theme::Role::text_shortage), true);
        missing->setObjectName(QStringLiteral("Prerequisite"));
        column->addWidget(missing);
    }

    connect(card, &QAbstractButton::clicked, this,
            [this, building_id] { _show_build_confirmation(building_id); });
    return card;
}

// Checks the free slot and the prerequisites at the moment of the press, because the card may have
// been drawn under an earlier state. A refusal shows a message and leaves an open confirmation as
// it is. The stock is not checked here.
void BuildMenu::_show_build_confirmation(const QString &building_id) {
    GameManager &gm = m_context.game_manager();
    if (!gm.has_free_build_slot()) {
        m_context._show_simple_message(QStringLiteral("ساختمان دیگری در حال ساخت است."));
        return;
    }
    const PrerequisiteStatus status = gm.building_prerequisite_status(building_id, 1);
    if (!status.met) {
        m_context._show_simple_message(QStringLiteral("پیش‌نیاز ساخت فراهم نیست:\n") +
                                       status.missing.join(QStringLiteral("، ")));
        return;
    }
    // Removes an earlier confirmation first, since the context keeps a pointer to one dialog only
    // and the older one could no longer be closed through it.
    _close_build_confirmation();

    const BuildingDefinition *building = m_context.game_data().find_building(building_id);
    const QString name = building ? building->name : building_id;
    auto *backdrop =
        new ModalBackdrop(m_context.screen_root(), Theme::rgb(0.0f, 0.0f, 0.0f, BACKDROP_OPACITY));
    backdrop->setObjectName(QStringLiteral("BuildConfirmationModal"));
    auto *panel = new QFrame(backdrop);
    panel->setObjectName(QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    QLabel *title = card_label(panel, QStringLiteral("تأیید ساخت ") + name, 33,
                               Theme::colour(Theme::Role::text_dark_brown));
    title->setObjectName(QStringLiteral("Title"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel *question = card_label(panel, QStringLiteral("آیا مطمئن هستید که این ساختمان ساخته شود؟"), 0,
                                  Theme::colour(Theme::Role::ink), true);
    question->setObjectName(QStringLiteral("Question"));
    question->setAlignment(Qt::AlignCenter);
    column->addWidget(question);

    QWidget *cost = WrappingRow::new_row(panel, true);
    m_context._fill_resource_cost_row(cost, resource_costs(gm.build_cost(building_id, 0)),
                                      QStringLiteral("هزینه:"), 38, gm.building_xp_reward(building_id, 1));
    cost->setObjectName(QStringLiteral("CostRow"));
    column->addWidget(cost);
    QLabel *time = card_label(
        panel, QStringLiteral("زمان: ") + DurationText::_format_time(gm.build_time(building_id, 0)), 0,
        Theme::colour(Theme::Role::text_brown));
    time->setObjectName(QStringLiteral("BuildTime"));
    time->setAlignment(Qt::AlignCenter);
    column->addWidget(time);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setDirection(QBoxLayout::RightToLeft);
    buttons->setSpacing(16);
    buttons->addStretch(1);
    auto *yes = new QPushButton(QStringLiteral("بله"), panel);
    yes->setObjectName(QStringLiteral("YesButton"));
    auto *no = new QPushButton(QStringLiteral("خیر"), panel);
    no->setObjectName(QStringLiteral("NoButton"));
    for (QPushButton *button : {yes, no}) {
        button->setFixedSize(120, 46);
        MainContext::_apply_gold_button_theme(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    backdrop->place_centred(panel, QSize(CONFIRMATION_WIDTH, CONFIRMATION_HEIGHT), QSize(16, 16));
    m_context.modals.build_confirmation_modal = backdrop;
    m_context.add_overlay(backdrop, LayerHost::BUILD_CONFIRMATION);

    // The id is captured by value because this handler runs long after the function has returned.
    // Closing first is fine for it: the dialog is deleted later, so the button and the captured id
    // outlast the handler.
    connect(yes, &QPushButton::clicked, this, [this, building_id] {
        _close_build_confirmation();
        _on_build_btn_pressed(building_id);
    });
    connect(no, &QPushButton::clicked, this, &BuildMenu::_close_build_confirmation);
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        m_context._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        _close_build_confirmation();
    });
}

// May be called with no dialog open. The shared pointer is cleared first, so a repeated call finds
// nothing to close.
void BuildMenu::_close_build_confirmation() {
    QWidget *modal = m_context.modals.build_confirmation_modal.data();
    m_context.modals.build_confirmation_modal = nullptr;
    if (!modal)
        return;
    modal->hide();
    // The call can come from a click on the dialog's own button, so the deletion waits for the
    // event loop; deleting at once would destroy the sender while its signal is still being
    // delivered.
    modal->deleteLater();
}

// Only hides the modal. The cards stay in the list, and the next fill can reuse them.
void BuildMenu::_on_close_modal() {
    if (m_context.build_modal)
        m_context.build_modal->hide();
}

void BuildMenu::_on_build_btn_pressed(const QString &building_id) {
    // The plot and building of this press are the ones dressed, whatever is
    // tapped while the server answers; and while a start waits for it, no
    // second one is sent, so nothing is paid twice.
    const QPointer<QWidget> plot = m_context.selected_plot;
    if (!plot || m_context.build_start_pending || plot_is_taken(plot))
        return;
    // The returned task is dropped on purpose of nothing further to await: a QCoro task runs at
    // once up to its first suspension and goes on after its handle is destroyed. The pending flag
    // is therefore set before this call returns.
    _start_building(building_id, plot);
}

// Takes its arguments by value because the coroutine outlives the caller, whose references would
// dangle after the wait. The plot must be alive on entry, as its name is read before anything
// else.
QCoro::Task<> BuildMenu::_start_building(QString building_id, QPointer<QWidget> plot) {
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    const QString plot_name = plot->objectName();
    if (!context.is_authenticated()) {
        // A refusal (slots, prerequisites, stock) pays nothing and says nothing.
        if (gm.start_plot_build(plot_name, building_id))
            _show_started_build(building_id, plot);
        co_return;
    }

    const QPointer<BuildMenu> self(this);
    OnlineClient &client = context.online_client();
    context.build_start_pending = true;
    const ApiResult result = co_await client.start_building(building_id, plot_name);
    // The menu may have been destroyed during the wait, so this check comes before any use of its
    // members.
    if (!self)
        co_return;
    // Cleared ahead of the result checks, so a refusal or an outdated answer also allows the next
    // start.
    context.build_start_pending = false;
    if (!result.ok) {
        context._show_simple_message(result.error.isEmpty() ? QStringLiteral("شروع ساخت ناموفق بود.")
                                                            : result.error);
        co_return;
    }
    // An answer for a session that has ended since changes nothing here.
    if (!client.is_current_session(result))
        co_return;
    // The new village is applied before the plot is dressed, because _show_started_build reads the
    // queues from the game manager to learn which slot the build took.
    if (client.store_village_if_present(result))
        gm.apply_online_village(client.account(), client.village());
    // The plot can vanish during the wait; the village data is applied all the same and only the
    // dressing is skipped.
    if (plot)
        _show_started_build(building_id, plot);
}

// Expects the build to be in the queues already. It dresses the plot, updates the top bar and
// finally closes the menu.
void BuildMenu::_show_started_build(const QString &building_id, QWidget *plot) {
    GameManager &gm = m_context.game_manager();
    // One site follows the primary build; a build that went to an extra
    // slot leaves that site as it is rather than showing its progress.
    bool in_extra_slot = false;
    // With the primary build on plot A and an extra one just started on plot B, B's entry sets the
    // flag and active_node stays on A. A plot with no extra-slot entry becomes the active node.
    for (const BuildQueueEntry &entry : gm.active_build_queues())
        in_extra_slot |= entry.queue_slot != u"primary" && entry.plot_name == plot->objectName();
    if (!in_extra_slot)
        m_context.active_node = plot;
    // Signed in, the badges show the locally computed price.
    m_context._show_cost_notification(gm.build_cost(building_id, 0));
    m_context._update_top_bar();

    const QString picture_path = BUILDING_PICTURE_DIR + building_id + QStringLiteral(".png");
    if (m_context.asset_exists(picture_path))
        m_context._set_city_building_visual(plot, picture_path,
                                            village_layout::CITY_CONSTRUCTED_BUILDING_VISUAL_SCALE);
    else if (auto *button = qobject_cast<BuildingButton *>(plot))
        button->set_tint(BuildingButton::missing_picture_tint());
    m_context._ensure_city_build_progress_overlay(plot);
    m_context._setup_building_labels(plot, building_id);
    // Looked up after _setup_building_labels, so the text written here is the one that stays. The
    // search covers direct children only, which keeps labels nested deeper in the plot out of it.
    if (auto *level = plot->findChild<QLabel *>(QLatin1StringView(BuildingButton::LEVEL_LABEL_NODE),
                                                Qt::FindDirectChildrenOnly)) {
        level->setText(QStringLiteral("1^"));
        // The label is fitted after its text has changed, since its size depends on that text.
        m_context._resize_building_label(level);
    }
    if (auto *name = plot->findChild<QLabel *>(QLatin1StringView(BuildingButton::TIME_LABEL_NODE),
                                               Qt::FindDirectChildrenOnly))
        name->hide();
    _on_close_modal();
}
