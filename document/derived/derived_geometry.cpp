// The installed polygon operations of the derived objects.
#include "document/derived/derived_geometry.h"

namespace tarnix::document {
namespace {

DerivedGeometry* g_geometry = nullptr;

}  // namespace

void set_derived_geometry(DerivedGeometry* geometry) {
    g_geometry = geometry;
}

DerivedGeometry* derived_geometry() {
    return g_geometry;
}

}  // namespace tarnix::document
