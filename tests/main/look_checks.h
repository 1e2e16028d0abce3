#pragma once

#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QtTest>

// What the tests that look at a screen as a player sees it share: the sizes
// and themes they look at, whether a text shows whole, and the grab they
// leave where one is asked for.
namespace LookChecks {

// The rows of a `_data` function with the columns "size" (QSize) and
// "night" (bool): a phone held upright and a wide screen, by day and by night.
inline void add_phone_and_desktop_by_day_and_night() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("night");
    for (const QSize size : {QSize(412, 915), QSize(1920, 1080)}) {
        for (const bool night : {false, true})
            QTest::addRow("%dx%d %s", size.width(), size.height(), night ? "night" : "day") << size << night;
    }
}

// Whether a label shows its whole text: a wrapped one has the height its
// width needs, a plain single line the width its text needs (each within a
// pixel); other labels are not judged.
inline bool label_text_fits(const QLabel *label) {
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height() + 1;
    if (label->textFormat() == Qt::PlainText && !label->text().contains(u'\n'))
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width() + 1;
    return true;
}

// Whether a scroll area below `root` holds the control: what a list holds
// may lie scrolled away, past the screen's edge.
inline bool inside_scroll_area(const QWidget *control, const QWidget *root) {
    for (const QWidget *up = control->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return true;
    }
    return false;
}

// Saves the screen's grab as "<name>_<w>x<h>_<day|night>.png" in the folder
// KOHANDEZH_SCREENSHOT_DIR names, when it names one.
inline void save_grab(QWidget *screen, const QString &name, QSize size, bool night) {
    const QString dir = qEnvironmentVariable("KOHANDEZH_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    screen->grab().save(QDir(dir).filePath(QStringLiteral("%1_%2x%3_%4.png")
                                               .arg(name)
                                               .arg(size.width())
                                               .arg(size.height())
                                               .arg(night ? "night" : "day")));
}

} // namespace LookChecks
