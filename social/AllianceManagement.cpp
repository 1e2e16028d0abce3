// The member page's management: the settings card (announcement,
// description, join policy, emblem) for the leader, officers and deputies,
// and the leader's branch card.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/PictureCache.h"
#include "kit/TextureRect.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

namespace {

constexpr int HEADING_TEXT_SIZE = 22;
constexpr int LABEL_TEXT_SIZE = 17;
constexpr int BADGE_SIZE = 72;
// Shared minimum height of the text fields, the combo boxes, the number box and the wide buttons
// on both cards. The answer buttons of a branch request set their own, slightly smaller size.
constexpr int FIELD_HEIGHT = 44;

} // namespace

// The label comes back without a parent; the caller's addWidget hands it to the card that owns the
// layout. It does not wrap, so a title has to fit on one line.
QLabel *AllianceUI::_management_section_title(const QString &text) {
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    Typography::set_text_size(label, HEADING_TEXT_SIZE);
    Theme::set_text_colour(label, Theme::Role::text_dark_brown);
    return label;
}

QLabel *AllianceUI::_management_field_label(const QString &text) {
    auto *label = new WrapLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    // AlignAbsolute keeps the caption at the physical right. Without it Qt mirrors AlignRight to
    // the left in a widget whose layout direction is right to left.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    Typography::set_text_size(label, LABEL_TEXT_SIZE);
    Theme::set_text_colour(label, Theme::Role::text_brown);
    return label;
}

