/*
 * Shows the research tree as a modal page: running research with its countdown, category tabs and
 * rows of research cards. Opening builds the frame once; _refresh_evolution_tree then frees and
 * rebuilds everything inside m_content. _process_evolution_tree compares a signature of the
 * research state with the last one and either rebuilds or just moves the countdown on. Button
 * handlers clear that signature and ask for a rebuild through request_refresh, which runs after
 * the handler has returned. Starting and cancelling go to the local game or, when signed in, to
 * the server, and m_in_flight keeps the action buttons off while a server call is running.
 */
#include "village/EvolutionTree.h"

#include "kit/CloseButton.h"
#include "kit/CountdownBar.h"
#include "kit/DurationText.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/Overlay.h"
#include "kit/QuietFill.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "rules/GameData.h"
#include "rules/ResearchNode.h"
#include "state/GameManager.h"
#include "state/codec/QueueCodecs.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

using Json = nlohmann::ordered_json;

// The slot id that stands for research_queue when cancelling; the slots in research_queues are
// named by their own keys.
const QString PRIMARY = QStringLiteral("primary");
const QString HOUSE_OF_KNOWLEDGE = QStringLiteral("HouseOfKnowledge");
constexpr const char *CANCEL_BUTTON = "CancelResearchButton";
constexpr int TITLE_SIZE = 41;
constexpr int QUEUE_LINE_SIZE = 26;
constexpr int CONNECTOR_SIZE = 35;
constexpr int SCROLL_DEAD_ZONE = 8;
// The gold panel's border and padding, and the panel's own margin inside it.
constexpr int PANEL_FRAME = 3 + 16;
constexpr int PANEL_MARGIN = 2;
// Narrower lists put the four tabs on two lines.
constexpr int TABS_ONE_LINE_WIDTH = 380;
const QColor QUEUE_FILL = QColor::fromRgbF(0.2f, 0.6f, 0.3f);

// The id is both the key into RESEARCH_TREE and the value kept in evolution_tree_category, so it
// has to match the data exactly. The text is UTF-8.
struct Category {
    const char *id;
    const char *text;
};
const std::array<Category, 4> CATEGORIES{{
    {"military", "نظامی"},
    {"economy", "اقتصادی"},
    {"progress", "پیشرفت"},
    {"intelligence", "اطلاعات"},
}};
// Cards per row, from the top. Both tables add up to 10, and a node past the tenth gets no row, so
// a longer category needs a longer table.
constexpr std::array<int, 5> INTELLIGENCE_ROWS{2, 2, 2, 2, 2};
constexpr std::array<int, 5> CATEGORY_ROWS{3, 2, 2, 2, 1};

constexpr int LINE_SIDE_ROOM = 6;

// Made without a parent; the layout it is added to adopts it. Plain text keeps a research name
// containing angle brackets from being read as markup.
QLabel *line_label(const QString &text, const QString &name, int size) {
    auto *label = new WrapLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room at both ends for the marks that reach past a wrapped line's
    // measured width (the closing "؛" of a first line was cut off).
    label->setContentsMargins(LINE_SIDE_ROOM, 0, LINE_SIDE_ROOM, 0);
    Typography::set_text_size(label, size);
    return label;
}

QProgressBar *queue_bar(const QString &name) {
    auto *bar = new QProgressBar;
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(18);
    ThemeRecord record;
    record.set_style(ThemeRecord::StyleRole::background,
                     StyleBox::flat(Theme::colour(Theme::Role::bar_track), QColor(0, 0, 0, 0), 0, 6));
    record.set_style(ThemeRecord::StyleRole::fill, StyleBox::flat(QUEUE_FILL, QColor(0, 0, 0, 0), 0, 6));
    ControlTheme::set_record(bar, record);
    return bar;
}

// The countdown and the share done of a running research at `now`.
struct QueueTimes {
    qint64 remaining_seconds;
    int percent;
};
// Both values come from one reading of the clock, so the text and the bar agree.
QueueTimes queue_times(qint64 start, qint64 end, qint64 now) {
    return {CountdownBar::remaining_seconds(end, now),
            qRound(CountdownBar::progress_percent(start, end, now))};
}

