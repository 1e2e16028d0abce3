#pragma once

#include <QPointer>
#include <QWidget>

class MainContext;

// Fills a shown container out of sight: the container is hidden while the
// guard lives and shown again, once, when it goes. A control added to a
// shown parent is shown by itself at the end of the event and laid out
// then at the size a new control has (100 × 30), before its parent gives it
// its own, so each card of a list measures its wrapped texts for a width it
// never keeps; and each such show lays the list out again.
//
// At the end the new controls get the new-control pass (typography, the
// night look, touch rules) and their polish first, so that the one layout
// the show runs, from the container down at the width it keeps, measures
// them as they will be drawn.
//
// Nothing happens for a container that is not shown (its new controls wait
// for it anyway) or that is gone by the end.
class QuietFill {
  public:
    QuietFill(MainContext &context, QWidget *container);
    ~QuietFill();
    QuietFill(const QuietFill &) = delete;
    QuietFill &operator=(const QuietFill &) = delete;

  private:
    MainContext &m_context;
    QPointer<QWidget> m_container;
    bool m_was_shown = false;
};
