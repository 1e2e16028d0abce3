#include "OffscreenBenchMain.h"
#include "online/ui/KeyboardKey.h"
#include "online/ui/VirtualKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

namespace {

// The keyboard is made once at start, before any screen; its panel is
// built when it first shows. The first figure is what the start pays, the
// second what the first showing adds.
void BM_build_keyboard(benchmark::State &state) {
    QWidget window;
    window.resize(412, 915);
    for (auto _ : state) {
        VirtualKeyboard keyboard(&window, VirtualKeyboardOptions{.frame_timer = false, .sound = false});
        benchmark::DoNotOptimize(keyboard.get_visible_height());
    }
}
BENCHMARK(BM_build_keyboard)->Unit(benchmark::kMillisecond);

void BM_build_keyboard_panel(benchmark::State &state) {
    QWidget window;
    window.resize(412, 915);
    for (auto _ : state) {
        VirtualKeyboard keyboard(&window, VirtualKeyboardOptions{.frame_timer = false, .sound = false});
        benchmark::DoNotOptimize(keyboard.panel());
    }
}
BENCHMARK(BM_build_keyboard_panel)->Unit(benchmark::kMillisecond);

// One letter typed into a single-line field: the press on the key, its
// animation and bubble, and the key events into the field.
void BM_key_delivery_to_line_edit(benchmark::State &state) {
    QWidget window;
    window.resize(412, 915);
    auto *layout = new QVBoxLayout(&window);
    auto *keyboard =
        new VirtualKeyboard(&window, VirtualKeyboardOptions{.frame_timer = false, .sound = false});
    auto *field = new QLineEdit(&window);
    field->setMaxLength(1 << 30);
    layout->addWidget(field);
    window.show();
    keyboard->show_for(field);
    KeyboardKey *key = keyboard->visible_key(QStringLiteral("ب"));
    for (auto _ : state) {
        QTest::mousePress(key, Qt::LeftButton, {}, key->rect().center());
        QTest::mouseRelease(key, Qt::LeftButton, {}, key->rect().center());
        if (field->text().size() > 4096) {
            state.PauseTiming();
            field->clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_key_delivery_to_line_edit);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