// An entry without a name falls back to the general word for research.
QString entry_name(const ResearchQueueEntry &entry) {
    return entry.name.isEmpty() ? QStringLiteral("پژوهش") : entry.name;
}

// Empties the parent but keeps its own top-level layout, which _refresh_evolution_tree picks up
// again. Layout items do not own their widgets, so the controls are retired separately first.
// takeAt hands each item over to the caller, so it has to be deleted here; deleting a nested
// layout frees that layout's own items too.
void free_children(QWidget *parent) {
    retire_child_controls(parent);
    if (QLayout *layout = parent->layout()) {
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QLayout *inner = item->layout())
                delete inner;
            else
                delete item;
        }
    }
}

} // namespace

EvolutionTree::EvolutionTree(MainContext &context, QObject *parent) : QObject(parent), m_context(context) {}

// Needs both pointers, as the modal's is kept in the main context and the content's in this
// object.
bool EvolutionTree::is_open() const {
    return m_context.modals.evolution_tree_modal && m_content;
}

void EvolutionTree::_open_evolution_tree_page() {
    MainContext &context = m_context;
    if (context.game_manager().building_level(HOUSE_OF_KNOWLEDGE) < 1) {
        context._show_simple_message(QStringLiteral("برای پژوهش باید ابتدا سرای دانش سطح ۱ ساخته شود."));
        return;
    }
    // Opening while a tree is open replaces it, so two modals are not stacked. With nothing open
    // this does nothing.
    _close_evolution_tree();

    auto *modal = new PassThroughOverlay(context.screen_root());
    modal->setObjectName(QStringLiteral("EvolutionTreeModal"));
    QColor dim = Theme::colour(Theme::Role::text_dark_brown);
    dim.setAlpha(255 * BACKDROP_ALPHA_PERCENT / 100);
    auto *backdrop = new ModalBackdrop(modal, dim);
    backdrop->setObjectName(QStringLiteral("EvolutionTreeBackdrop"));
    // The follow-up touch is blocked before the modal goes, while the tap that closes it could
    // still reach what lies beneath.
    connect(backdrop, &ModalBackdrop::pressed, this, [this] {
        m_context._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        _close_evolution_tree();
    });

    auto *panel = new QFrame(modal);
    panel->setObjectName(QStringLiteral("EvolutionTreePanel"));
    MainContext::_apply_gold_panel_theme(panel);
    // A press on the panel stays there: it neither closes the tree nor
    // reaches the village under it.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    auto *panel_column = new QVBoxLayout(panel);
    panel_column->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    auto *content = new QWidget(panel);
    content->setObjectName(QStringLiteral("EvolutionTreeContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    panel_column->addWidget(content);

    // These pointers are set before the event filter and the overlay: adding the modal can resize
    // it, and eventFilter and _place_panel read them.
    m_panel = panel;
    m_content = content;
    context.modals.evolution_tree_modal = modal;
    modal->installEventFilter(this);
    // Over the building pages, under the stores and the messages.
    context.add_overlay(modal, LayerHost::SMALL_POPUPS);
    // Has to come before the first refresh, because list_width() reads the panel's width to decide
    // the cards per line and the tab lines.
    _place_panel();

    // The refresh does not store a signature itself, so the next _process_evolution_tree pass sees
    // a difference and records the current one.
    context.evolution_tree_last_signature.clear();
    _refresh_evolution_tree();
    MainContext::_apply_night_theme_to_branch(modal, context.night_theme_active);
}

// Clears the shared pointers first, so is_open() is false and a rebuild still pending finds no
// content. Deletion is deferred because the call often comes from a button or the backdrop inside
// the modal, which must survive its own signal. Calling it with nothing open is harmless.
void EvolutionTree::_close_evolution_tree() {
    QWidget *modal = m_context.modals.evolution_tree_modal;
    m_context.modals.evolution_tree_modal = nullptr;
    m_content = nullptr;
    m_panel = nullptr;
    m_scroll = nullptr;
    m_column = nullptr;
    m_queue_label = nullptr;
    m_queue_progress = nullptr;
    if (modal) {
        modal->removeEventFilter(this);
        modal->hide();
        modal->deleteLater();
    }
}

// Moves the panel first, since layout_key() depends on its new width. The event is only watched
// and goes on to the modal.
bool EvolutionTree::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize && watched == m_context.modals.evolution_tree_modal) {
        _place_panel();
        // A width that holds another number of cards side by side lays the
        // rows out anew.
        if (m_content && layout_key() != m_built_layout)
            request_refresh();
    }
    return QObject::eventFilter(watched, event);
}

