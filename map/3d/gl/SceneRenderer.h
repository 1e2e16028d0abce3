#pragma once

#include "map/3d/SceneNode.h"
#include "map/3d/gl/LabelAtlas.h"
#include "map/3d/gl/ScreenRegion.h"

#include <QHash>
#include <QMatrix4x4>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QSize>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Draws a scene graph with GL 3.3 core (shaders that also compile as GLSL ES
// 3.00). Every copy of one mesh with one material goes out in one
// instanced draw; copies outside the view are left out, and mesh nodes and
// copies with a stand-in swap to it far away (cross-fading over its margin),
// where it is lit at its corners rather than at every pixel. Blended
// surfaces are drawn after the opaque ones, farthest first, and all labels
// last in one draw from one atlas.
//
// Nothing that stands still is sent again: meshes, textures and label
// pictures go up once and are kept while in use, each set of copies keeps
// its buffer and is sent only when it differs from the last frame's, and a
// frame that would draw exactly what the last one drew is not drawn at all
// (the framebuffer still holds it). With the camera still, a frame where only
// some copies changed is drawn again only in the part of the screen they
// covered before and cover now: everything there is drawn anew, in the same
// order, and the rest of the framebuffer stands. Meshes and materials are shared as
// constants and so never change in place: new ones come as new objects.
// Needs a current GL context in every call.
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
    // of `pixels` size; the camera's lens gives the logical view size. The
    // framebuffer must keep what it holds between calls (nothing else draws
    // into it), since an unchanged frame is left as it stands.
    void render(const SceneNode &root, const SceneNode &camera, QSize pixels);

    // What the frame on screen is made of.
    struct Stats {
        int draw_calls = 0;
        int instances = 0;
        int labels = 0;
        int triangles = 0;
        // Bytes of copies, meshes and pictures sent to GL by the last call.
        qint64 uploaded_bytes = 0;
        // The last call found the frame unchanged and drew nothing.
        bool reused = false;
        // The last call drew only the part of the screen that changed.
        bool partial = false;
        // The last call started from the kept picture of the batches in
        // front of the first that changed.
        bool layered = false;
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
    };
    // The sphere around a mesh, for leaving out copies outside the view.
    struct Bounds {
        std::weak_ptr<const Mesh> source;
        QVector3D centre;
        float radius = 0.0f;
    };
    struct BatchKey {
        const Mesh *mesh;
        const Material *material;
        bool blended;
        friend bool operator<(const BatchKey &a, const BatchKey &b) {
            return std::tie(a.mesh, a.material, a.blended) < std::tie(b.mesh, b.material, b.blended);
        }
    };
    // Every copy of one mesh with one material in this frame, with its
    // instance buffer and what was last sent into it. Kept between frames.
    struct Batch {
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<const Material> material;
        bool blended = false;
        std::vector<float> data; // this frame's copies, FLOATS_PER_INSTANCE each
        std::vector<float> sent; // what the buffer holds
        unsigned buffer = 0;
        float depth = 0.0f; // the farthest copy's distance, for blended ones
        bool dithered = false;
        // Stand-ins are only seen far away, where a normal map's detail is
        // smaller than a pixel: they are shaded without it.
        bool stand_in = false;
        qint64 last_used = 0;
        int count() const;
    };
    struct LabelItem {
        const SceneNode *node;
        QVector3D anchor;
        float alpha;
        float depth;
    };
    // What a label node showed when its atlas place was last looked up, so
    // the key is made again only when the label changes.
    struct LabelMemo {
        LabelText label;
        LabelAtlas::Place place; // not valid once the atlas starts again
        qint64 last_used = 0;
    };

    void collect(const SceneNode &node, const QMatrix4x4 &parent, float parent_alpha);
    void add_copy(const SceneNode &node, const std::shared_ptr<const Mesh> &mesh, const QMatrix4x4 &model,
                  float alpha, float dither, bool stand_in = false);
    // A copy of the mesh, or of the node's stand-in far away, or both
    // sharing the pixels over the margin between.
    void add_with_stand_in(const SceneNode &node, const std::shared_ptr<const Mesh> &mesh,
                           const QMatrix4x4 &model, float alpha);
    bool in_view(const std::shared_ptr<const Mesh> &mesh, const QMatrix4x4 &model);
    const Bounds &bounds_of(const std::shared_ptr<const Mesh> &mesh);
    GpuMesh *gpu_mesh(const std::shared_ptr<const Mesh> &mesh);
    QOpenGLTexture *texture_for(const QImage &image, QOpenGLTexture *fallback);
    void send(unsigned buffer, std::vector<float> &sent, const std::vector<float> &data);
    // Draws the batch's copies, or only `subset` (copies in the same layout)
    // from a scratch buffer; the batch's own buffer is brought up to date
    // either way.
    void draw_batch(Batch &batch, const std::vector<float> *subset = nullptr);
    // Where this frame differs from the last drawn one, in framebuffer
    // pixels (y from the bottom); nothing when the whole frame must be drawn.
    std::optional<QRect> changed_rect(unsigned framebuffer, QSize pixels, bool labels_changed);
    void draw_in(const QRect &rect, QSize pixels);
    // Draws drawn_[from, to) in order, then the labels when asked, from the
    // depth and blend state of a frame's start.
    void draw_range(size_t from, size_t to, bool labels);
    // How many of this frame's first batches are the last frame's, unchanged
    // and at the same place under the same view; 0 when the view differs.
    size_t unchanged_prefix(unsigned framebuffer, QSize pixels) const;
    // Draws the frame from the kept picture of its unchanged first batches
    // (made now when there is none); false when the platform cannot copy
    // it, and the frame is still to be drawn.
    bool draw_from_layer(size_t prefix, unsigned framebuffer, QSize pixels);
    void add_copies(ScreenRegion &region, const Batch &batch, const std::vector<float> &copies,
                    const std::vector<float> *other);
    void prepare_labels();
    LabelAtlas::Place label_place(const SceneNode &node);
    void draw_labels();
    bool build_program(QOpenGLShaderProgram &program, const QString &vertex, const QString &fragment,
                       const QByteArray &defines = {}, const QString &shared = {});
    bool same_as_last_frame(unsigned framebuffer, QSize pixels);
    void release_unused();

    QString error_;
    bool ready_ = false;
    bool es_ = false;
    QOpenGLShaderProgram surface_;
    QOpenGLShaderProgram dithered_surface_;
    QOpenGLShaderProgram corner_lit_surface_;
    QOpenGLShaderProgram corner_lit_dithered_surface_;
    QOpenGLShaderProgram terrain_;
    QOpenGLShaderProgram label_;
    std::unique_ptr<QOpenGLTexture> white_;
    std::unique_ptr<QOpenGLTexture> flat_normal_;
    LabelAtlas atlas_;
    unsigned label_vao_ = 0;
    unsigned label_corner_buffer_ = 0;
    unsigned label_buffer_ = 0;
    unsigned subset_buffer_ = 0;
    std::vector<float> subset_;
    std::vector<float> label_data_;
    std::vector<float> label_sent_;
    std::map<const Mesh *, GpuMesh> meshes_;
    std::map<const Mesh *, Bounds> bounds_;
    std::map<qint64, GpuTexture> textures_;
    std::map<BatchKey, Batch> batches_;
    std::vector<Batch *> drawn_;
    std::vector<LabelItem> labels_;
    QHash<const SceneNode *, LabelMemo> label_memos_;

    // This frame's view, and what the last drawn frame was made of.
    QMatrix4x4 view_projection_;
    QVector3D eye_;
    QSizeF viewport_;
    std::array<QVector4D, 6> planes_;
    struct FrameRecord {
        unsigned framebuffer = 0;
        QSize pixels;
        QMatrix4x4 view_projection;
        QVector3D eye;
        QSizeF viewport;
        std::vector<const Batch *> batches;
        quint64 atlas_version = 0;
        bool valid = false;
    };
    FrameRecord last_frame_;
    // The first batches of a frame drawn into a framebuffer of their own
    // while the camera stands: a frame that changes only what comes after
    // them (a moving marker, a label) starts from a copy of them.
    struct Layer {
        std::unique_ptr<QOpenGLFramebufferObject> target;
        std::vector<const Batch *> batches; // what it holds, in order
        bool valid = false;
        bool broken = false; // the platform cannot copy its depth: never again
    };
    Layer layer_;
    bool changed_ = false; // some copies or labels differ from the last frame's
    qint64 frame_ = 0;
    qint64 drawn_frames_ = 0;
    Stats stats_;
};
