/*
 * Builds the shared frame of a building page and manages its life from opening to deferred
 * deletion. The frame object is a named child of its backdrop, which is how of() gets from a
 * caller's slot back to the frame. The slot is held by reference, so the caller's pointer must
 * outlive the frame. close() marks the frame as closing before anything else, and the rebuild
 * queue and of() both check that mark, so a page waiting for deletion already counts as closed.
 */
#include "village/BuildingPageFrame.h"

#include "kit/CloseButton.h"
#include "kit/LayerHost.h"
#include "kit/MainContext.h"
#include "kit/MobileScroll.h"
#include "kit/ModalBackdrop.h"
#include "kit/RetiredControls.h"
#include "kit/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {

constexpr const char *FRAME_NAME = "BuildingPageFrame";

} // namespace

BuildingPageFrame::BuildingPageFrame(MainContext &context, QPointer<QWidget> &slot,
                                     const QString &object_name, const QString &title)
    : m_context(context), m_slot(slot) {
    QWidget *root = context.screen_root();
    m_backdrop = new ModalBackdrop(root, QColor(0, 0, 0, 255 * BACKDROP_ALPHA_PERCENT / 100));
    m_backdrop->setObjectName(object_name);
    setParent(m_backdrop);
    setObjectName(QLatin1StringView(FRAME_NAME));

    m_panel = new QWidget(m_backdrop);
    m_panel->setObjectName(QStringLiteral("Panel"));
    MainContext::_apply_gold_panel_theme(m_panel);
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(10);

    auto *header = new QHBoxLayout;
    // Items run from the right in this direction, so the title, added first, stands on the right
    // and the close button on the left.
    header->setDirection(QBoxLayout::RightToLeft);
    header->setSpacing(8);
    m_title = new QLabel(title, m_panel);
    m_title->setObjectName(QStringLiteral("Title"));
    // Given here, before the page joins the screen and takes the night look:
    // a colour set after that would stay the day's dark brown on navy.
    Theme::set_text_colour(m_title, Theme::Role::text_dark_brown);
    context._apply_heading_font(m_title);
    header->addWidget(m_title, 1);
    m_close = new CloseButton(context, m_panel);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Content"));
    auto *body = new QVBoxLayout(m_content);
    body->setContentsMargins(4, 4, 4, 4);
    body->setSpacing(10);
    m_scroll = MobileScroll::new_see_through_list(m_content, QStringLiteral("Scroll"), SCROLL_DEAD_ZONE);
    m_column->addWidget(m_scroll, 1);

    m_backdrop->place_centred(m_panel, MAX_PANEL_SIZE, SCREEN_INSET);

    connect(m_close, &QPushButton::clicked, this, &BuildingPageFrame::close);
    connect(m_backdrop, &ModalBackdrop::pressed, this, [this] {
        m_context._block_followup_touch(CLOSE_TOUCH_BLOCK_MSEC);
        close();
    });
}

BuildingPageFrame *BuildingPageFrame::open(MainContext &context, QPointer<QWidget> &slot,
                                           const QString &object_name, const QString &title) {
    // The old page closes before the new backdrop goes into the slot; of() gives null for an empty
    // slot or a page already closing.
    if (BuildingPageFrame *previous = of(slot))
        previous->close();
    auto *frame = new BuildingPageFrame(context, slot, object_name, title);
    slot = frame->m_backdrop;
    context.add_overlay(frame->m_backdrop, LayerHost::BUILDING_PAGES);
    // Controls added from here on are configured by the new-control hook;
    // the touch rule of the page's lists follows once the body is in (the
    // page's own: the rest of the screen has its rule already).
    QTimer::singleShot(0, frame, [frame] { MobileScroll::configure_all_mobile_scrolls(frame->m_backdrop); });
    return frame;
}

void BuildingPageFrame::close() {
    if (m_closing)
        return;
    // Set before the signal, so a handler of closing() that calls close() again returns at once.
    m_closing = true;
    m_rebuild = nullptr;
    emit closing();
    // The slot is cleared only while it still holds this page; if another page has taken it over,
    // that one stays reachable.
    if (m_slot == m_backdrop)
        m_slot = nullptr;
    m_backdrop->hide();
    m_backdrop->deleteLater();
}

void BuildingPageFrame::clear_content() {
    retire_child_controls(m_content);
    QLayout *body = m_content->layout();
    // Deleting a layout item frees the item but not the widget it stood for; the widgets were
    // handled by the call above.
    while (QLayoutItem *item = body->takeAt(0))
        delete item;
}

void BuildingPageFrame::request_rebuild(std::function<void()> rebuild) {
    if (m_closing)
        return;
    // The last request wins: three calls before the timer fires start one timer, and only the
    // third function runs.
    m_rebuild = std::move(rebuild);
    if (m_rebuild_pending)
        return;
    m_rebuild_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuild_pending = false;
        if (m_closing || !m_rebuild)
            return;
        // The function is moved out before it runs, so a rebuild that requests another one neither
        // overwrites itself while running nor loses the new request, which gets a timer of its
        // own.
        auto rebuild_now = std::exchange(m_rebuild, nullptr);
        rebuild_now();
    });
}

bool BuildingPageFrame::is_open(const QPointer<QWidget> &slot) {
    return of(slot) != nullptr;
}

BuildingPageFrame *BuildingPageFrame::of(const QPointer<QWidget> &slot) {
    if (!slot)
        return nullptr;
    auto *frame =
        slot->findChild<BuildingPageFrame *>(QLatin1StringView(FRAME_NAME), Qt::FindDirectChildrenOnly);
    return frame && !frame->m_closing ? frame : nullptr;
}
