#pragma once

#include <QMatrix4x4>
#include <QRect>
#include <QSize>
#include <QVector3D>
#include <QVector4D>

#include <array>

// The part of the screen a set of spheres covers, in normalised device
// coordinates, as a frame that redraws only what moved needs it: each
// sphere's old and new place is added, then the region gives the scissor
// rectangle in framebuffer pixels and the view volume narrowed to it. A
// sphere reaching behind the eye covers an unknown part: the region is then
// unbounded and the whole frame must be drawn.
class ScreenRegion {
  public:
    explicit ScreenRegion(const QMatrix4x4 &view_projection) : m_view_projection(view_projection) {}

    void add_sphere(QVector3D centre, float radius);
    void add_everything() { m_unbounded = true; }

    bool empty() const { return !m_unbounded && !m_any; }
    bool unbounded() const { return m_unbounded; }

    // The covered pixels of a framebuffer of `pixels`, grown by `margin`
    // pixels for the rasteriser's rounding and kept inside the framebuffer;
    // y counts from the bottom, as GL's scissor does.
    QRect pixel_rect(QSize pixels, int margin = 2) const;
    // The view volume cut down to the columns and rows of `rect` (from
    // pixel_rect) of a framebuffer of `pixels`; as the full view's planes:
    // (normal, offset), the inside where the sum is not negative.
    std::array<QVector4D, 6> planes(QRect rect, QSize pixels) const;

  private:
    QMatrix4x4 m_view_projection;
    bool m_any = false;
    bool m_unbounded = false;
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
    float m_top = 0.0f;
};
