#include "map/3d/VisibilityRange.h"

#include <algorithm>

namespace {

float ramp(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

float VisibilityRange::evaluate(float distance, bool &shown) const {
    if (!active())
        return 1.0f;
    if (fade) {
        float alpha = 1.0f;
        if (begin > 0.0f)
            alpha *= begin_margin > 0.0f ? ramp((distance - begin) / begin_margin)
                                         : (distance >= begin ? 1.0f : 0.0f);
        if (end > 0.0f)
            alpha *= end_margin > 0.0f ? ramp((end + end_margin - distance) / end_margin)
                                       : (distance <= end ? 1.0f : 0.0f);
        return alpha;
    }
    // Hysteresis: a shown node hides only once past a bound by the margin,
    // a hidden one shows only once back inside it by the margin.
    const bool near_ok = begin <= 0.0f || distance >= begin + (shown ? -begin_margin : begin_margin);
    const bool far_ok = end <= 0.0f || distance <= end + (shown ? end_margin : -end_margin);
    shown = near_ok && far_ok;
    return shown ? 1.0f : 0.0f;
}
