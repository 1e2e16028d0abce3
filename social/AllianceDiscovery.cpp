// The discovery page, while the player belongs to no alliance: the Embassy's
// requirements or the last status, the founding toggle and form, the search
// and the listed alliances with their join buttons.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Used for the alliance name in a result row and for the heading of the founding form, so a change
// shows in both.
constexpr int NAME_TEXT_SIZE = 21;
constexpr int BADGE_SIZE = 56;
constexpr int COMPACT_BADGE_SIZE = 44;
const QColor SUCCESS_COLOUR = Theme::rgb(0.08, 0.5, 0.12);
const QColor FAILURE_COLOUR = Theme::rgb(0.7, 0.08, 0.05);

// The label comes back without a parent; the layout that takes it gives it one. The text can be a
// description from a record, so the format is plain text and markup in it is shown as typed
// instead of being interpreted.
QLabel *plain_label(const QString &text, Theme::Role colour, bool wrap) {
    QLabel *label = wrap ? new WrapLabel : new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    // AlignAbsolute keeps the text on the right. Without it Qt mirrors AlignRight to the left in a
    // right-to-left widget.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter | Qt::AlignAbsolute);
    Theme::set_text_colour(label, colour);
    return label;
}

// A name drawn as large flat text that turns brown under the pointer.
void style_flat_name(QPushButton *button) {
    using S = ThemeRecord::StyleRole;
    using C = ThemeRecord::ColourRole;
    // Every state gets this same invisible box, so the name doesn't shift when the pointer enters
    // or the button is pressed; only the ink changes.
    const StyleBox none = StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 0, QMargins(2, 0, 2, 0));
    ThemeRecord record;
    for (S role : {S::normal, S::hover, S::focus, S::pressed})
        record.set_style(role, none);
    const QColor ink = Theme::colour(Theme::Role::text_dark_brown);
    const QColor brown = Theme::rgb(0.6, 0.35, 0.1);
    record.set_colour(C::font_color, ink);
    record.set_colour(C::font_focus_color, ink);
    record.set_colour(C::font_hover_color, brown);
    record.set_colour(C::font_pressed_color, brown);
    ControlTheme::set_record(button, record);
}

} // namespace

// Recolours a label in either theme. By day the colour is simply set; by night the night look is
// taken off, the colour set and the look put on again, in that order. A null label is ignored.
void AllianceUI::_set_status_colour(QLabel *label, bool success) {
    if (!label)
        return;
    // A control already made night keeps its look until it is made day
    // again, so a new colour goes in under the day look.
    const bool night = m_context.night_theme_active;
    if (night)
        MainContext::_apply_night_theme_to_control(label, false);
    Theme::set_text_colour(label, success ? SUCCESS_COLOUR : FAILURE_COLOUR);
    if (night)
        MainContext::_apply_night_theme_to_control(label, true);
}

