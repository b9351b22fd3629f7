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
    // The outline grown (positive, internal units) or shrunk; joins 0 square, 1 round, 2
    // mitred up to `miter_limit`. Null or a shape without sub-paths when nothing is left.
    virtual std::unique_ptr<CQB_VemoObject> Offset(CQB_VemoObject& source, double distance,
                                                   int join, double miter_limit) = 0;
};

// Null until the operations layer installs one; lattices, contour fills and
// style outlines are then not built.
void set_derived_geometry(DerivedGeometry* geometry);
DerivedGeometry* derived_geometry();

}  // namespace tarnix::document
