#pragma once

#include "map/3d/SceneNode.h"

#include <QHash>
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

// Draws a scene graph with GL 3.3 core (shaders that also compile as GLSL ES
// 3.00). Every copy of one mesh with one material goes out in one
// instanced draw; blended surfaces are drawn after the opaque ones, farthest
// first, and labels last. Meshes, textures and label pictures are uploaded
// once and kept while they are in use. Needs a current GL context in every
// call.
class SceneRenderer : protected QOpenGLExtraFunctions {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer &) = delete;
    SceneRenderer &operator=(const SceneRenderer &) = delete;

    // Compiles the shaders; false (with the reason in `error`) when they
    // are missing or do not compile.
    bool initialise();
    QString error() const { return error_; }

    // Draws the scene as the camera node sees it into the bound framebuffer
    // of `pixels` size; the camera's lens gives the logical view size.
    void render(const SceneNode &root, const SceneNode &camera, QSize pixels);

    struct Stats {
        int draw_calls = 0;
        int instances = 0;
        int labels = 0;
    };
    Stats last_stats() const { return stats_; }

  private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        unsigned vao = 0;
        unsigned vertex_buffer = 0;
        unsigned index_buffer = 0;
        int count = 0;
        bool lines = false;
        qint64 last_used = 0;
    };
    struct GpuTexture {
        std::unique_ptr<QOpenGLTexture> texture;
        qint64 last_used = 0;
        QSize size;
    };
    struct Instance {
        QMatrix4x4 model;
        float alpha;
    };
    struct Batch {
        const SceneNode *node = nullptr; // the first node, for its mesh and material
        std::shared_ptr<const Mesh> mesh;
        const Material *material = nullptr;
        std::vector<Instance> instances;
        float depth = 0.0f; // the farthest copy's distance, for blended ones
    };
    struct LabelItem {
        const SceneNode *node;
        QVector3D anchor;
        float alpha;
        float depth;
    };

    void collect(const SceneNode &node, const QMatrix4x4 &parent, float parent_alpha, const QVector3D &eye);
    GpuMesh *gpu_mesh(const std::shared_ptr<const Mesh> &mesh);
    QOpenGLTexture *texture_for(const QImage &image, QOpenGLTexture *fallback);
    QOpenGLTexture *label_texture(const LabelText &label, QSize &size);
    void draw_batch(const Batch &batch, const QMatrix4x4 &view_projection, const QVector3D &eye);
    void draw_labels(const QMatrix4x4 &view_projection, QSizeF viewport);
    bool build_program(QOpenGLShaderProgram &program, const QString &vertex, const QString &fragment);
    void release_unused();

    QString error_;
    bool ready_ = false;
    bool es_ = false;
    QOpenGLShaderProgram surface_;
    QOpenGLShaderProgram terrain_;
    QOpenGLShaderProgram label_;
    std::unique_ptr<QOpenGLTexture> white_;
    std::unique_ptr<QOpenGLTexture> flat_normal_;
    unsigned instance_buffer_ = 0;
    unsigned label_vao_ = 0;
    unsigned label_buffer_ = 0;
    std::map<const Mesh *, GpuMesh> meshes_;
    std::map<qint64, GpuTexture> textures_;
    std::map<QString, GpuTexture> label_textures_;
    std::map<std::pair<const Mesh *, const Material *>, Batch> opaque_;
    std::map<std::pair<const Mesh *, const Material *>, Batch> blended_;
    std::vector<LabelItem> labels_;
    std::vector<float> instance_data_;
    qint64 frame_ = 0;
    Stats stats_;
};
