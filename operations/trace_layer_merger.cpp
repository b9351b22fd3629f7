// Clipper-backed merge for the colour tracer: outlines to the integer grid and back, with no
// design object in between.
#include "operations/trace_layer_merger.h"

#include <algorithm>
#include <cmath>

#include "geometry/path/path_list.h"
#include "operations/boolean_operations.h"
#include "operations/clipper_adapter.h"
#include "operations/path_smoothing.h"

namespace {

using tarnix::operations::IntPolygon;
using tarnix::operations::IntPolygons;
using tarnix::operations::kPolygonScale;

// The boolean operations' smoothing tolerance, in units.
constexpr double kSmoothTolerance = 0.1;

IntPolygons area_of(const CQB_VemoPathList& paths) {
    CQB_VemoClipperOptions options = ClipperPresetOptions(false);
    IntPolygons polygons;
    for (const auto& sub : paths.subPaths) {
        if (!sub || sub->nodes.empty()) {
            continue;
        }
        IntPolygon polygon;
        ClipperFlattenSubPath(*sub, &polygon, options);
        if (polygon.size() >= 3) {
            polygons.push_back(std::move(polygon));
        }
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(polygons, ClipperLib::ptSubject, true);
    IntPolygons out;
    clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

std::unique_ptr<CQB_VemoPathList> to_path_list(const IntPolygons& polygons) {
    auto list = std::make_unique<CQB_VemoPathList>();
    for (const IntPolygon& polygon : polygons) {
        if (polygon.size() < 3) {
            continue;
        }
        auto sub = std::make_unique<CQB_VemoSubPath>();
        sub->MoveTo(polygon[0].X / kPolygonScale, polygon[0].Y / kPolygonScale);
        for (std::size_t i = 1; i < polygon.size(); ++i) {
            sub->LineTo(polygon[i].X / kPolygonScale, polygon[i].Y / kPolygonScale);
        }
        sub->Close();
        list->AddSubPath(std::move(sub));
    }
    return list;
}

}  // namespace

std::unique_ptr<CQB_VemoPathList> CQB_TraceLayerMergerClipper::BuildOffsetOutlines(
    const std::vector<const CQB_VemoPathList*>& layers, const TraceMergeOutlineSettings& settings) {
    ClipperLib::Clipper clipper;
    for (const CQB_VemoPathList* layer : layers) {
        if (layer) {
            clipper.AddPaths(area_of(*layer), ClipperLib::ptSubject, true);
        }
    }
    IntPolygons joined;
    clipper.Execute(ClipperLib::ctUnion, joined, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    if (joined.empty()) {
        return nullptr;
    }
    const double distance = std::isfinite(settings.distance) ? settings.distance : 0.0;
    if (distance != 0) {
        const ClipperLib::JoinType join = settings.join == 0   ? ClipperLib::jtSquare
                                          : settings.join == 1 ? ClipperLib::jtRound
                                                               : ClipperLib::jtMiter;
        ClipperLib::ClipperOffset offset(
            std::isfinite(settings.miterLimit) ? settings.miterLimit : 8.0,
            std::max(0.01, settings.tolerance) * kPolygonScale);
        offset.AddPaths(joined, join, ClipperLib::etClosedPolygon);
        IntPolygons grown;
        offset.Execute(grown, distance * kPolygonScale);
        joined = std::move(grown);
    }
    if (joined.empty()) {
        return nullptr;
    }
    return to_path_list(joined);
}

std::unique_ptr<CQB_VemoPathList> CQB_TraceLayerMergerClipper::Intersect(const CQB_VemoPathList& a,
                                                                         const CQB_VemoPathList& b,
                                                                         std::uint32_t flags) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(area_of(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(area_of(b), ClipperLib::ptClip, true);
    IntPolygons out;
    clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    if (out.empty()) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoPathList> merged = to_path_list(out);
    // Refitted with curves as the boolean operations smooth, so the merged layer is curves like
    // every other traced layer rather than a polyline on Clipper's grid.
    if ((flags & CQB_VemoObjectUtilsBoolOp::kSmooth) != 0) {
        merged = tarnix::operations::smoothed_path_list(*merged, kSmoothTolerance);
    }
    return merged;
}

void InstallTraceLayerMerger() {
    static CQB_TraceLayerMergerClipper merger;
    SetTraceLayerMerger(&merger);
}
