// The yardstick of the game's cold start: a bare Qt Widgets window of the
// same size on the same platform, with one line of text, that prints
// "painted" once its first frame is on screen and quits.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    int width = 1280;
    int height = 720;
    // The same --window-size WxH as the game's, so both fill the same pixels.
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--window-size"));
    if (at >= 0 && at + 1 < arguments.size()) {
        const QStringList parts = arguments.at(at + 1).split(u'x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0) {
            width = parts[0].toInt();
            height = parts[1].toInt();
        }
    }
    QWidget window;
    window.resize(width, height);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("کهندژ"), &window), 0, Qt::AlignCenter);

    struct FirstPaint final : QObject {
        QWidget *window = nullptr;
        bool seen = false;
        bool eventFilter(QObject *watched, QEvent *event) override {
            const auto *widget = event->type() == QEvent::Paint ? qobject_cast<QWidget *>(watched) : nullptr;
            if (widget && !seen && widget->window() == window) {
                seen = true;
                QTimer::singleShot(0, qApp, [] {
                    std::puts("painted");
                    std::fflush(stdout);
                    QApplication::quit();
                });
            }
            return false;
        }
    } first_paint;
    first_paint.window = &window;
    app.installEventFilter(&first_paint);
    window.show();
    return app.exec();
}
