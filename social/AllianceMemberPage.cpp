// The member page: the alliance's header, the status, the menu of six
// sections and the body of the section chosen.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int TITLE_TEXT_SIZE = 26;
constexpr int COMPACT_MENU_TEXT_SIZE = 15;
constexpr int MENU_COLUMNS = 6;
constexpr int COMPACT_MENU_COLUMNS = 3;
// Between a section's rows and the activity drawer's tab beside them.
constexpr int DRAWER_GAP = 4;

// A heading that wraps and answers a primary press (the alliance's name,
// which opens its profile).
class PressableHeading : public WrapLabel {
  public:
    PressableHeading(std::function<void()> on_press, QWidget *parent = nullptr)
        : WrapLabel(parent), m_on_press(std::move(on_press)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() != Qt::LeftButton) {
            WrapLabel::mousePressEvent(event);
            return;
        }
        event->accept();
        if (m_on_press)
            m_on_press();
    }

  private:
    std::function<void()> m_on_press;
};

} // namespace

void AllianceUI::_build_member_page(const AllianceRecord &alliance) {
    auto *page = new QVBoxLayout(m_page_root);
    const QMargins margins = _page_margins();
    const int edge = margins.top();
    page->setContentsMargins(margins);
    page->setSpacing(10);
    // The header keeps clear of the floating events button.
    auto *top_block = new QWidget;
    auto *top = new QHBoxLayout(top_block);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(_build_member_header(alliance));
    _keep_clear_of_floating(top_block, edge);
    page->addWidget(top_block);
    if (!feedback_text.isEmpty()) {
        QLabel *notice = _message(feedback_text);
        notice->setObjectName(QStringLiteral("AllianceStatusNotice"));
        _set_status_colour(notice, feedback_success);
        page->addWidget(notice);
    }
    page->addWidget(_build_section_menu());
    m_section_body = new QWidget(m_page_root);
    m_section_body->setObjectName(QStringLiteral("AllianceSectionBody"));
    page->addWidget(m_section_body, 1);
    _build_section_body(alliance);
}

QWidget *AllianceUI::_build_member_header(const AllianceRecord &alliance) {
    auto *header = new QFrame;
    header->setObjectName(QStringLiteral("AllianceHeader"));
    _style_panel(header);
    auto *column = new QVBoxLayout(header);
    column->setSpacing(4);

    // The press reads the record as it is then, not as this build saw it.
    auto *title = new PressableHeading([this] {
        if (const std::shared_ptr<AllianceRecord> shown = _shown_alliance())
            emit alliance_profile_requested(_alliance_payload(*shown));
    });
    title->setObjectName(QStringLiteral("AllianceTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setText(QStringLiteral("%1 [%2]").arg(alliance.name, alliance.tag));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    title->setToolTip(QStringLiteral("مشاهده پروفایل اتحاد"));
    Typography::set_text_size(title, TITLE_TEXT_SIZE);
    Theme::set_text_colour(title, Theme::Role::text_dark_brown);
    column->addWidget(title);

    const QString policy = AllianceRules::is_open_policy(alliance.join_policy)
                               ? QStringLiteral("عضویت آزاد")
                               : QStringLiteral("عضویت با درخواست");
    auto *summary = new WrapLabel;
    summary->setObjectName(QStringLiteral("AllianceSummary"));
    summary->setTextFormat(Qt::PlainText);
    summary->setText(
        QStringLiteral("%1 / %2 عضو — %3")
            .arg(QString::number(alliance.members.size()), QString::number(alliance.capacity()), policy));
    summary->setWordWrap(true);
    summary->setAlignment(Qt::AlignCenter);
    Theme::set_text_colour(summary, Theme::Role::text_brown);
    column->addWidget(summary);
    return header;
}

QWidget *AllianceUI::_build_section_menu() {
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("AllianceSectionMenu"));
    auto *grid = new QGridLayout(menu);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    // On a phone the six share two lines; the menu runs right to left either way.
    const int columns = m_compact ? COMPACT_MENU_COLUMNS : MENU_COLUMNS;
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    auto *group = new QButtonGroup(menu);
    group->setExclusive(true);
    const QString shown = AllianceRules::shown_section(current_section);
    for (int index = 0; index < int(AllianceRules::SECTIONS.size()); ++index) {
        const AllianceRules::Section &section = AllianceRules::SECTIONS[std::size_t(index)];
        const QString id = QLatin1StringView(section.id);
        auto *button = new QPushButton(QString::fromUtf16(section.text), menu);
        button->setObjectName(QStringLiteral("AllianceSection_") + id);
        button->setCheckable(true);
        button->setChecked(id == shown);
        button->setMinimumHeight(44);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        if (m_compact)
            Typography::set_text_size(button, COMPACT_MENU_TEXT_SIZE);
        _style_button(button, ButtonLook::toggle);
        group->addButton(button);
        grid->addWidget(button, index / columns, columns - 1 - index % columns);
        connect(button, &QPushButton::clicked, this, [this, id] { _switch_section(id); });
    }
    return menu;
}

void AllianceUI::_build_section_body(const AllianceRecord &alliance) {
    auto *body = new QVBoxLayout(m_section_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    const QString section = AllianceRules::shown_section(current_section);
    // On a phone the page passes beneath the activity drawer's tab, which
    // would hide the figures and buttons at the sections' left edge: their
    // rows keep clear of it.
    if (const QRect handle = _drawer_handle(); m_compact && !handle.isEmpty())
        body->setContentsMargins(std::max(0, handle.right() + 1 + DRAWER_GAP - _page_margins().left()), 0, 0,
                                 0);
    // The sections read the record with the keys only the server sends.
    const Json record = _alliance_payload(alliance);
    if (section == u"overview")
        return _build_overview_section(record);
    if (section == u"members")
        return _build_members_section(record);
    if (section == u"requests")
        return _build_requests_section(record);
    if (section == u"support")
        return _build_support_section(record);
    if (section == u"management")
        return _build_management_section(record);
    _build_chat_section(record);
}
