#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

// Calls a function on every control that enters a screen's tree, at the end
// of the frame in which it entered (a control is still being built when Qt
// first tells its parent about it). It watches every widget of the tree for
// new children, so a control added anywhere below the root is seen, along
// with every control that came with it.
class NewControlHook : public QObject {
    Q_OBJECT
  public:
    using Visit = std::function<void(QWidget *)>;

    // Watches `root` and everything already below it; `visit` is called for
    // controls that arrive from now on, not for those already there.
    NewControlHook(QWidget *root, Visit visit);

    // Visits what arrived so far at once instead of at the end of the frame.
    void flush();
    bool has_pending() const { return !m_pending.isEmpty(); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void watch_branch(QWidget *widget);
    void visit_branch(QWidget *widget, QSet<const QWidget *> &seen);

    QPointer<QWidget> m_root;
    Visit m_visit;
    QList<QPointer<QWidget>> m_pending;
    bool m_flush_queued = false;
};
