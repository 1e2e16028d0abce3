#pragma once

#include <QStackedWidget>
#include <QString>

// A tab container whose headers are never shown: its pages sit in a fixed
// order and something else (the navigation) chooses the page by index. Each
// page's title is its node name.
class TabContainer : public QStackedWidget {
    Q_OBJECT
  public:
    explicit TabContainer(QWidget *parent = nullptr);

    // Adds a page at the end, named `name` (its title); returns its index.
    int add_page(QWidget *page, const QString &name);

    int current_tab() const { return currentIndex(); }
    void set_current_tab(int index);
    int get_tab_count() const { return count(); }
    QWidget *get_tab_control(int index) const { return widget(index); }
    QString get_tab_title(int index) const;
    // The page named so; null when there is none.
    QWidget *page_named(const QString &name) const;

  signals:
    void tab_changed(int index);
};
