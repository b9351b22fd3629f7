// Fuzz target: the strip-packing instance reader on arbitrary bytes. A refused instance must
// leave nothing behind; an accepted one must respect every bound, also after its numbered first
// vertices are dropped.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "operations/nesting/nest_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarnix::operations;
    NestInstance instance;
    std::string error;
    const bool ok = read_nest_instance(
        std::string_view(reinterpret_cast<const char*>(data), size), &instance, &error);
    if (!ok) {
        if (!instance.types.empty() || error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (instance.types.empty() || instance.types.size() > kNestInstanceMaxTypes ||
        instance.PieceCount() > kNestInstanceMaxPieces || !(instance.stripWidth > 0)) {
        std::abort();
    }
    for (const NestInstancePieceType& type : instance.types) {
        if (type.quantity < 1 || type.quantity > kNestInstanceMaxQuantity ||
            type.vertices.size() < kNestInstanceMinVertices ||
            type.vertices.size() > kNestInstanceMaxVertices) {
            std::abort();
        }
        for (const NestInstancePoint& p : type.vertices) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                std::abort();
            }
        }
    }
    // Dropping the numbered first vertices leaves every type a polygon.
    drop_numbered_first_vertices(&instance);
    for (const NestInstancePieceType& type : instance.types) {
        if (type.vertices.size() < kNestInstanceMinVertices) {
            std::abort();
        }
    }
    return 0;
}
