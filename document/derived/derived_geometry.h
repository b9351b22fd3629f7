// The polygon operations the derived objects (lattices, contour fills) need of the operations
// layer, which sits above the object model: it implements this and installs it at start.
#pragma once

#include <memory>

class CQB_VemoObject;

namespace tarnix::document {

class DerivedGeometry {
public:
    virtual ~DerivedGeometry() = default;
    // Modes: 0 union, 1 intersection, 2 the second minus the first. Null when nothing is left.
    virtual std::unique_ptr<CQB_VemoObject> BooleanTwo(CQB_VemoObject& first,
                                                       CQB_VemoObject& second, int mode) = 0;
    // The outline grown (positive, internal units) or shrunk with mitred joins; null or a
    // shape without sub-paths when nothing is left.
    virtual std::unique_ptr<CQB_VemoObject> Offset(CQB_VemoObject& source, double distance) = 0;
};

// Null until the operations layer installs one; lattices and contour fills are then not built.
void set_derived_geometry(DerivedGeometry* geometry);
DerivedGeometry* derived_geometry();

}  // namespace tarnix::document