// The right and bottom percentages are edges measured from the modal's left and top, so the size
// is the difference of the two edges.
void EvolutionTree::_place_panel() {
    QWidget *modal = m_context.modals.evolution_tree_modal;
    if (!modal || !m_panel)
        return;
    const QSize size = modal->size();
    const int left = size.width() * PANEL_LEFT_PERCENT / 100;
    const int right = size.width() * PANEL_RIGHT_PERCENT / 100;
    const int top = size.height() * PANEL_TOP_PERCENT / 100;
    const int bottom = size.height() * PANEL_BOTTOM_PERCENT / 100;
    m_panel->setGeometry(left, top, right - left, bottom - top);
}

// Without a panel it gives the width of one card. Otherwise both sides lose 19 + 2 px: a panel of
// 400 with a scroll bar of 10 leaves 400 - 42 - 10 = 348, which is below 380 and puts the tabs on
// two lines.
int EvolutionTree::list_width() const {
    if (!m_panel)
        return ResearchCard::MINIMUM_SIZE.width();
    // The panel's frame and padding, the content's margins and the list's
    // scroll bar: known before the first layout runs.
    const int scroll_bar = m_panel->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return m_panel->width() - 2 * (PANEL_FRAME + PANEL_MARGIN) - scroll_bar;
}

// n cards need n widths and n - 1 gaps, hence the extra spacing on top of the division. If a card
// took 200 and a gap 10, a list of 420 would fit 430 / 210 = 2 and one of 409 just 1. The lower
// bound of 1 also matters to _add_research_tree_row, which divides by the result.
int EvolutionTree::cards_per_line(int cards) const {
    const int fit = (list_width() + ROW_SPACING) / (ResearchCard::MINIMUM_SIZE.width() + ROW_SPACING);
    return std::clamp(fit, 1, std::max(cards, 1));
}

// Packs what the layout depends on into one number: cards per line, the exact width while it is
// below one card's minimum, and whether the tabs wrap. Wider lists share one value for the width
// part, so dragging a large window does not rebuild at each pixel. CATEGORY_ROWS starts with 3,
// the longest row in either table, so shorter rows are covered as well. The parts stay apart as
// long as twice the minimum card width is below 10000.
int EvolutionTree::layout_key() const {
    const int width = list_width();
    return cards_per_line(CATEGORY_ROWS.front()) * 10000 +
           std::clamp(width, 0, ResearchCard::MINIMUM_SIZE.width()) * 2 +
           (width < TABS_ONE_LINE_WIDTH ? 1 : 0);
}

