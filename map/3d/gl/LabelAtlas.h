#pragma once

#include "map/3d/SceneNode.h"

#include <QHash>
#include <QOpenGLExtraFunctions>
#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

// The pictures of every label in one texture, so that all labels go out in
// one draw. Each distinct label (text, colour, font, outline) is drawn once
// into its own rectangle, kept in rows of like height; a label already there
// is found by its key. When the texture is full it starts again empty, and
// the labels of the frame in hand are drawn into it afresh. Needs a current
// GL context in every call.
class LabelAtlas : protected QOpenGLExtraFunctions {
  public:
    static constexpr int SIZE = 2048;

    // A label's picture is cut to its drawn pixels; `offset` is where the
    // middle of what is kept lies from the middle of the whole label, in
    // pixels (x right, y down), so the text still centres on its anchor.
    struct Place {
        QRectF uv;  // in the texture, 0..1
        QSize size; // of the picture kept, in pixels
        QPointF offset;
        bool valid = false;
    };

    LabelAtlas();
    ~LabelAtlas();
    LabelAtlas(const LabelAtlas &) = delete;
    LabelAtlas &operator=(const LabelAtlas &) = delete;

    void initialise();
    unsigned texture() const { return texture_; }

    // The label's rectangle, drawn into the texture the first time its key
    // is met. Not valid when the texture has no room left: the caller starts
    // it again (`clear`) and places the frame's labels anew.
    Place place(const QString &key, const LabelText &label);
    void clear();
    // Counts every change to the texture, so a caller can tell that what it
    // drew last still stands.
    quint64 version() const { return version_; }
    int entries() const { return int(places_.size()); }

    // The key of everything that shapes a label's picture.
    static QString key_of(const LabelText &label);

  private:
    struct Row {
        int y = 0;
        int height = 0;
        int used = 0; // width taken so far
    };

    // The label drawn, cut to its drawn pixels, and the offset of the cut.
    static QImage draw(const LabelText &label, QPointF &offset);

    unsigned texture_ = 0;
    QHash<QString, Place> places_;
    std::vector<Row> rows_;
    int next_row_y_ = 0;
    quint64 version_ = 0;
};
