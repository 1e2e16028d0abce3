#pragma once

// Shows or hides a node by its distance from the camera: hidden nearer than
// `begin` and farther than `end` (0 means no bound on that side). With
// `fade` the node fades over the margin (in from begin to begin + margin,
// out from end to end + margin); without it the margins are a hysteresis
// band, so a camera hovering on the border does not make the node flicker.
struct VisibilityRange {
    float begin = 0.0f;
    float begin_margin = 0.0f;
    float end = 0.0f;
    float end_margin = 0.0f;
    bool fade = false;

    bool active() const { return begin > 0.0f || end > 0.0f; }

    // The node's opacity factor at the distance, 0 to 1. `shown` is the
    // node's own remembered state for the hysteresis; it is read and
    // updated only without fading.
    float evaluate(float distance, bool &shown) const;
};
