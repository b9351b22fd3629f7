// The pen id counter and the hook to the pen-set list in use.
#include "document/fills/pen.h"

#include <utility>

std::int32_t g_next_pen_id = 1;

namespace tarnix::document {
namespace {

ClosestPenFinder& closest_pen_finder() {
    static ClosestPenFinder finder;
    return finder;
}

}  // namespace

void set_closest_pen_finder(ClosestPenFinder finder) {
    closest_pen_finder() = std::move(finder);
}

const CQB_VemoPen* find_closest_pen(const CQB_Color& color) {
    const ClosestPenFinder& finder = closest_pen_finder();
    return finder ? finder(color) : nullptr;
}

}  // namespace tarnix::document