// Serialises the state the tree is built from. Start and end times are stored values, so the
// running clock does not change the result. A missing queue map and an empty one give the same
// text, and without a state the result is null. State that newly affects the cards has to be added
// here, or a change to it will not trigger a rebuild.
QString EvolutionTree::research_signature() const {
    const GameManager &gm = m_context.game_manager();
    if (!gm.state)
        return QString();
    const VillageState &village = gm.state->village;
    Json values = Json::array();
    values.push_back(QueueCodecs::research_slot_to_json(village.research_queue));
    values.push_back(village.research_queues ? QueueCodecs::research_slots_to_json(*village.research_queues)
                                             : Json::object());
    Json completed = Json::array();
    for (const QString &research_id : village.completed_researches)
        completed.push_back(research_id.toStdString());
    values.push_back(std::move(completed));
    values.push_back(village.research_choices.is_object() ? village.research_choices : Json::object());
    values.push_back(village.xp_current);
    values.push_back(gm.building_level(HOUSE_OF_KNOWLEDGE));
    // Invalid UTF-8 is replaced; the default handler would throw.
    return QString::fromStdString(values.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Merges several requests into one rebuild. The zero timer waits until the calling handler is
// done, since the rebuild frees the very button that was pressed. The flag drops before the
// refresh, so a request made during it schedules another.
void EvolutionTree::request_refresh() {
    if (m_refresh_pending)
        return;
    m_refresh_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_refresh_pending = false;
        _refresh_evolution_tree();
    });
}

void EvolutionTree::_process_evolution_tree() {
    if (!is_open())
        return;
    const QString signature = research_signature();
    if (signature != m_context.evolution_tree_last_signature) {
        // Stored before the rebuild so the next pass finds it equal and goes on to the cheap
        // countdown update.
        m_context.evolution_tree_last_signature = signature;
        _refresh_evolution_tree();
        return;
    }
    _update_evolution_tree_queue_progress();
}

// Does nothing once the tree is closed, so a delayed call is harmless. The parts are added to
// m_column in the order they appear on screen, with the list taking the remaining height.
void EvolutionTree::_refresh_evolution_tree() {
    if (!m_content)
        return;
    MainContext &context = m_context;
    const QuietFill quiet(m_context, m_content);
    free_children(m_content);
    m_column = qobject_cast<QVBoxLayout *>(m_content->layout());

    auto *header = new QHBoxLayout;
    header->setDirection(QBoxLayout::RightToLeft);
    header->setSpacing(8);
    auto *title = new QLabel(QStringLiteral("درخت تکامل"));
    title->setObjectName(QStringLiteral("Title"));
    Typography::set_text_size(title, TITLE_SIZE);
    Theme::set_text_colour(title, Theme::Role::text_dark_brown);
    context._apply_heading_font(title);
    header->addWidget(title, 1);
    auto *close = new CloseButton(context);
    connect(close, &QPushButton::clicked, this, [this] {
        m_context._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        _close_evolution_tree();
    });
    header->addWidget(close, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    _add_research_queue_bar();
    _add_category_tabs();

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("ResearchList"));
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(5);
    auto *scroll =
        MobileScroll::new_see_through_list(list, QStringLiteral("ResearchScroll"), SCROLL_DEAD_ZONE);
    m_column->addWidget(scroll, 1);
    m_scroll = scroll;

    // Recorded at the width used for the rows below; eventFilter compares against it after a
    // resize.
    m_built_layout = layout_key();
    const auto category = context.game_data().RESEARCH_TREE().find(evolution_tree_category);
    // An unknown or empty category leaves the list blank, while the tabs stay so that another can
    // be chosen.
    if (category != context.game_data().RESEARCH_TREE().end() && !category->second.isEmpty()) {
        const QList<ResearchNode> &researches = category->second;
        const auto &sizes = evolution_tree_category == u"intelligence" ? INTELLIGENCE_ROWS : CATEGORY_ROWS;
        qsizetype cursor = 0;
        // Cuts the nodes into rows by the table. Eight nodes with 3, 2, 2, 2, 1 give rows of 3, 2,
        // 2 and 1, and the fifth size is not reached. Connectors go between rows, so there is none
        // above the first.
        for (const int size : sizes) {
            if (cursor >= researches.size())
                break;
            if (cursor > 0)
                _add_research_connector(rows, QStringLiteral("v"));
            const qsizetype end = std::min<qsizetype>(cursor + size, researches.size());
            _add_research_tree_row(rows, researches.mid(cursor, end - cursor));
            cursor = end;
        }
        rows->addStretch(1);
    }
    // The cards are new at this point, so a rebuild during a server call has to switch their
    // buttons off again.
    _refresh_action_buttons();
    if (QWidget *modal = context.modals.evolution_tree_modal)
        MainContext::_apply_night_theme_to_branch(modal, context.night_theme_active);
}