// Needs the QVBoxLayout that _build_section_body puts on m_section_body just before the call,
// since the cast result is used at once. It fills that layout with either a single notice or one
// scrolling list holding the settings card and, where the rights allow it, the branch card.
void AllianceUI::_build_management_section(const Json &alliance) {
    auto *body = qobject_cast<QVBoxLayout *>(m_section_body->layout());
    // Read once for the whole build. The rights below follow from it, and the save button carries
    // the same value along, so a save goes by the role these fields were built for.
    const QString role = m_context.game_manager().get_player_alliance_role();
    const AllianceRules::Rights rights = AllianceRules::rights_of(role);
    // Viewers without the right get the notice alone, and the stretch holds it at the top. Nothing
    // after this branch needs to ask again whether the section may be seen.
    if (!rights.see_management) {
        QLabel *label = _message(QStringLiteral("این بخش در اختیار رهبر و افسران اتحاد است."));
        label->setObjectName(QStringLiteral("AllianceSectionNotice"));
        body->addWidget(label);
        body->addStretch(1);
        return;
    }
    const AllianceViews::Settings settings = AllianceViews::settings(alliance);

    auto *cards_body = new QWidget;
    cards_body->setObjectName(QStringLiteral("AllianceManagementCards"));
    auto *cards = new QVBoxLayout(cards_body);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);

    // ---- settings ----
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("AllianceSettingsCard"));
    _style_panel(card);
    auto *column = new QVBoxLayout(card);
    column->setSpacing(6);
    column->addWidget(_management_section_title(QStringLiteral("تنظیمات اتحاد")));

    // Adds a caption and its field to the column and returns the field for the save button. The
    // reference captures are fine because the helper is called only inside this function. The
    // object name matters beyond lookup: _send_alliance_settings refills the fields by the same
    // names.
    const auto text_field = [&](const char *name, const QString &caption, const QString &value,
                                bool editable) {
        column->addWidget(_management_field_label(caption));
        auto *field = new QLineEdit(card);
        field->setObjectName(QLatin1StringView(name));
        field->setPlaceholderText(caption);
        // A stored text above the limit is cut by the line edit, so what is saved later is the cut
        // text as it stands in the field.
        field->setMaxLength(AllianceRules::SETTINGS_TEXT_LIMIT);
        field->setText(value);
        // A text longer than the field shows from its start, not its end.
        field->setCursorPosition(0);
        // Read-only rather than disabled, so a viewer who may not edit can still select and copy
        // the text. The combo box below has no such mode and is disabled instead.
        field->setReadOnly(!editable);
        field->setMinimumHeight(FIELD_HEIGHT);
        _style_field(field);
        column->addWidget(field);
        return field;
    };
    QLineEdit *announcement = text_field("AllianceAnnouncementField", QStringLiteral("اعلان اتحاد"),
                                         settings.announcement, rights.edit_announcement);
    QLineEdit *description = text_field("AllianceDescriptionField", QStringLiteral("توضیحات اتحاد"),
                                        settings.description, rights.edit_description_and_policy);

    column->addWidget(_management_field_label(QStringLiteral("نوع عضویت")));
    auto *policy = new QComboBox(card);
    policy->setObjectName(QStringLiteral("AllianceSettingsPolicy"));
    // The order of these items is a contract: join_policy_index yields a position in this list,
    // and join_policy_to_send receives one back. Reordering the texts alone would show and save
    // the wrong policy.
    policy->addItems(
        {QStringLiteral("عضویت آزاد"), QStringLiteral("عضویت با درخواست"), QStringLiteral("فقط با دعوت")});
    // A policy that has no index shows as the first item. The index by itself therefore cannot
    // tell an unknown policy from the first one, which is why saving also looks at the record's
    // own value.
    policy->setCurrentIndex(AllianceRules::join_policy_index(settings.join_policy).value_or(0));
    policy->setEnabled(rights.edit_description_and_policy);
    policy->setMinimumHeight(FIELD_HEIGHT);
    _style_field(policy);
    column->addWidget(policy);

    column->addWidget(_management_field_label(QStringLiteral("نماد اتحاد")));
    // The badge with the leader's button beside it; on a phone the button
    // takes its own line, where its text has the card's whole width.
    auto *emblem_row = new QHBoxLayout;
    emblem_row->setDirection(QBoxLayout::RightToLeft);
    emblem_row->setSpacing(10);
    auto *badge = new TextureRect(card);
    badge->setObjectName(QStringLiteral("AllianceSettingsEmblem"));
    badge->setFixedSize(BADGE_SIZE, BADGE_SIZE);
    const QString emblem_path = _alliance_emblem_path(settings.emblem);
    badge->set_texture(PictureCache::load(emblem_path));
    badge->setProperty("emblem_path", emblem_path);
    emblem_row->addWidget(badge);
    // Stays null for viewers who may not change the emblem; the compact placement further down
    // tests it before adding the button.
    QPushButton *choose = nullptr;
    if (rights.change_emblem) {
        choose = new QPushButton(QStringLiteral("انتخاب نماد اتحاد"), card);
        choose->setObjectName(QStringLiteral("AllianceChooseEmblem"));
        choose->setMinimumHeight(FIELD_HEIGHT);
        _style_button(choose);
        // When no alliance is shown any more at the press, nothing opens.
        connect(choose, &QPushButton::clicked, this, [this] {
            // The record as it is at the press.
            if (const std::shared_ptr<AllianceRecord> shown = _shown_alliance())
                _open_flag_picker_dialog(_alliance_payload(*shown));
        });
        if (!m_compact)
            emblem_row->addWidget(choose);
    }
    emblem_row->addStretch(1);
    column->addLayout(emblem_row);
    if (choose && m_compact)
        column->addWidget(choose);

    auto *save = new QPushButton(QStringLiteral("ذخیره تنظیمات"), card);
    save->setObjectName(QStringLiteral("AllianceSaveSettings"));
    save->setMinimumHeight(FIELD_HEIGHT);
    _style_button(save);
    // The captured pointers need no guard of their own: the fields, the combo box and this button
    // all have the card as parent, so they live and go together.
    connect(save, &QPushButton::clicked, this, [this, description, announcement, policy, role] {
        _save_alliance_settings(description, announcement, policy, role);
    });
    column->addWidget(save);
    cards->addWidget(card);

    if (rights.branches)
        cards->addWidget(_build_branch_card(alliance));
    cards->addStretch(1);
    // The stretch factor of 1 gives the list all height left in the section, while the stretch
    // inside cards_body keeps short cards at the top.
    body->addWidget(MobileScroll::new_see_through_list(cards_body, QStringLiteral("AllianceManagementList"),
                                                       LIST_DEAD_ZONE),
                    1);
}

