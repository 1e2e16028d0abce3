#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class MainContext;
class ModalBackdrop;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The frame every building page (market, armory, hospital, temple) opens in:
// a dimmed backdrop on the pages' layer that closes the page on a press
// outside the panel, a centred gold panel with a right-to-left header (the
// title and "×") and a vertical scroll list whose body the page fills.
//
// The frame lives as long as its backdrop. Closing hides the page at once
// and frees it at the end of the frame, so the press that closed it (which
// may come from inside it) finishes first.
class BuildingPageFrame : public QObject {
    Q_OBJECT
  public:
    static constexpr QSize MAX_PANEL_SIZE{760, 650};
    // The panel keeps this much of the screen free (width, height) in all.
    static constexpr QSize SCREEN_INSET{24, 36};
    static constexpr int BACKDROP_ALPHA_PERCENT = 68;
    static constexpr int CLOSE_TOUCH_BLOCK_MSEC = 260;
    static constexpr int SCROLL_DEAD_ZONE = 8;

    // Closes the page in `slot` (the same page opened before), then builds a
    // new one named `object_name` and puts its backdrop into `slot`.
    static BuildingPageFrame *open(MainContext &context, QPointer<QWidget> &slot, const QString &object_name,
                                   const QString &title);

    ModalBackdrop *backdrop() const { return m_backdrop; }
    QWidget *panel() const { return m_panel; }
    // The panel's column: the header first, the scroll list last; a page
    // inserts rows of its own (tabs) before the list.
    QVBoxLayout *column() const { return m_column; }
    QLabel *title_label() const { return m_title; }
    QPushButton *close_button() const { return m_close; }
    QScrollArea *scroll() const { return m_scroll; }
    // The body inside the scroll list; its children are the page's to fill.
    QWidget *content() const { return m_content; }
    bool is_closing() const { return m_closing; }

    // Hides the page and frees it at the end of the frame; the slot empties
    // at once. Harmless when already closing.
    void close();
    // Empties the body: every child is detached at once and freed later.
    void clear_content();
    // Runs `rebuild` once at the end of the frame, however often it is asked
    // for within it, and never once the page has closed.
    void request_rebuild(std::function<void()> rebuild);

    // A page that is open: its slot holds it and it is not closing.
    static bool is_open(const QPointer<QWidget> &slot);
    // The frame of an open page; null when closed.
    static BuildingPageFrame *of(const QPointer<QWidget> &slot);

  signals:
    // Just before the page hides for good.
    void closing();

  private:
    BuildingPageFrame(MainContext &context, QPointer<QWidget> &slot, const QString &object_name,
                      const QString &title);

    MainContext &m_context;
    QPointer<QWidget> &m_slot;
    ModalBackdrop *m_backdrop = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    bool m_closing = false;
    bool m_rebuild_pending = false;
    std::function<void()> m_rebuild;
};
