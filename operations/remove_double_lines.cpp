// Remove double lines over a path list, for objects and for the bitmap tracer.
#include "operations/remove_double_lines.h"

#include <cmath>
#include <vector>

#include "document/objects/object.h"
#include "geometry/path/path_list.h"
#include "geometry/path/sub_path.h"
#include "imaging/trace/trace_bitmap.h"

namespace {

using tarnix::geometry::Box;

class DoubleLineRemover final : public TraceDoubleLineRemover {
public:
    void RemoveDoubleLines(CQB_VemoPathList& paths, double tolerance) override {
        CQB_VemoObjectUtilsRemoveDoubleLines::RemoveFromList(paths, tolerance);
    }
};

}  // namespace

bool CQB_VemoObjectUtilsRemoveDoubleLines::Run(double value) {
    tolerance = value;
    for (CQB_VemoObject* object : leafObjects) {
        if (object != nullptr) {
            RemoveFromList(object->path_list, tolerance);
        }
    }
    return true;
}

int CQB_VemoObjectUtilsRemoveDoubleLines::RemoveFromList(CQB_VemoPathList& list,
                                                          double tolerance) {
    const size_t count = list.subPaths.size();
    if (count < 2) {
        return 0;
    }
    // Boxes and lengths are taken once; a deleted entry is only marked until the end.
    std::vector<Box> boxes(count);
    std::vector<double> lengths(count);
    std::vector<bool> gone(count, false);
    for (size_t i = 0; i < count; ++i) {
        list.subPaths[i]->ComputeExactBounds(&boxes[i]);
        lengths[i] = list.subPaths[i]->GetLength();
    }
    int removed = 0;
    for (size_t a = 0; a < count; ++a) {
        if (gone[a]) {
            continue;
        }
        size_t best = count;
        for (size_t b = 0; b < count; ++b) {
            if (b == a || gone[b] || !boxes[a].matches(boxes[b], tolerance)) {
                continue;
            }
            if (best == count || lengths[b] < lengths[best]) {
                best = b;
            }
        }
        if (best == count) {
            continue;
        }
        const double width_a = boxes[a].x2 - boxes[a].x1;
        const double width_b = boxes[best].x2 - boxes[best].x1;
        gone[width_b < width_a ? best : a] = true;
        ++removed;
    }
    if (removed == 0) {
        return 0;
    }
    std::vector<CQB_VemoSubPath*> doomed;
    for (size_t i = 0; i < count; ++i) {
        if (gone[i]) {
            doomed.push_back(list.subPaths[i].get());
        }
    }
    for (CQB_VemoSubPath* sub_path : doomed) {
        list.RemoveSubPath(sub_path);
    }
    return removed;
}

namespace tarnix::operations {

void install_trace_double_line_remover() {
    static DoubleLineRemover remover;
    SetTraceDoubleLineRemover(&remover);
}

}  // namespace tarnix::operations