// Covers both directions of the relation. The upper part asks another alliance to become this
// one's parent, under a chosen branch number; the rows below answer the requests that other
// alliances sent to this one.
QWidget *AllianceUI::_build_branch_card(const Json &alliance) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("AllianceBranchCard"));
    _style_panel(card);
    auto *column = new QVBoxLayout(card);
    column->setSpacing(8);
    column->addWidget(_management_section_title(QStringLiteral("شعبه‌ها")));

    auto *ask_row = new QHBoxLayout;
    ask_row->setDirection(QBoxLayout::RightToLeft);
    ask_row->setSpacing(8);
    auto *parent_choice = new QComboBox(card);
    parent_choice->setObjectName(QStringLiteral("AllianceBranchParent"));
    parent_choice->setMinimumHeight(FIELD_HEIGHT);
    // Ignoring the width hint keeps a long alliance name from widening the card. The box takes its
    // width from the row's stretch instead.
    parent_choice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const QString own_id = AllianceViews::overview(alliance).id;
    // When signed out the candidates are built from an empty array, so the online client is not
    // asked at all.
    const Json listed =
        m_context.is_authenticated() ? m_context.online_client().alliance_search_results() : Json::array();
    // The visible text is only for reading; the id goes along as item data, which _request_branch
    // sends. Both values go through a single arg call, so a placeholder inside a name stays as
    // typed: name "A%2" with tag "X" gives "A%2 [X]", where chained calls would give "AX [X]".
    for (const AllianceViews::BranchCandidate &candidate : AllianceViews::branch_candidates(listed, own_id))
        parent_choice->addItem(QStringLiteral("%1 [%2]").arg(candidate.name, candidate.tag), candidate.id);
    _style_field(parent_choice);
    ask_row->addWidget(parent_choice, 1);
    auto *number = new QSpinBox(card);
    number->setObjectName(QStringLiteral("AllianceBranchNumber"));
    number->setRange(AllianceRules::BRANCH_NUMBER_MIN, AllianceRules::BRANCH_NUMBER_MAX);
    number->setValue(AllianceRules::BRANCH_NUMBER_MIN);
    number->setMinimumHeight(FIELD_HEIGHT);
    _style_field(number);
    ask_row->addWidget(number);
    column->addLayout(ask_row);

    auto *ask = new QPushButton(QStringLiteral("درخواست شعبه"), card);
    ask->setObjectName(QStringLiteral("AllianceRequestBranch"));
    ask->setMinimumHeight(FIELD_HEIGHT);
    // With no candidate there is nothing to ask for. The choices are filled above and not changed
    // later in this build, so testing the count once is enough.
    ask->setEnabled(parent_choice->count() > 0);
    _style_button(ask);
    connect(ask, &QPushButton::clicked, this,
            [this, parent_choice, number] { _request_branch(parent_choice, number); });
    column->addWidget(ask);

    for (const AllianceViews::BranchRequest &request : AllianceViews::branch_requests(alliance)) {
        auto *row = new QWidget(card);
        row->setObjectName(QStringLiteral("AllianceBranchRequestRow"));
        auto *line = new QHBoxLayout(row);
        line->setDirection(QBoxLayout::RightToLeft);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *text = new WrapLabel(row);
        text->setObjectName(QStringLiteral("AllianceBranchRequestText"));
        text->setTextFormat(Qt::PlainText);
        text->setText(
            QStringLiteral("%1 — شعبه %2").arg(request.child_name, QString::number(request.number)));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        Theme::set_text_colour(text, Theme::Role::text_dark_brown);
        line->addWidget(text, 1);
        // Copied for the click handlers, which outlive the loop and the list of requests it walks.
        const QString id = request.id;
        // Accept is built first and so stands next to the text, with reject beyond it. Both lead
        // to _handle_branch and differ only in the flag.
        for (const bool accept : {true, false}) {
            auto *button = new QPushButton(accept ? QStringLiteral("قبول") : QStringLiteral("رد"), row);
            button->setObjectName(accept ? QStringLiteral("AllianceBranchAccept")
                                         : QStringLiteral("AllianceBranchReject"));
            button->setMinimumSize(72, 42);
            _style_button(button);
            connect(button, &QPushButton::clicked, this, [this, id, accept] { _handle_branch(id, accept); });
            line->addWidget(button);
        }
        column->addWidget(row);
    }
    return card;
}

