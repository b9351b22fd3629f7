// Fuzz target: random polygons through the scan-line engine's clean polygon, union and offset;
// every result must be free of crossing edges, Eulerian, and take under a second.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/scanline/shape.h"
#include "tests/geometry/scanline_shapes.h"

namespace {

using tarnix::geometry::EnginePoint;
using tarnix::geometry::Shape;
using tarnix::geometry::testing_shapes::Contour;

constexpr size_t kMaxVertices = 64;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int16_t word() {
        auto lo = byte();
        auto hi = byte();
        return static_cast<int16_t>(lo | (hi << 8));
    }
    bool done() const { return at >= size; }
};

// A sound result: no crossing, Eulerian. The operation's own failure codes are results too,
// but an empty result must come with them.
void check(const Shape& result, int code, std::chrono::steady_clock::time_point start) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) {
        __builtin_trap();  // too slow for a few dozen vertices
    }
    if (code != tarnix::geometry::kShapeOk) {
        if (result.edge_count() != 0) {
            __builtin_trap();
        }
        return;
    }
    if (!result.IsEulerian() || tarnix::geometry::testing_shapes::crossing_pairs(result) != 0) {
        __builtin_trap();
    }
}

}  // namespace

// Layout: flags, offset distance, coordinate shift, first polygon's vertex count, then (x, y)
// pairs of 16-bit values in 1/64 units; the rest of the pairs form the second polygon.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace g = tarnix::geometry;
    Reader in{data, size};
    const uint8_t flags = in.byte();
    const double distance = static_cast<int8_t>(in.byte()) / 8.0;
    const double shift = static_cast<int8_t>(in.byte()) * 1024.0;
    const size_t firstCount = in.byte() % kMaxVertices;
    Contour first;
    Contour second;
    while (!in.done() && second.size() < kMaxVertices) {
        double x = in.word() / 64.0 + shift;
        double y = in.word() / 64.0 + shift;
        (first.size() < firstCount ? first : second).push_back({x, y});
    }
    const int rule = (flags & 1) ? g::kFillPositive : g::kFillEvenOdd;
    const int join = (flags >> 1) % 3;

    auto start = std::chrono::steady_clock::now();
    Shape raw;
    g::testing_shapes::add_contour(raw, first);
    Shape cleaned;
    check(cleaned, cleaned.ConvertToShape(&raw, rule), start);

    start = std::chrono::steady_clock::now();
    Shape rawSecond;
    g::testing_shapes::add_contour(rawSecond, second);
    Shape cleanedSecond;
    check(cleanedSecond, cleanedSecond.ConvertToShape(&rawSecond, rule), start);

    start = std::chrono::steady_clock::now();
    const int firstEdges = cleaned.edge_count();
    const int secondEdges = cleanedSecond.edge_count();
    Shape united;
    const int code = united.CombineShapes(&cleaned, &cleanedSecond);
    check(united, code, start);
    if (code == g::kShapeNotEulerian &&
        (cleaned.edge_count() != firstEdges || cleanedSecond.edge_count() != secondEdges)) {
        __builtin_trap();  // a failed union leaves both inputs as they were
    }

    if (distance != 0.0 && cleaned.edge_count() >= 2) {
        start = std::chrono::steady_clock::now();
        Shape rawOffset;
        Shape offset;
        int offsetCode = rawOffset.MakeOffset(&cleaned, distance, join, std::abs(distance));
        if (offsetCode == g::kShapeOk) {
            offsetCode = offset.ConvertToShape(&rawOffset, g::kFillPositive);
        }
        check(offset, offsetCode, start);
    }
    return 0;
}
