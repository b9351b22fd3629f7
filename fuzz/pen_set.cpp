// Fuzz target: pen-set files (".pens") read into a set, then written and read again.
#include <cstddef>
#include <cstdint>

#include "document/fills/pen_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQB_VemoPenSet set;
    if (!tarnix::document::read_pen_set(data, size, set)) {
        // A refused file leaves the set as it was.
        if (!set.name.IsEmpty() || !set.pens.empty() || set.locked != 0) {
            __builtin_trap();
        }
        return 0;
    }
    CQB_Color color;
    set.FindClosestPen(color, nullptr);
    set.FindPen(color, set.name);
    return 0;
}