// The announcement is always sent. Description and policy are filled in for a leader only; for
// anyone else they stay empty optionals, so the read-only values on the page are not sent as if
// they had been edited.
void AllianceUI::_save_alliance_settings(QLineEdit *description, QLineEdit *announcement, QComboBox *policy,
                                         const QString &viewer_role) {
    if (!description || !announcement || !policy)
        return;
    std::optional<QString> description_text;
    std::optional<QString> join_policy;
    if (viewer_role == u"leader") {
        description_text = description->text().left(AllianceRules::SETTINGS_TEXT_LIMIT);
        // The policy the record had, as the choice was filled from it.
        const QString shown_policy = [this] {
            // With no record shown the old policy counts as an empty string, and the save still
            // goes ahead.
            const std::shared_ptr<AllianceRecord> shown = _shown_alliance();
            return shown ? AllianceViews::settings(_alliance_payload(*shown)).join_policy : QString();
        }();
        // Takes the old policy together with the index, because index 0 may stand for a real
        // choice or for a policy the box could not show.
        join_policy = AllianceRules::join_policy_to_send(shown_policy, policy->currentIndex());
    }
    _send_alliance_settings(description_text, join_policy,
                            announcement->text().left(AllianceRules::SETTINGS_TEXT_LIMIT));
}

// The arguments are taken by value because the coroutine outlives the click that started it. The
// page can be destroyed during the wait, so the guard is made before co_await and tested before
// any member is touched again.
QCoro::Task<> AllianceUI::_send_alliance_settings(std::optional<QString> description,
                                                  std::optional<QString> join_policy, QString announcement) {
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().update_alliance(description, join_policy,
                                                                                announcement, std::nullopt);
    if (!self)
        co_return;
    // Only a success resets the fields. The names must match the object names given in
    // _build_management_section, and the refill is noted before the answer is applied below.
    if (answer.ok) {
        // The saved values show, not what was typed before.
        for (const char *name :
             {"AllianceAnnouncementField", "AllianceDescriptionField", "AllianceSettingsPolicy"})
            m_fields.refill(QLatin1StringView(name));
    }
    _apply_alliance_response(answer, QStringLiteral("تنظیمات اتحاد ذخیره شد."));
}

// Checks the choice before anything is sent. An empty combo box has index -1, and an item without
// an id ends here as well.
void AllianceUI::_request_branch(QComboBox *parent_choice, QSpinBox *number) {
    if (!parent_choice || !number || parent_choice->currentIndex() < 0)
        return;
    const QString parent_id = parent_choice->currentData().toString();
    if (parent_id.isEmpty())
        return;
    _send_branch_request(parent_id, number->value());
}

// Unlike the other requests on this page it does not go through _apply_alliance_response, so it
// reports the outcome and refreshes by itself. The server's error text is preferred, with a
// general sentence when it is empty.
QCoro::Task<> AllianceUI::_send_branch_request(QString parent_id, qint64 number) {
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().request_alliance_branch(parent_id, number);
    if (!self)
        co_return;
    // The answer's record is not taken over: the relation shows once the
    // other alliance has answered.
    if (answer.ok)
        _show_status(QStringLiteral("درخواست شعبه ارسال شد."), true);
    else
        _show_status(answer.error.isEmpty() ? QStringLiteral("درخواست شعبه ارسال نشد.") : answer.error,
                     false);
    _refresh();
}

// Accepting and rejecting share one call and one success message. The answer is applied only if
// the page still exists after the wait.
QCoro::Task<> AllianceUI::_handle_branch(QString request_id, bool accept) {
    QPointer<AllianceUI> self(this);
    const ApiResult answer =
        co_await m_context.online_client().handle_alliance_branch_request(request_id, accept);
    if (!self)
        co_return;
    _apply_alliance_response(answer, QStringLiteral("درخواست شعبه بررسی شد."));
}
