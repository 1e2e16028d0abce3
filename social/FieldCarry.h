#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

class QWidget;

// What the player typed or chose in a page's fields, carried from one build
// of the page to the next: a page rebuilt because something else changed
// (a refresh, a new message) keeps the text being typed, where the field
// had it, and the focus. Fields are told apart by their node names; a field
// without one is not carried.
//
// A page of another kind (another key) starts from its own values. A field
// marked with refill() is left out once, so the next build shows the value
// the page gives it (after its own search, save or send).
class FieldCarry {
  public:
    // Remembers the fields under `root` as the page `page_key` holds them.
    void capture(const QWidget *root, const QString &page_key);
    // Puts the remembered values into the fields of the same names under
    // `root`, when it is the same page as captured; forgets them either way.
    void restore(QWidget *root, const QString &page_key);
    // The next capture leaves this field out.
    void refill(const QString &field_name);

    bool empty() const { return m_values.isEmpty(); }

  private:
    QString m_page_key;
    QHash<QString, QVariant> m_values;
    QSet<QString> m_refill;
    QString m_focused;
    int m_cursor = -1;
};