// Fills m_page_root from top to bottom: heading and status, the two control rows, the list and,
// when unfolded, the founding form. A widget takes only one layout, so the root must arrive
// without one. The page is built from the present members (search_query, creation_expanded,
// feedback_text), and the actions below change those and then call _refresh.
void AllianceUI::_build_discovery_page() {
    auto *page = new QVBoxLayout(m_page_root);
    const QMargins margins = _page_margins();
    const int edge = margins.top();
    page->setContentsMargins(margins);
    page->setSpacing(10);
    // The heading and the status line keep clear of the floating events button.
    auto *top_block = new QWidget;
    auto *top = new QVBoxLayout(top_block);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    page->addWidget(top_block);
    top->addWidget(_title(QStringLiteral("اتحادها")));

    m_status_line = new WrapLabel;
    m_status_line->setObjectName(QStringLiteral("AllianceStatusLine"));
    m_status_line->setTextFormat(Qt::PlainText);
    m_status_line->setWordWrap(true);
    m_status_line->setAlignment(Qt::AlignCenter);
    // Must come after m_status_line is assigned, since the painter returns at once on a null
    // label.
    _paint_status_line();
    top->addWidget(m_status_line);
    top->addStretch(1);
    _keep_clear_of_floating(top_block, edge);

    // On a phone the search field takes a line of its own and its button
    // joins the founding toggle's.
    QPushButton *search_button = nullptr;
    // The search row has to be built first: it fills search_button, which the toggle row takes on
    // a phone. The other way round, the toggle row would be handed the initial null and the button
    // would stand in no layout.
    QWidget *search_row = _build_search_row(search_button);
    QWidget *toggle_row = _build_creation_toggle_row(m_compact ? search_button : nullptr);
    page->addWidget(m_compact ? search_row : toggle_row);
    page->addWidget(m_compact ? toggle_row : search_row);

    auto *rows_body = new QWidget;
    rows_body->setObjectName(QStringLiteral("AllianceResultRows"));
    auto *rows = new QVBoxLayout(rows_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    _populate_search_results(rows);
    // Takes the spare height below the last row, so a short list stays at the top instead of
    // spreading out.
    rows->addStretch(1);
    page->addWidget(
        MobileScroll::new_see_through_list(rows_body, QStringLiteral("AllianceResultList"), LIST_DEAD_ZONE),
        1);

    // The form exists only while unfolded, and it is placed after the list, which gives up height
    // for it because the list alone has a stretch factor.
    if (creation_expanded)
        page->addWidget(_build_creation_form());
}

void AllianceUI::_paint_status_line() {
    if (!m_status_line)
        return;
    // Once anything was reported, the report stands in for the requirements.
    if (!feedback_text.isEmpty()) {
        m_status_line->setText(feedback_text);
        _set_status_colour(m_status_line, feedback_success);
        return;
    }
    // The two levels named in the text are fixed wording, not read from AllianceRules, so a
    // changed constant needs a changed sentence here.
    const int level = m_context.game_manager().embassy_level();
    m_status_line->setText(
        QStringLiteral("سطح سفارتخانه: %1 — برای عضویت سطح ۱ و برای ساخت اتحاد سطح ۵ لازم است.").arg(level));
    // Judged by the level for joining alone: the line turns green as soon as the player can join,
    // even if the level is still too low for founding.
    _set_status_colour(m_status_line, level >= AllianceRules::JOIN_EMBASSY_LEVEL);
}

// Takes the search button on a phone and null otherwise. The row becomes the button's owner.
QWidget *AllianceUI::_build_creation_toggle_row(QPushButton *search_button) {
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *toggle = new QPushButton(QStringLiteral("ساخت اتحاد — ۵۰۰۰ طلا"), row);
    toggle->setObjectName(QStringLiteral("AllianceCreateToggle"));
    toggle->setCheckable(true);
    // The button only mirrors creation_expanded, which outlives the page. setChecked doesn't emit
    // clicked, so setting it here can't flip the form.
    toggle->setChecked(creation_expanded);
    toggle->setMinimumHeight(44);
    _style_button(toggle, ButtonLook::toggle);
    GameManager &gm = m_context.game_manager();
    const int level = gm.embassy_level();
    // Without a loaded state the gold counts as zero.
    const qint64 gold = gm.state ? gm.state->village.gold : 0;
    // The tooltip names the first thing that is lacking, the Embassy before the gold: a player
    // short of both reads only about the Embassy, and about the gold once the level is reached.
    if (level < AllianceRules::FOUNDING_EMBASSY_LEVEL)
        toggle->setToolTip(QStringLiteral("نیازمند سفارتخانه سطح ۵"));
    else if (gold < AllianceRules::FOUNDING_GOLD)
        toggle->setToolTip(QStringLiteral("حداقل ۵۰۰۰ طلا لازم است"));
    else
        toggle->setToolTip(QStringLiteral("باز کردن فرم ساخت اتحاد"));
    toggle->setEnabled(level >= AllianceRules::FOUNDING_EMBASSY_LEVEL &&
                       gold >= AllianceRules::FOUNDING_GOLD);
    connect(toggle, &QPushButton::clicked, this, &AllianceUI::_toggle_creation_form);
    // At the end of its line, which in right-to-left text is the left.
    line->addWidget(toggle);
    line->addStretch(1);
    if (search_button) {
        // The button was created as a child of the search row, so it changes parent before this
        // layout places it. The stretch added before it pushes it to the far end from the toggle.
        search_button->setParent(row);
        line->addWidget(search_button);
    }
    return row;
}

// Hands the button back through the reference. On a phone it is left out of this row's layout, and
// the caller must place it.
QWidget *AllianceUI::_build_search_row(QPushButton *&search_button) {
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setDirection(QBoxLayout::RightToLeft);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *field = new QLineEdit(row);
    // _run_search passes this same constant to m_fields.refill, so the field's name and that key
    // have to stay equal.
    field->setObjectName(QLatin1StringView(SEARCH_FIELD));
    field->setPlaceholderText(
        QStringLiteral("نام یا نشان اتحاد را جست‌وجو کنید..."));
    // Starts from the stored query, so the searched text is still there after a rebuild.
    field->setText(search_query);
    field->setMinimumHeight(44);
    _style_field(field);
    auto *button = new QPushButton(QStringLiteral("جست‌وجو"), row);
    button->setObjectName(QStringLiteral("AllianceSearchButton"));
    button->setMinimumHeight(44);
    _style_button(button);
    line->addWidget(field, 1);
    if (!m_compact)
        line->addWidget(button);
    search_button = button;
    m_search_field = field;
    // The text is read when the search is triggered and passed by value, so the coroutine doesn't
    // depend on the field, which a rebuild may replace while the answer is awaited.
    const auto search = [this, field] { _run_search(field->text()); };
    connect(button, &QPushButton::clicked, this, search);
    connect(field, &QLineEdit::returnPressed, this, search);
    return row;
}

// Sends no request: the rows are what GameManager returns for search_query at this moment. A new
// search therefore shows only once the page is rebuilt.
void AllianceUI::_populate_search_results(QBoxLayout *list) {
    if (!list)
        return;
    const std::vector<std::shared_ptr<AllianceRecord>> rows =
        m_context.game_manager().search_alliances(search_query);
    if (rows.empty()) {
        QLabel *notice = _message(QStringLiteral("اتحادی با این مشخصات پیدا نشد."));
        notice->setObjectName(QStringLiteral("AllianceNoResults"));
        list->addWidget(notice);
        return;
    }
    for (const std::shared_ptr<AllianceRecord> &alliance : rows) {
        // Null entries are skipped here because _build_result_row dereferences its record without
        // a check.
        if (alliance)
            list->addWidget(_build_result_row(alliance));
    }
}

// Expects a non-null record. The texts and the join button's state are fixed when the row is
// built, so a changed record needs a rebuild to show.
QWidget *AllianceUI::_build_result_row(const std::shared_ptr<AllianceRecord> &alliance) {
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("AllianceResultRow"));
    _style_panel(row);
    auto *line = new QHBoxLayout(row);
    line->setDirection(QBoxLayout::RightToLeft);
    line->setSpacing(10);

    auto *badge = new TextureRect(row);
    badge->setObjectName(QStringLiteral("AllianceBadge"));
    const int badge_size = m_compact ? COMPACT_BADGE_SIZE : BADGE_SIZE;
    badge->setFixedSize(badge_size, badge_size);
    const QString emblem = _alliance_emblem_path(alliance->emblem);
    badge->set_texture(PictureCache::load(emblem));
    badge->setProperty("emblem_path", emblem);
    // Kept at the top, so the badge stays beside the name when a long description makes the row
    // taller.
    line->addWidget(badge, 0, Qt::AlignTop);

    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    // Both values go into one arg call, which replaces the places in a single pass. A name like
    // "%2 Lions" with the tag LN gives "%2 Lions [LN]"; two chained calls would put the tag into
    // the name as well.
    auto *name = new QPushButton(QStringLiteral("%1 [%2]").arg(alliance->name, alliance->tag), row);
    name->setObjectName(QStringLiteral("AllianceNameButton"));
    name->setCursor(Qt::PointingHandCursor);
    // As wide as its text where that fits, never wider than the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Typography::set_text_size(name, NAME_TEXT_SIZE);
    m_context._apply_heading_font(name);
    style_flat_name(name);
    // The captured shared pointer keeps the record alive as long as the connection, and the
    // payload is made at the click, from the record as it is then.
    connect(name, &QPushButton::clicked, this,
            [this, alliance] { emit alliance_profile_requested(_alliance_payload(*alliance)); });
    middle->addWidget(name, 0, Qt::AlignRight);

    // One flag decides both the wording of the membership line and that of the button, so the two
    // can't disagree.
    const bool open = AllianceRules::is_open_policy(alliance->join_policy);
    const qint64 members = qint64(alliance->members.size());
    middle->addWidget(plain_label(QStringLiteral("%1 / %2 عضو — عضویت %3")
                                      .arg(QString::number(members), QString::number(alliance->capacity()),
                                           open ? QStringLiteral("آزاد") : QStringLiteral("درخواستی")),
                                  Theme::Role::text_brown, true));
    if (!alliance->description.isEmpty())
        middle->addWidget(plain_label(alliance->description, Theme::Role::text_near_black, true));

    auto *join = new QPushButton(open ? QStringLiteral("عضویت") : QStringLiteral("ارسال درخواست"), row);
    join->setObjectName(QStringLiteral("AllianceJoinButton"));
    join->setMinimumHeight(42);
    _style_button(join);
    // Needs the Embassy level and a free place. With a capacity of 30, for example, 29 members
    // leave the button enabled and 30 disable it.
    join->setEnabled(m_context.game_manager().embassy_level() >= AllianceRules::JOIN_EMBASSY_LEVEL &&
                     members < alliance->capacity());
    // Only the id is needed for joining, so the button holds a copy of it and not the record.
    const QString id = alliance->id;
    connect(join, &QPushButton::clicked, this, [this, id] { _join_alliance(id); });

    line->addLayout(middle, 1);
    // On a phone the button goes under the texts, at the end of the line.
    if (m_compact)
        middle->addWidget(join, 0, Qt::AlignLeft);
    else
        line->addWidget(join, 0, Qt::AlignVCenter);
    return row;
}

