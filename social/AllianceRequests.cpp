// The member page's join requests: one row per applicant with his profile,
// accepting and rejecting, for the roles that manage the alliance.
#include "social/AllianceUI.h"

#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/Theme.h"
#include "kit/Typography.h"
#include "kit/WrapLabel.h"
#include "kit/style/ThemeRecord.h"
#include "online/OnlineClient.h"
#include "social/AllianceRules.h"
#include "state/GameManager.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>

namespace {

using S = ThemeRecord::StyleRole;

constexpr int NAME_TEXT_SIZE = 18;
const QColor HOVER_BLUE = Theme::rgb(0.12, 0.32, 0.75);

// The applicant's name: flat, filling the row, wrapping where it is long,
// blue under the pointer.
class NameButton : public QPushButton {
  public:
    // The text lives in a child label because a push button does not wrap its own. The button's
    // own text stays empty, so the accessible name has to carry it for screen readers.
    explicit NameButton(const QString &text, QWidget *parent = nullptr) : QPushButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text);
        // With Ignored the row alone decides the width: a long name wraps inside it instead of
        // pushing the row wider.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        const StyleBox flat = StyleBox::flat(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), 0, 6);
        ThemeRecord record;
        // All four states get the same fully transparent box, so no frame or fill appears on hover
        // or press; the label's colour is the only sign.
        for (const S role : {S::normal, S::hover, S::focus, S::pressed})
            record.set_style(role, flat);
        ControlTheme::set_record(this, record);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(6, 4, 6, 4);
        m_text = new WrapLabel(this);
        m_text->setObjectName(QStringLiteral("AllianceRequestNameText"));
        m_text->setTextFormat(Qt::PlainText);
        m_text->setText(text);
        m_text->setWordWrap(true);
        // The label covers most of the button. Letting the mouse through makes a click on the
        // words a click on the button.
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
        Typography::set_text_size(m_text, NAME_TEXT_SIZE);
        Theme::set_text_colour(m_text, Theme::Role::text_dark_brown);
        line->addWidget(m_text);
    }

    // These four overrides answer from the inner layout, margins included, because QPushButton
    // would measure its own empty text. The height depends on the width: a name that needs two
    // lines makes the button, and with it the row, taller.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

  protected:
    // The base class still gets the event, here and on leaving, so the button's own hover handling
    // goes on working.
    void enterEvent(QEnterEvent *event) override {
        Theme::set_text_colour(m_text, HOVER_BLUE);
        QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override {
        Theme::set_text_colour(m_text, Theme::Role::text_dark_brown);
        QPushButton::leaveEvent(event);
    }

  private:
    // Owned by the button as its child and set in the constructor, so the event handlers can use
    // it without a test.
    QLabel *m_text = nullptr;
};

} // namespace

// Ends in one of two notices or in the scrolling list. The right is tested before the requests are
// read, so a viewer without it learns nothing about whether there are any.
void AllianceUI::_build_requests_section(const Json &alliance) {
    auto *body = qobject_cast<QVBoxLayout *>(m_section_body->layout());
    const auto notice = [&](const QString &text) {
        QLabel *label = _message(text);
        label->setObjectName(QStringLiteral("AllianceSectionNotice"));
        body->addWidget(label);
    };
    if (!AllianceRules::rights_of(m_context.game_manager().get_player_alliance_role()).see_requests) {
        notice(QStringLiteral(
            "فقط مدیر و معاونان به درخواست‌ها دسترسی دارند."));
        return;
    }
    const std::vector<AllianceViews::JoinRequest> requests = AllianceViews::requests(alliance);
    if (requests.empty()) {
        notice(QStringLiteral("درخواست عضویت جدیدی وجود ندارد."));
        return;
    }
    // One under another. More than the room holds scroll, so the last
    // requests stay in reach on a phone.
    auto *rows_body = new QWidget;
    rows_body->setObjectName(QStringLiteral("AllianceRequestRows"));
    auto *rows = new QVBoxLayout(rows_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const AllianceViews::JoinRequest &request : requests) {
        auto *row = new QFrame;
        row->setObjectName(QStringLiteral("AllianceRequestRow"));
        _style_panel(row);
        // On a phone the name takes a line of its own, the answers go under it.
        auto *line = new QBoxLayout(m_compact ? QBoxLayout::TopToBottom : QBoxLayout::RightToLeft, row);
        line->setSpacing(8);
        // In the wide layout this is the row's own line, so the buttons simply follow the name. In
        // the compact one it becomes a nested line, which joins the row only after the buttons are
        // in it.
        auto *answers_line = line;
        if (m_compact) {
            answers_line = new QHBoxLayout;
            answers_line->setDirection(QBoxLayout::RightToLeft);
            answers_line->setSpacing(8);
        }
        auto *name = new NameButton(
            QStringLiteral("%1 — قدرت %2").arg(request.name, QString::number(request.power)), row);
        name->setObjectName(QStringLiteral("AllianceRequestName"));
        line->addWidget(name, 1);
        // The handlers run long after this loop and its vector are gone, so they capture a copy of
        // the id and not a reference to the request.
        const QString id = request.id;
        connect(name, &QPushButton::clicked, this, [this, id] { _open_member_profile(id); });
        const struct {
            const char *name;
            QString text;
            bool accept;
        } answers[] = {{"AllianceRequestAccept", QStringLiteral("قبول"), true},
                       {"AllianceRequestReject", QStringLiteral("رد"), false}};
        for (const auto &answer : answers) {
            auto *button = new QPushButton(answer.text, row);
            button->setObjectName(QLatin1StringView(answer.name));
            button->setMinimumSize(72, 42);
            _style_button(button);
            // Copied for the same reason: the answers table lasts for one turn of the loop only.
            const bool accept = answer.accept;
            connect(button, &QPushButton::clicked, this, [this, id, accept] { _handle_request(id, accept); });
            answers_line->addWidget(button);
        }
        if (m_compact) {
            // Takes up the spare width, so the two buttons stay next to each other instead of
            // spreading over the line.
            answers_line->addStretch(1);
            line->addLayout(answers_line);
        }
        rows->addWidget(row);
    }
    // Keeps a short list at the top, with each row at its own height.
    rows->addStretch(1);
    body->addWidget(
        MobileScroll::new_see_through_list(rows_body, QStringLiteral("AllianceRequestList"), LIST_DEAD_ZONE),
        1);
}

// Both arguments are taken by value, so the coroutine owns them across the wait even if the row
// whose button started it has been rebuilt. Signed out, the game state handles the request at
// once; signed in, the server answers first.
QCoro::Task<> AllianceUI::_handle_request(QString applicant_id, bool accept) {
    if (!m_context.is_authenticated()) {
        // Seen only in the lists; the local result is not reported.
        m_context.game_manager().handle_alliance_request(applicant_id, accept);
        _refresh();
        co_return;
    }
    QPointer<AllianceUI> self(this);
    const ApiResult answer = co_await m_context.online_client().handle_alliance_request(applicant_id, accept);
    // The panel may be gone by the time the answer comes; nothing of it may be touched before this
    // test.
    if (!self)
        co_return;
    // Success shows no message: the alliance in the answer is taken over, and the rebuilt list is
    // the reply. A failure shows the server's text, or the general sentence when that is empty.
    if (answer.ok)
        _take_answer_alliance(answer);
    else
        _show_status(answer.error.isEmpty() ? QStringLiteral("بررسی درخواست انجام نشد.") : answer.error,
                     false);
    // Runs after a failure as well, so the rows are built anew from the record either way.
    _refresh();
}