// The old label and bar were freed with the content, so the pointers are reset first. If the
// primary slot is idle they stay null, which _update_evolution_tree_queue_progress takes as
// nothing to update.
void EvolutionTree::_add_research_queue_bar() {
    m_queue_label = nullptr;
    m_queue_progress = nullptr;
    GameManager &gm = m_context.game_manager();
    if (!gm.state || !slot_is_busy(gm.state->village.research_queue)) {
        m_column->addWidget(line_label(QStringLiteral("پژوهشگری در حال کار نیست؛ یک مسیر را انتخاب کنید."),
                                       QStringLiteral("ResearchIdle"), QUEUE_LINE_SIZE));
        return;
    }
    const VillageState &village = gm.state->village;
    const ResearchQueueEntry &primary = *village.research_queue;
    QWidget *primary_area = _add_queue_slot(PRIMARY, QStringLiteral("در حال پژوهش: %1  •  %2"),
                                            QStringLiteral("لغو پژوهش (بازگشت ۸۰٪ XP)"), entry_name(primary),
                                            primary.start_time, primary.end_time);
    // Looked up inside the primary's area, because the other slots use the same object names.
    m_queue_label = primary_area->findChild<QLabel *>(QStringLiteral("QueueLabel"));
    m_queue_progress = primary_area->findChild<QProgressBar *>(QStringLiteral("QueueProgress"));
    if (!village.research_queues)
        return;
    for (const auto &[slot_id, slot] : *village.research_queues) {
        // A free slot the server keeps has nothing to show or cancel.
        if (!slot_is_busy(slot))
            continue;
        _add_queue_slot(slot_id, QStringLiteral("صف دوم: %1 • %2"),
                        QStringLiteral("لغو صف دوم (بازگشت ۸۰٪ XP)"), entry_name(*slot), slot->start_time,
                        slot->end_time);
    }
}

// `line` must hold %1 for the name and %2 for the time. Both go in through one arg() call, so a
// name that itself contains "%2" is not filled in again.
QWidget *EvolutionTree::_add_queue_slot(const QString &queue_slot, const QString &line,
                                        const QString &cancel_text, const QString &name, qint64 start,
                                        qint64 end) {
    const QueueTimes times = queue_times(start, end, m_context.game_manager().game_now_msec());
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("ResearchQueue_") + queue_slot);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(line_label(line.arg(name, DurationText::_format_time(double(times.remaining_seconds))),
                                 QStringLiteral("QueueLabel"), QUEUE_LINE_SIZE));
    QProgressBar *bar = queue_bar(QStringLiteral("QueueProgress"));
    bar->setValue(times.percent);
    column->addWidget(bar);
    auto *cancel = new QPushButton(cancel_text);
    cancel->setObjectName(QLatin1StringView(CANCEL_BUTTON));
    cancel->setMinimumHeight(44);
    // Marks the button as an action, which lets _refresh_action_buttons switch it off during a
    // server call.
    cancel->setProperty(ResearchCard::OFFERED_MARK, true);
    MainContext::_apply_gold_button_theme(cancel);
    connect(cancel, &QPushButton::clicked, this,
            [this, queue_slot] { _on_cancel_research_pressed(queue_slot); });
    column->addWidget(cancel, 0, Qt::AlignRight);
    m_column->addWidget(area);
    return area;
}

// Changes the existing widgets in place, without a rebuild. The pattern repeats the one in
// _add_research_queue_bar, so the two have to be changed together. Comparing first avoids needless
// layout and repaint when the shown second or percent is the same.
void EvolutionTree::_update_evolution_tree_queue_progress() {
    GameManager &gm = m_context.game_manager();
    if (!m_queue_label || !m_queue_progress || !gm.state || !slot_is_busy(gm.state->village.research_queue))
        return;
    const ResearchQueueEntry &primary = *gm.state->village.research_queue;
    const QueueTimes times = queue_times(primary.start_time, primary.end_time, gm.game_now_msec());
    const QString text =
        QStringLiteral("در حال پژوهش: %1  •  %2")
            .arg(entry_name(primary), DurationText::_format_time(double(times.remaining_seconds)));
    if (m_queue_label->text() != text)
        m_queue_label->setText(text);
    if (m_queue_progress->value() != times.percent)
        m_queue_progress->setValue(times.percent);
}

