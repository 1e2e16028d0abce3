// One frame of the city view under a finger: a pan (a drag step and the
// flush, which moves one widget) and a pinch (the flush re-lays every plot
// and its labels), each with a render of the view into an image.
#include "OffscreenBenchMain.h"
#include "kit/PictureButton.h"
#include "village/VillageContent.h"
#include "village/VillageView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A city view of 1280 x 640 with its twenty plots, two labels on each.
struct CityView {
    std::unique_ptr<VillageView> view = std::make_unique<VillageView>();
    VillageContent *content = new VillageContent(VillageViewState::CITY_FOCAL_POINT, view.get());
    QImage frame{QSize(1280, 640), QImage::Format_ARGB32_Premultiplied};

    CityView() {
        view->resize(frame.size());
        QPixmap ground(1536, 1024);
        ground.fill(QColor(120, 150, 90));
        content->set_picture(ground);
        for (int plot = 0; plot < 20; ++plot) {
            auto *button = new PictureButton(content);
            QPixmap picture(120, 100);
            picture.fill(QColor(160, 120, 80));
            button->set_texture(picture);
            const QRectF at(180 + (plot % 5) * 240, 160 + (plot / 5) * 180, 136, 120);
            content->place_child(button, at);
            auto *name = new QLabel(QStringLiteral("زمین خالی"), button);
            auto *level = new QLabel(QStringLiteral("سطح ۳"), button);
            content->place_child(name, QRectF(8, 80, 120, 24));
            content->place_child(level, QRectF(40, 4, 56, 24));
        }
        content->view_state().update_base_position(QSizeF(view->size()));
        content->apply_view_state();
        view->ensurePolished();
    }

    void render() {
        QPainter painter(&frame);
        view->render(&painter);
    }
};

void BM_CityPanFrame(benchmark::State &state) {
    CityView city;
    VillageViewState &view_state = city.content->view_state();
    bool has_moved = true;
    double x = 0.0;
    for (auto _ : state) {
        x = x > 200.0 ? -200.0 : x + 6.0;
        view_state.drag_to(QPointF(x, 0.0), QPointF(), QPointF(6.0, 0.0), 0.016, has_moved);
        city.content->apply_view_state();
        city.render();
    }
    benchmark::DoNotOptimize(city.frame.constBits());
}
BENCHMARK(BM_CityPanFrame)->Unit(benchmark::kMillisecond);

void BM_CityPinchFrame(benchmark::State &state) {
    CityView city;
    VillageViewState &view_state = city.content->view_state();
    double factor = 1.02;
    for (auto _ : state) {
        if (view_state.gesture_zoom >= 2.4)
            factor = 0.98;
        else if (view_state.gesture_zoom <= 0.8)
            factor = 1.02;
        view_state.zoom_by(factor);
        city.content->apply_view_state();
        city.render();
    }
    benchmark::DoNotOptimize(city.frame.constBits());
}
BENCHMARK(BM_CityPinchFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return run_offscreen_benchmarks(argc, argv);
}
