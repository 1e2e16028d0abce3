#pragma once

#include "military/DispatchTarget.h"
#include "military/RebelPreview.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

class AttackDispatchModal;
class MainContext;
class QWidget;

// The forecast a signed-in player sees before attacking a rebel: the
// server's verdict, the rebel's troops, the sure rewards and the item
// chances, with the way on into the dispatch modal. One popup at a time:
// the later answer replaces the earlier popup.
class RebelPreviewPopup : public QObject {
    Q_OBJECT
  public:
    static constexpr int BACKDROP_ALPHA_PERCENT = 84;

    RebelPreviewPopup(MainContext &main, AttackDispatchModal &dispatch, QObject *parent = nullptr);

    // Asks the server about the rebel's cell and opens the popup on its
    // answer; a refusal shows its reason and leaves an open popup alone.
    QCoro::Task<> _show_rebel_preview(DispatchTarget rebel);
    QWidget *_build_rebel_preview_popup(const DispatchTarget &rebel, const RebelPreview &preview);
    // The popup now; null while none shows.
    QWidget *popup() const { return m_popup; }
    void close_popup();

  private:
    QWidget *build_content(const RebelPreview &preview);
    MainContext &m_main;
    AttackDispatchModal &m_dispatch;
    QPointer<QWidget> m_popup;
};
