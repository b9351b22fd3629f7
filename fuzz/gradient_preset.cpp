// Fuzz target: gradient preset files (".grad") read into a gradient.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "document/fills/gradient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_VemoGradient gradient;
    if (!tarnix::document::read_gradient_preset(data, size, gradient)) {
        if (gradient.stops.size() != 2) {
            __builtin_trap();
        }
        return 0;
    }
    // The stops read are ordered numbers.
    for (std::size_t i = 0; i < gradient.stops.size(); ++i) {
        if (!std::isfinite(gradient.stops[i]->offset) ||
            (i > 0 && gradient.stops[i - 1]->offset > gradient.stops[i]->offset)) {
            __builtin_trap();
        }
    }
    gradient.InsertStopAt(0.5f);
    gradient.Reverse();
    return 0;
}
