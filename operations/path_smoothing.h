// Smoothed outlines: an object's outline flattened, resampled and refitted with curves within a
// tolerance, as a new shape or in place of the object's own outline.
#pragma once

#include <memory>

class CQB_VemoObject;
class CQB_VemoPathList;

// A new shape holding the object's outline (base positions; holes left out for the blackout
// styles) smoothed within the tolerance, with an identity transform; null for a null object.
std::unique_ptr<CQB_VemoObject> MakeSmoothedOutlineCopy(CQB_VemoObject* object, double tolerance);

namespace tarnix::operations {

// Each sub-path of the list (base positions) smoothed within the tolerance, as
// MakeSmoothedOutlineCopy does for an object's outline; makes no design object.
std::unique_ptr<CQB_VemoPathList> smoothed_path_list(const CQB_VemoPathList& list,
                                                     double tolerance);

// Replaces the outline of every childless object of the tree by its smoothed copy.
void smooth_in_place(CQB_VemoObject* object, double tolerance);

}  // namespace tarnix::operations
