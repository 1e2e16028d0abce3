/*
 * Projects spheres through the view-projection matrix into one growing box of normalised device
 * coordinates, then turns that box into a pixel rectangle and a pixel rectangle into six clip
 * planes. Being unbounded is final: later spheres are skipped and pixel_rect answers with the
 * whole framebuffer. planes reads the rectangle it is given and not the box, so pixel_rect comes
 * first.
 */
#include "map/3d/gl/ScreenRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearer than this to the eye's plane a point has no useful place on screen.
constexpr float MIN_W = 1e-4f;

// A normal of length one makes the plane's value at a point a true distance, which can be compared
// with a sphere's radius. A zero normal is passed through to avoid dividing by zero.
QVector4D normalised(QVector4D plane) {
    const float length = plane.toVector3D().length();
    return length > 0.0f ? plane / length : plane;
}

} // namespace

void ScreenRegion::add_sphere(QVector3D centre, float radius) {
    if (m_unbounded)
        return;
    // Comparisons with NaN are false, so std::min and std::max could drop such a point and leave
    // the box too small.
    if (!std::isfinite(radius) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()) ||
        !std::isfinite(centre.z())) {
        m_unbounded = true;
        return;
    }
    // The corners of the cube around the sphere hold its whole picture.
    for (int corner = 0; corner < 8; ++corner) {
        const QVector3D offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                               (corner & 4) ? radius : -radius);
        const QVector4D clip = m_view_projection * QVector4D(centre + offset, 1.0f);
        // Dividing by a w near or below zero would blow up or mirror the point. Corners already
        // merged do no harm, as the unbounded flag outranks the box.
        if (clip.w() < MIN_W) {
            m_unbounded = true;
            return;
        }
        const float x = clip.x() / clip.w();
        const float y = clip.y() / clip.w();
        if (!m_any) {
            m_left = m_right = x;
            m_bottom = m_top = y;
            m_any = true;
        } else {
            m_left = std::min(m_left, x);
            m_right = std::max(m_right, x);
            m_bottom = std::min(m_bottom, y);
            m_top = std::max(m_top, y);
        }
    }
}

QRect ScreenRegion::pixel_rect(QSize pixels, int margin) const {
    const QRect whole(QPoint(0, 0), pixels);
    if (m_unbounded)
        return whole;
    if (!m_any)
        return {};
    // Maps -1 to 0 and 1 to size: in a width of 800, -0.5 gives 200 and 0.25 gives 500. With a
    // margin of 2 the columns are then 198 to 501, since QRect's second point is inclusive.
    const auto to_pixel = [](float ndc, int size) { return (double(ndc) + 1.0) * 0.5 * size; };
    // Clamped before the cast, because a point close to the eye's plane can project beyond what an
    // int holds.
    const int left =
        int(std::floor(std::clamp(to_pixel(m_left, pixels.width()), -1.0, pixels.width() + 1.0)));
    const int right =
        int(std::ceil(std::clamp(to_pixel(m_right, pixels.width()), -1.0, pixels.width() + 1.0)));
    const int bottom =
        int(std::floor(std::clamp(to_pixel(m_bottom, pixels.height()), -1.0, pixels.height() + 1.0)));
    const int top = int(std::ceil(std::clamp(to_pixel(m_top, pixels.height()), -1.0, pixels.height() + 1.0)));
    return QRect(QPoint(left - margin, bottom - margin), QPoint(right + margin - 1, top + margin - 1))
        .intersected(whole);
}

std::array<QVector4D, 6> ScreenRegion::planes(QRect rect, QSize pixels) const {
    const QMatrix4x4 &m = m_view_projection;
    const QVector4D r0 = m.row(0), r1 = m.row(1), r2 = m.row(2), r3 = m.row(3);
    const auto ndc = [](int pixel, int size) {
        return size > 0 ? 2.0f * float(pixel) / float(size) - 1.0f : 0.0f;
    };
    // The + 1 on the far sides takes in the whole last pixel. Rows count from the bottom, so
    // rect.top() is the lowest row and gives the bottom plane.
    const float left = ndc(rect.left(), pixels.width());
    const float right = ndc(rect.right() + 1, pixels.width());
    const float bottom = ndc(rect.top(), pixels.height());
    const float top = ndc(rect.bottom() + 1, pixels.height());
    // x / w >= left is x - left * w >= 0, and so on for each side.
    return {normalised(r0 - left * r3), normalised(right * r3 - r0), normalised(r1 - bottom * r3),
            normalised(top * r3 - r1),  normalised(r3 + r2),         normalised(r3 - r2)};
}
