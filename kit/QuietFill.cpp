#include "kit/QuietFill.h"

#include "kit/MainContext.h"

QuietFill::QuietFill(MainContext &context, QWidget *container) : m_context(context), m_container(container) {
    if (!container || !container->isVisible())
        return;
    m_was_shown = true;
    container->hide();
}

QuietFill::~QuietFill() {
    if (!m_was_shown || !m_container)
        return;
    m_context._flush_new_controls();
    // The container itself was polished long ago, so its show would not
    // polish what it now holds before laying it out.
    const QObjectList children = m_container->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            static_cast<QWidget *>(child)->ensurePolished();
    }
    m_container->show();
}
