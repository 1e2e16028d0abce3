#pragma once

#include "map/3d/SceneNode.h"
#include "map/3d/gl/SceneRenderer.h"

#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <memory>

// The 3D map's view: draws a scene graph through its camera node. It holds
// neither; the map owns both and keeps them alive while the view shows.
// Create it only when the 3D view opens, and never on the offscreen
// platform, which has no GL to give it.
class MapGLWidget : public QOpenGLWidget {
    Q_OBJECT

  public:
    explicit MapGLWidget(QWidget *parent = nullptr);
    ~MapGLWidget() override;

    // GL 3.3 core with a depth buffer; the application sets it as the
    // default before it creates its QApplication.
    static QSurfaceFormat surface_format();
    // False on the offscreen platform.
    static bool available();

    void set_scene(const SceneNode *root, SceneNode *camera);
    // Why nothing draws (shaders missing or broken); empty when all is well.
    QString renderer_error() const { return renderer_ ? renderer_->error() : QString(); }
    SceneRenderer::Stats last_stats() const {
        return renderer_ ? renderer_->last_stats() : SceneRenderer::Stats{};
    }

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    void release_renderer();

    const SceneNode *root_ = nullptr;
    SceneNode *camera_ = nullptr;
    std::unique_ptr<SceneRenderer> renderer_;
};
