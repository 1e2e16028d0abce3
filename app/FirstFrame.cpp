#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameWatch final : public QObject {
  public:
    FirstFrameWatch(QWidget *window, std::function<void()> done) : QObject(window), m_done(std::move(done)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Any widget of the window: the window itself may lie wholly under
        // opaque children and get no paint event of its own.
        const auto *widget = event->type() == QEvent::Paint ? qobject_cast<QWidget *>(watched) : nullptr;
        if (widget && !m_seen && widget->window() == parent()) {
            m_seen = true;
            qApp->removeEventFilter(this);
            // Zero delay: after the paint pass that sent this event ends.
            QTimer::singleShot(0, parent(), [done = std::move(m_done), self = this] {
                self->deleteLater();
                done();
            });
        }
        return false;
    }

  private:
    std::function<void()> m_done;
    bool m_seen = false;
};

} // namespace

void after_first_frame(QWidget *window, std::function<void()> done) {
    if (!window || !done)
        return;
    qApp->installEventFilter(new FirstFrameWatch(window, std::move(done)));
}
