#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

// The pan and zoom of one village view's content, free of widgets. A point q
// of the content is drawn at view centre + pan + (q - focal point) * zoom, so
// every zoom grows or shrinks the content about its focal point.
struct VillageViewState {
    static constexpr double ZOOM_MIN = 0.75;
    static constexpr double ZOOM_MAX = 2.5;
    static constexpr double INITIAL_ZOOM = 1.0;
    static constexpr double INTRO_ZOOM_START = 0.85;
    static constexpr double INTRO_ZOOM_DURATION = 1.2;
    static constexpr QPointF PAN_LIMIT{300.0, 220.0};
    static constexpr double SWIPE_FRICTION = 6.0;
    static constexpr double DRAG_DEAD_ZONE = 8.0;
    static constexpr double GLIDE_SPEED_CAP = 420.0;
    static constexpr double GLIDE_STOP_SPEED = 4.0;
    static constexpr double WHEEL_ZOOM_IN = 1.04;
    static constexpr double WHEEL_ZOOM_OUT = 0.96;
    static constexpr QSizeF CONTENT_SIZE{1536.0, 1024.0};
    static constexpr QPointF RESOURCE_FOCAL_POINT{768.0, 348.0};
    static constexpr QPointF CITY_FOCAL_POINT{768.0, 450.0};

    // The pivot of every zoom, in content pixels.
    QPointF focal_point;
    // The content's place at zero pan: view size * 0.5 - focal point.
    QPointF gesture_base_position;
    QPointF gesture_pan;
    double gesture_zoom = INITIAL_ZOOM;
    // Pixels per second.
    QPointF gesture_velocity;
    QSizeF view_size;

    // Follows the view's size; pan and zoom stay as they were.
    void update_base_position(QSizeF new_view_size);
    // The largest pan on each axis at the current zoom: room for twice the
    // content, yet a good part of the view always shows some of it.
    QPointF pan_limit() const;
    QPointF clamp_pan(QPointF pan) const;
    // Where the content lies in its view, scaled.
    QRectF content_rect() const;

    // Multiplies the zoom (kept within its range) and pulls the pan back
    // inside the new limit.
    void zoom_by(double factor);

    // One step of a drag that began at `start_pos` with the pan `start_pan`;
    // `step` is the pointer's move since the last step, `step_seconds` its
    // time. Inside the dead zone nothing changes and it returns false;
    // once out (`has_moved`), every step follows the pointer one to one.
    bool drag_to(QPointF movement, QPointF start_pan, QPointF step, double step_seconds, bool &has_moved);

    // One frame of the glide; true when the pan moved.
    bool glide(double delta);
};

// The eased zoom of the resource view's intro after `elapsed` seconds.
double village_intro_zoom(double elapsed);
