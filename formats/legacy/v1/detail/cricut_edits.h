// What every version-1 object's edits share: the change count and the bounds of angles and shadows.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>

#include "formats/legacy/v1/cricut_object.h"

namespace tarnix::formats::detail {

inline void count_cricut_change() {
    CricutChangeCounter.fetch_add(1, std::memory_order_relaxed);
}

inline double below_full_turn(double a) {
    return a >= 360.0 ? std::fmod(a, 360.0) : a;
}

// False for a size that is not a number; else `v` within 0 to 10.
inline bool clamp_shadow_size(double& v) {
    if (std::isnan(v)) {
        return false;
    }
    v = std::clamp(v, 0.0, 10.0);
    return true;
}

}  // namespace tarnix::formats::detail