void EvolutionTree::_add_category_tabs() {
    auto *tabs = new QGridLayout;
    tabs->setSpacing(8);
    // Two to a line on a phone, the first at the right either way.
    const int per_line = list_width() < TABS_ONE_LINE_WIDTH ? 2 : int(CATEGORIES.size());
    for (int i = 0; i < int(CATEGORIES.size()); ++i) {
        const Category &category = CATEGORIES[i];
        const QString id = QLatin1StringView(category.id);
        auto *tab = new QPushButton(QString::fromUtf8(category.text));
        tab->setObjectName(QStringLiteral("Tab_") + id);
        tab->setMinimumHeight(44);
        MainContext::_apply_gold_button_theme(tab);
        // The category shown is the one that cannot be chosen.
        tab->setEnabled(id != evolution_tree_category);
        connect(tab, &QPushButton::clicked, this, [this, id] {
            // The tab is freed by the rebuild it causes, hence the deferred refresh.
            evolution_tree_category = id;
            m_context.evolution_tree_last_signature.clear();
            request_refresh();
        });
        // Columns are counted from the right. With two per line, tabs 0 and 1 go to columns 1 and
        // 0 of the first row, and tabs 2 and 3 likewise in the second.
        tabs->addWidget(tab, i / per_line, per_line - 1 - i % per_line);
    }
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(tabs);
    centred->addStretch(1);
    m_column->addLayout(centred);
}

void EvolutionTree::_add_research_connector(QVBoxLayout *column, const QString &text) {
    auto *connector = new QLabel(text);
    connector->setObjectName(QStringLiteral("ResearchConnector"));
    connector->setTextFormat(Qt::PlainText);
    connector->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(connector, CONNECTOR_SIZE);
    Theme::set_text_colour(connector, Theme::Role::gold_dark);
    column->addWidget(connector);
}

// Three cards at two per line make a line of two and a line of one. Cards share their line with
// equal stretch, so the single one takes the full width.
void EvolutionTree::_add_research_tree_row(QVBoxLayout *column, const QList<ResearchNode> &researches) {
    auto *row = new QWidget(column->parentWidget());
    row->setObjectName(QStringLiteral("ResearchRow"));
    auto *lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(ROW_SPACING);
    // Side by side, the first at the right; a list too narrow for the whole
    // row puts the rest on the lines below.
    const int per_line = cards_per_line(int(researches.size()));
    QHBoxLayout *line = nullptr;
    for (qsizetype i = 0; i < researches.size(); ++i) {
        // True for the first card already, so `line` is set before its first use.
        if (i % per_line == 0) {
            line = new QHBoxLayout;
            line->setDirection(QBoxLayout::RightToLeft);
            line->setSpacing(ROW_SPACING);
            lines->addLayout(line);
        }
        line->addWidget(_create_research_card(researches[i], row), 1);
    }
    column->addWidget(row);
}

QWidget *EvolutionTree::_create_research_card(const ResearchNode &research, QWidget *parent) {
    const ResearchCardFacts facts = ResearchCard::facts(m_context, research);
    // Copied because the press comes long after `research`, a reference into a temporary list, is
    // gone.
    const QString research_id = research.id;
    return ResearchCard::build(
        m_context, research, facts, m_pictures, list_width(),
        [this, research_id] { _start_research_from_tree(research_id); }, parent);
}

// Buttons without the mark, such as the tabs, keep their own state. An action is on if it was
// offered and no call is running, so a card that is not offered stays off when the call ends.
void EvolutionTree::_refresh_action_buttons() {
    if (!m_content)
        return;
    for (QPushButton *button : m_content->findChildren<QPushButton *>()) {
        const QVariant offered = button->property(ResearchCard::OFFERED_MARK);
        if (offered.isValid())
            button->setEnabled(offered.toBool() && !m_in_flight);
    }
}

