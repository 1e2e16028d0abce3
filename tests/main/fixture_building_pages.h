#pragma once

#include "fixture_main.h"

#include "village/SummaryRow.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

// A main screen for the armory, hospital and temple pages: their controls
// found by name under a page's list, and the message on screen.
struct BuildingPagesFixture : MainFixture {
    explicit BuildingPagesFixture(bool signed_in = false, QSize size = QSize(1280, 720))
        : MainFixture(signed_in) {
        open(size);
    }

    template <class T> static QList<T *> all(QWidget *under, const char *name) {
        return under ? under->findChildren<T *>(QLatin1StringView(name)) : QList<T *>();
    }
    template <class T> static T *find(QWidget *under, const char *name) {
        return under ? under->findChild<T *>(QLatin1StringView(name)) : nullptr;
    }
    static QString text(QWidget *under, const char *name) {
        QLabel *label = find<QLabel>(under, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The facts of a summary line, right to left; empty when none shows.
    static QStringList items(QWidget *under, const char *name) {
        auto *row = find<SummaryRow>(under, name);
        return row ? row->items() : QStringList();
    }
    // The texts of every label of that name, in creation order.
    static QStringList texts(QWidget *under, const char *name);
    // The direct children of a list that show (a rebuild frees the old ones later).
    static int shown_rows(QWidget *list);
    // The simple message on screen; "" when none.
    QString message();
    // Runs the deferred calls without a frame (no game time passes).
    void settle() { end_frame(); }
    void set_level(const char *building, int level) {
        village().buildings[QLatin1StringView(building)].level = level;
    }
};