// Builds the form with empty fields and the first policy chosen. The click handler reads the
// fields and passes plain values on, so _create_alliance never touches the widgets.
QWidget *AllianceUI::_build_creation_form() {
    auto *form = new QFrame;
    form->setObjectName(QStringLiteral("AllianceCreationForm"));
    _style_panel(form);
    auto *column = new QVBoxLayout(form);
    column->setSpacing(8);
    QLabel *heading = plain_label(QStringLiteral("ساخت اتحاد جدید"), Theme::Role::text_dark_brown, false);
    heading->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(heading, NAME_TEXT_SIZE);
    column->addWidget(heading);

    auto *name = new QLineEdit(form);
    name->setObjectName(QLatin1StringView(NAME_FIELD));
    name->setPlaceholderText(QStringLiteral("نام اتحاد"));
    auto *tag = new QLineEdit(form);
    tag->setObjectName(QLatin1StringView(TAG_FIELD));
    tag->setPlaceholderText(QStringLiteral("نشان کوتاه"));
    tag->setMaxLength(AllianceRules::TAG_MAX_LENGTH);
    auto *policy = new QComboBox(form);
    policy->setObjectName(QLatin1StringView(POLICY_CHOICE));
    policy->setLayoutDirection(Qt::RightToLeft);
    // The order is a contract: the chosen index goes through _create_alliance to
    // AllianceRules::join_policy_for_index. Reordering or inserting an entry here needs the same
    // change there.
    policy->addItems(
        {QStringLiteral("عضویت آزاد"), QStringLiteral("عضویت با درخواست"), QStringLiteral("فقط با دعوت")});
    policy->setCurrentIndex(0);
    // Never disabled: the server or the local rules refuse what is not allowed.
    auto *create = new QPushButton(QStringLiteral("ساخت اتحاد"), form);
    create->setObjectName(QStringLiteral("AllianceCreateButton"));
    for (QLineEdit *field : {name, tag}) {
        field->setMinimumHeight(44);
        _style_field(field);
    }
    policy->setMinimumHeight(44);
    MainContext::_apply_gold_button_theme(policy);
    create->setMinimumHeight(44);
    _style_button(create);

    // One line right to left; two on a phone.
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    const QList<QWidget *> order{name, tag, policy, create};
    const int columns = m_compact ? 2 : 4;
    for (int index = 0; index < order.size(); ++index) {
        grid->addWidget(order[index], index / columns, columns - 1 - index % columns);
        // An ignored width hint leaves the sharing to the column stretches, so a long placeholder
        // or entry can't widen its column.
        order[index]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    // The name stands in column 3, so it gets two of five parts and the others one each.
    if (!m_compact)
        grid->setColumnStretch(columns - 1, 2); // the name takes the widest place
    column->addLayout(grid);

    connect(create, &QPushButton::clicked, this, [this, name, tag, policy] {
        _create_alliance(name->text(), tag->text(), policy->currentIndex());
    });
    return form;
}

void AllianceUI::_toggle_creation_form() {
    creation_expanded = !creation_expanded;
    _refresh();
}

// Stores the trimmed query, fetches when signed in and rebuilds. Signed out there is no waiting,
// and the rebuild just filters what GameManager holds.
QCoro::Task<> AllianceUI::_run_search(QString text) {
    QPointer<AllianceUI> self(this);
    search_query = text.trimmed();
    if (m_context.is_authenticated()) {
        // A failed search keeps the last rows and says nothing.
        co_await m_context.online_client().fetch_alliances(search_query);
        // The widget may be destroyed during the wait. The guard lives in the coroutine's own
        // frame, so it can be tested before any member is touched.
        if (!self)
            co_return;
    }
    m_fields.refill(QLatin1StringView(SEARCH_FIELD));
    _refresh();
}

// Signed out, the local rules answer at once; signed in, the server decides. The id is taken by
// value because the button that held it may be gone before the answer arrives.
QCoro::Task<> AllianceUI::_join_alliance(QString alliance_id) {
    QPointer<AllianceUI> self(this);
    MainContext &context = m_context;
    if (!context.is_authenticated()) {
        const ActionResult result = context.game_manager().request_or_join_alliance(alliance_id);
        _show_status(result.message, result.ok);
        _refresh();
        co_return;
    }
    OnlineClient &client = context.online_client();
    const ApiResult answer = co_await client.join_alliance(alliance_id);
    if (!self)
        co_return;
    if (!answer.ok) {
        _show_status(answer.error.isEmpty() ? QStringLiteral("عضویت انجام نشد.") : answer.error, false);
    } else {
        // Success has two forms: "joined" makes the player a member and takes over the alliance in
        // the answer; with any other outcome the line reports a request sent, and no alliance is
        // taken.
        if (answer.text_at("outcome") == u"joined") {
            _take_answer_alliance(answer);
            _show_status(QStringLiteral("با موفقیت عضو اتحاد شدید."), true);
        } else {
            _show_status(QStringLiteral("درخواست عضویت ارسال شد."), true);
        }
        // A failed renewal keeps the rows as they were.
        co_await client.fetch_alliances(search_query);
        // The second wait needs its own check, since the first one says nothing about what
        // happened during this one.
        if (!self)
            co_return;
    }
    _refresh();
}

// Founds locally or through the server, with the same policy value for both. Name and tag are
// passed on as typed, unlike the search text, which is trimmed.
QCoro::Task<> AllianceUI::_create_alliance(QString alliance_name, QString alliance_tag, int policy_index) {
    QPointer<AllianceUI> self(this);
    MainContext &context = m_context;
    const QString policy = AllianceRules::join_policy_for_index(policy_index);
    if (!context.is_authenticated()) {
        const ActionResult result =
            context.game_manager().create_alliance(alliance_name, alliance_tag, policy);
        _show_status(result.message, result.ok);
        // A refused founding leaves the top bar as it is.
        if (result.ok)
            context._update_top_bar();
        _refresh();
        co_return;
    }
    const ApiResult answer =
        co_await context.online_client().create_alliance(alliance_name, alliance_tag, policy);
    if (!self)
        co_return;
    // A refusal keeps what was typed, so a taken name can be mended.
    if (answer.ok) {
        // The new alliance is taken in before the refresh below, so the rebuild already works with
        // it.
        _take_answer_alliance(answer);
        _show_status(QStringLiteral("اتحاد با موفقیت ساخته شد."), true);
    } else {
        _show_status(answer.error.isEmpty() ? QStringLiteral("ساخت اتحاد انجام نشد.") : answer.error, false);
    }
    _refresh();
}
