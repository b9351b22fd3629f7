// The one display-unit scale the pointer searches and drags convert with.
#include "geometry/kit/display_units.h"

#include <atomic>

namespace tarnix::geometry {

namespace {
std::atomic<double> g_scale{96.0};
}

double display_unit_scale() {
    return g_scale.load(std::memory_order_relaxed);
}

void set_display_unit_scale(double scale) {
    g_scale.store(scale, std::memory_order_relaxed);
}

}  // namespace tarnix::geometry
