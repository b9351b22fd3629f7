// Remove double lines: of two sub-paths with nearly the same bounding box, the narrower goes.
#pragma once

#include "operations/object_utils_base.h"

class CQB_VemoPathList;

class CQB_VemoObjectUtilsRemoveDoubleLines : public CQB_VemoObjectUtilsBase {
public:
    // Stores the tolerance and cleans the path list of every leaf object; returns true.
    bool Run(double tolerance);

    // Cleans one path list: for each sub-path still present, the shortest other one whose box
    // agrees within the tolerance on all four sides is its double; of the two the narrower is
    // deleted. The others keep their order. The number of sub-paths deleted.
    static int RemoveFromList(CQB_VemoPathList& list, double tolerance);

    double tolerance = 0;
};

namespace tarnix::operations {

// Installs the remover the bitmap tracer runs on every traced shape.
void install_trace_double_line_remover();

}  // namespace tarnix::operations