void EvolutionTree::_set_in_flight(bool in_flight) {
    m_in_flight = in_flight;
    _refresh_action_buttons();
}

// The id is taken by value because the coroutine outlives the caller's string across co_await.
// Signed out, the local game decides at once; signed in, the server does, and its answer replaces
// the local village.
QCoro::Task<void> EvolutionTree::_start_research_from_tree(QString research_id) {
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    if (!context.is_authenticated()) {
        const ActionResult result = gm.start_research(research_id);
        if (!result.ok)
            context._show_simple_message(result.message.isEmpty() ? QStringLiteral("پژوهش آغاز نشد.")
                                                                  : result.message);
        else
            context._update_top_bar();
    } else {
        // A second press would buy a second research (or the same twice):
        // the buttons stay off until the server has answered.
        if (m_in_flight)
            co_return;
        // The tree object may be destroyed during the wait, so its members are off limits after
        // co_await until this pointer has been checked.
        QPointer<EvolutionTree> self(this);
        _set_in_flight(true);
        OnlineClient &client = context.online_client();
        const ApiResult result = co_await client.start_research(research_id);
        if (!self)
            co_return;
        // Cleared for success and failure alike, or the buttons would stay off after an error.
        _set_in_flight(false);
        if (!result.ok) {
            context._show_simple_message(result.error.isEmpty() ? QStringLiteral("Research failed")
                                                                : result.error);
        } else if (client.store_village_if_present(result)) {
            gm.apply_online_village(client.account(), client.village());
            context._update_top_bar();
        }
    }
    // Reached after a failure too, so the cards are drawn again from the current state. If the
    // page was closed meanwhile, the refresh finds no content and returns.
    context.evolution_tree_last_signature.clear();
    request_refresh();
}

// Does the cancelling and reports the outcome; messages and the rebuild are left to the caller. It
// does not test m_in_flight itself, so the caller has to.
QCoro::Task<ActionResult> EvolutionTree::_cancel_research_request(QString queue_slot) {
    MainContext &context = m_context;
    GameManager &gm = context.game_manager();
    if (!context.is_authenticated())
        co_return gm.cancel_research(queue_slot);
    QPointer<EvolutionTree> self(this);
    _set_in_flight(true);
    OnlineClient &client = context.online_client();
    const ApiResult result = co_await client.cancel_research(queue_slot);
    // The empty failure is not shown: the caller makes the same check on its own pointer and
    // stops.
    if (!self)
        co_return ActionResult::failure(QString());
    _set_in_flight(false);
    if (!result.ok)
        co_return ActionResult::failure(result.error.isEmpty() ? QStringLiteral("لغو پژوهش انجام نشد.")
                                                               : result.error);
    if (client.store_village_if_present(result))
        gm.apply_online_village(client.account(), client.village());
    // A reply without a refund counts as 0; with 80 the message reads 80 XP, and the same number
    // goes into the result.
    const qint64 refund = result.integer_at("refund", 0);
    ActionResult outcome = ActionResult::success(QStringLiteral("پژوهش لغو شد و %1 XP بازگشت.").arg(refund));
    outcome.refund = refund;
    co_return outcome;
}

QCoro::Task<void> EvolutionTree::_on_cancel_research_pressed(QString queue_slot) {
    // A second cancel would cancel the research that moved up meanwhile.
    if (m_in_flight)
        co_return;
    // Needs its own guard, since the one in _cancel_research_request ends with that coroutine.
    QPointer<EvolutionTree> self(this);
    const ActionResult result = co_await _cancel_research_request(queue_slot);
    if (!self)
        co_return;
    // Shown for success and failure alike, as the result carries a text for both.
    m_context._show_simple_message(result.message);
    m_context._update_top_bar();
    m_context.evolution_tree_last_signature.clear();
    request_refresh();
}
