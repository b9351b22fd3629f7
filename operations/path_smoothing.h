// Smoothed outlines: an object's outline flattened, resampled and refitted with curves within a
// tolerance, as a new shape or in place of the object's own outline.
#pragma once

#include <memory>

class CQB_VemoObject;

// A new shape holding the object's outline (base positions; holes left out for the blackout
// styles) smoothed within the tolerance, with an identity transform; null for a null object.
std::unique_ptr<CQB_VemoObject> MakeSmoothedOutlineCopy(CQB_VemoObject* object, double tolerance);

namespace tarnix::operations {

// Replaces the outline of every childless object of the tree by its smoothed copy.
void smooth_in_place(CQB_VemoObject* object, double tolerance);

}  // namespace tarnix::operations
