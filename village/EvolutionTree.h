#pragma once

#include "rules/ActionResult.h"
#include "village/ResearchCard.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QString>

class MainContext;
class QEvent;
class QPushButton;
class QVBoxLayout;
class QWidget;
struct ResearchNode;

// The evolution tree: the research screen over the village. Researches are
// bought with XP and take time; each of the four categories shows its ten
// researches in five rows that follow the House of Knowledge's levels, under
// the running researches with their countdowns and cancel buttons. Signed in
// the server starts and cancels; signed out the local rules do.
//
// The tree is rebuilt whole when its research signature changes; between
// rebuilds the frame loop only moves the primary research's countdown.
class EvolutionTree : public QObject {
    Q_OBJECT
  public:
    // The category shown when the tree first opens.
    static constexpr const char *FIRST_CATEGORY = "military";
    static constexpr int BACKDROP_ALPHA_PERCENT = 72;
    static constexpr int CLOSE_TOUCH_BLOCK_MSEC = 260;
    // The panel's edges, in per cent of the screen's width and height.
    static constexpr int PANEL_LEFT_PERCENT = 8;
    static constexpr int PANEL_RIGHT_PERCENT = 92;
    static constexpr int PANEL_TOP_PERCENT = 7;
    static constexpr int PANEL_BOTTOM_PERCENT = 93;
    static constexpr int ROW_SPACING = 14;

    explicit EvolutionTree(MainContext &context, QObject *parent = nullptr);

    void _open_evolution_tree_page();
    void _close_evolution_tree();
    void _refresh_evolution_tree();
    void _add_research_queue_bar();
    void _update_evolution_tree_queue_progress();
    void _add_research_connector(QVBoxLayout *column, const QString &text);
    void _add_research_tree_row(QVBoxLayout *column, const QList<ResearchNode> &researches);
    QWidget *_create_research_card(const ResearchNode &research, QWidget *parent = nullptr);

    // The start button of a card: the server's start signed in, the local
    // rules' signed out; a failure shows its text, and the tree is rebuilt
    // at the end of the frame either way.
    QCoro::Task<void> _start_research_from_tree(QString research_id);
    // Cancels the research in `queue_slot` ("primary" or a further slot's
    // id); signed in it waits for the server. `refund` on success.
    QCoro::Task<ActionResult> _cancel_research_request(QString queue_slot);
    // A cancel button: the cancel, its message, then a rebuild at the end of
    // the frame.
    QCoro::Task<void> _on_cancel_research_pressed(QString queue_slot);

    // The frame loop's step while the tree is open: a changed research
    // signature rebuilds it at once, else the primary countdown moves.
    void _process_evolution_tree();
    // The text of the queues, the completed researches, the path choices,
    // the XP and the House of Knowledge's level the tree is built from.
    QString research_signature() const;
    // A rebuild once the frame's work is done, however often it is asked
    // for within the frame; none once the tree has closed.
    void request_refresh();

    bool is_open() const;
    QString evolution_tree_category = QLatin1StringView(FIRST_CATEGORY);
    QWidget *evolution_tree_content() const { return m_content; }
    QLabel *evolution_tree_queue_label() const { return m_queue_label; }
    QProgressBar *evolution_tree_queue_progress() const { return m_queue_progress; }
    QScrollArea *research_scroll() const { return m_scroll; }
    // A signed-in start or cancel waits for the server: every start and
    // cancel button of the tree stays off until it has answered.
    bool request_in_flight() const { return m_in_flight; }
    ResearchPictures &research_pictures() { return m_pictures; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *_add_queue_slot(const QString &queue_slot, const QString &line, const QString &cancel_text,
                             const QString &name, qint64 start, qint64 end);
    void _add_category_tabs();
    void _place_panel();
    // Start and cancel buttons as their own rules say, all off while a
    // request is in flight.
    void _refresh_action_buttons();
    void _set_in_flight(bool in_flight);
    // How many cards of a row fit side by side in the list's width.
    int cards_per_line(int cards) const;
    int list_width() const;
    int layout_key() const;

    MainContext &m_context;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_content;
    QPointer<QScrollArea> m_scroll;
    QVBoxLayout *m_column = nullptr;
    QPointer<QLabel> m_queue_label;
    QPointer<QProgressBar> m_queue_progress;
    ResearchPictures m_pictures;
    // What of the list's width the content was laid out for (the cards side
    // by side, a card narrower than its minimum, the tabs' lines); a resize
    // that changes it lays the content out anew.
    int m_built_layout = 0;
    bool m_refresh_pending = false;
    bool m_in_flight = false;
};
