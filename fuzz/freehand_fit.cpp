// Fuzz target: the freehand curve fit on point lists read from the bytes. Small integer
// coordinates make repeated points and rests common; the first byte picks the error bound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/path/sub_path.h"
#include "operations/freehand_fit.h"

namespace {

// A longer track adds nothing the fit does not see at this length.
constexpr std::size_t kMaxPoints = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const double bounds[] = {20.0, 0.0, 1e-9, 1.0, 400.0, 1e12};
    const double E = bounds[data[0] % (sizeof bounds / sizeof bounds[0])];
    // Bit 7 of the first byte: pairs of raw doubles rather than signed bytes.
    const bool raw = (data[0] & 0x80) != 0;
    FreehandPoints points;
    std::size_t i = 1;
    while (points.size() < kMaxPoints) {
        if (raw) {
            if (size - i < 2 * sizeof(double)) {
                break;
            }
            double x, y;
            std::memcpy(&x, data + i, sizeof x);
            std::memcpy(&y, data + i + sizeof x, sizeof y);
            i += 2 * sizeof(double);
            points.push_back({x, y});
        } else {
            if (size - i < 2) {
                break;
            }
            points.push_back({static_cast<double>(static_cast<int8_t>(data[i])),
                              static_cast<double>(static_cast<int8_t>(data[i + 1]))});
            i += 2;
        }
    }
    const auto sub = FitFreehandCurve(points, E);
    if (points.empty() != (sub == nullptr)) {
        __builtin_trap();
    }
    // One move, then three nodes per cubic: at least one cubic from two points on.
    if (sub != nullptr &&
        (sub->nodes.size() % 3 != 1 || (points.size() >= 2) != (sub->nodes.size() > 1))) {
        __builtin_trap();
    }
    return 0;
}
