#pragma once

#include "fixture_main.h"

#include "kit/ModalBackdrop.h"
#include "village/MarketPage.h"
#include "village/SummaryRow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

// A main screen with its market page at hand, and the page's controls by name.
struct MarketFixture : MainFixture {
    explicit MarketFixture(bool signed_in = false, QSize size = QSize(1280, 720)) : MainFixture(signed_in) {
        open(size);
    }

    MarketPage &page() { return main->market_page(); }
    // Opens the page and ends the frame; signed in the answer must come first.
    void open_page();
    // The open page's backdrop; null when none is open.
    ModalBackdrop *modal() { return qobject_cast<ModalBackdrop *>(main->modals.market_trade_modal.data()); }
    template <class T> T *find(const char *name) {
        QWidget *content = page().market_trade_content();
        return content ? content->findChild<T *>(QLatin1StringView(name)) : nullptr;
    }
    QString text(const char *name) {
        QLabel *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The facts of a summary line, right to left; empty when none shows.
    QStringList items(const char *name) {
        auto *row = find<SummaryRow>(name);
        return row ? row->items() : QStringList();
    }
    // The simple message on screen; "" when none.
    QString message();
    void click(const char *name);
    // Frees what was closed (the event loop does so between frames).
    static void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
