// Clipper-backed booleans and offsets handed to the object model's derived objects.
#include "operations/derived_geometry_service.h"

#include "document/derived/derived_geometry.h"
#include "document/objects/object.h"
#include "operations/clipper_adapter.h"

namespace tarnix::operations {
namespace {

class ClipperDerivedGeometry final : public document::DerivedGeometry {
public:
    std::unique_ptr<CQB_VemoObject> BooleanTwo(CQB_VemoObject& first, CQB_VemoObject& second,
                                               int mode) override {
        return BooleanTwoObjectsWithClipper(&first, &second, mode, false);
    }

    std::unique_ptr<CQB_VemoObject> Offset(CQB_VemoObject& source, double distance, int join,
                                           double miter_limit) override {
        CQB_VemoClipperOptions options;
        options.joinType = join;
        options.offsetDistance = distance;
        options.miterLimit = miter_limit;
        options.tolerance = 0.1;
        std::unique_ptr<CQB_VemoObject> result = ClipperOffsetObject(&source, options);
        DestroyClipperPolygonLists(&options);
        return result;
    }
};

}  // namespace

void install_derived_geometry() {
    static ClipperDerivedGeometry geometry;
    document::set_derived_geometry(&geometry);
}

}  // namespace tarnix::operations
