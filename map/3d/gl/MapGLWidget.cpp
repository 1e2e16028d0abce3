#include "map/3d/gl/MapGLWidget.h"

#include <QGuiApplication>
#include <QOpenGLContext>

MapGLWidget::MapGLWidget(QWidget *parent) : QOpenGLWidget(parent) {
    setFormat(surface_format());
    // The renderer leaves an unchanged frame as it stands, so the
    // framebuffer must keep it between paints.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

MapGLWidget::~MapGLWidget() {
    // The base class destroys the context after this object is gone; its
    // signal must not reach us then.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
    release_renderer();
}

QSurfaceFormat MapGLWidget::surface_format() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setAlphaBufferSize(8);
    return format;
}

bool MapGLWidget::available() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

void MapGLWidget::set_scene(const SceneNode *root, SceneNode *camera) {
    root_ = root;
    camera_ = camera;
    update();
}

void MapGLWidget::release_renderer() {
    if (!renderer_)
        return;
    // GL objects go with the context they were made in.
    makeCurrent();
    renderer_.reset();
    doneCurrent();
}

void MapGLWidget::initializeGL() {
    renderer_ = std::make_unique<SceneRenderer>();
    renderer_->initialise();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MapGLWidget::release_renderer,
            Qt::UniqueConnection);
}

void MapGLWidget::paintGL() {
    if (!renderer_ || !root_ || !camera_)
        return;
    camera_->lens.viewport = QSizeF(width(), height());
    const qreal ratio = devicePixelRatioF();
    renderer_->render(*root_, *camera_, QSize(int(width() * ratio), int(height() * ratio)));
}
