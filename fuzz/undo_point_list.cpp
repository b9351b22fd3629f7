// Fuzz target: the point-list text of pen-drawing undo records, and the writer's text of what it
// built parsed again, which must read back to the same node count and positions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/undo/draw_undo_items.h"
#include "geometry/path/sub_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto sub_path = tarnix::document::ParsePointList(text);
    if (sub_path == nullptr || sub_path->nodes.empty() || sub_path->nodes.front()->IsControl()) {
        return 0;
    }
    std::string written;
    tarnix::document::WritePointList(sub_path.get(), written);
    auto again = tarnix::document::ParsePointList(written);
    if (again == nullptr || again->nodes.size() != sub_path->nodes.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < again->nodes.size(); ++i) {
        const auto& a = *again->nodes[i];
        const auto& b = *sub_path->nodes[i];
        if (a.x0 != b.x0 || a.y0 != b.y0) {
            __builtin_trap();
        }
    }
    return 0;
}
