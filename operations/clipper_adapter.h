// The one place where design objects meet Clipper: outlines to integer polygons (100 per
// internal unit, even-odd), booleans, unions and offsets, and new plain shapes from the results.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <polyclipping/clipper.hpp>

class CQB_VemoObject;
struct CQB_VemoSubPath;

namespace tarnix::operations {

using IntPolygon = ClipperLib::Path;
using IntPolygons = ClipperLib::Paths;

// Integer grid units per internal unit.
inline constexpr double kPolygonScale = 100.0;

// Half away from zero, as the grid conversion rounds; bounded so that no input overflows.
ClipperLib::cInt round_to_grid(double internal);

}  // namespace tarnix::operations

// Option and work record of every adapter call; one record per thread.
struct CQB_VemoClipperOptions {
    std::int32_t joinType = 2;  // 0 square, 1 round, other miter
    std::uint8_t dropContained = 0;
    std::uint8_t smoothResult = 0;
    double tolerance = 0.5;
    double miterLimit = 10.0;
    double offsetDistance = 1.0;  // internal units
    std::uint8_t evenFlattening = 0;
    std::uint8_t closedAsPolygons = 1;
    std::int32_t offsetMode = 0;  // 0 plain, 1 with the source outline, 2 with the opposite offset
    std::uint8_t skipHidden = 0;
    std::uint8_t skipLocked = 0;
    std::uint8_t keepFirstPolygons = 0;
    std::uint8_t keepSecondPolygons = 0;
    std::unique_ptr<tarnix::operations::IntPolygons> firstPolygons;
    std::unique_ptr<tarnix::operations::IntPolygons> secondPolygons;
    std::uint8_t rawLastPolygon = 0;
    std::uint32_t pathListSelector = 0xffff;
};

// The preset of the object model's two wrappers.
CQB_VemoClipperOptions ClipperPresetOptions(bool smooth);
void DestroyClipperPolygonLists(CQB_VemoClipperOptions* options);

bool ClipperConvertObject(CQB_VemoObject* object, tarnix::operations::IntPolygons* closedOut,
                          tarnix::operations::IntPolygons* openOut,
                          const CQB_VemoClipperOptions& options);
bool ClipperFlattenSubPath(const CQB_VemoSubPath& subPath, tarnix::operations::IntPolygon* out,
                           const CQB_VemoClipperOptions& options);
void ClipperAppendPolygon(const tarnix::operations::IntPolygon& polygon, CQB_VemoObject* shape,
                          const CQB_VemoClipperOptions& options, bool closed);
std::unique_ptr<CQB_VemoObject> ClipperPolygonsToShape(
    const tarnix::operations::IntPolygons& polygons, const CQB_VemoClipperOptions& options);
std::unique_ptr<CQB_VemoObject> ClipperPathsToShape(
    const tarnix::operations::IntPolygons& closedPolygons,
    const tarnix::operations::IntPolygons& openPolylines, const CQB_VemoClipperOptions& options);

std::unique_ptr<CQB_VemoObject> ClipperMergeObjects(const std::vector<CQB_VemoObject*>& objects,
                                                    CQB_VemoClipperOptions& options);
// Modes: 0 union, 1 intersection, 2 second minus first, 3 and 6 first minus second, 4 exclusive
// or, 5 the second's outline lines outside the first.
std::unique_ptr<CQB_VemoObject> ClipperBooleanTwo(CQB_VemoObject* first, CQB_VemoObject* second,
                                                  int mode, CQB_VemoClipperOptions& options);
std::unique_ptr<CQB_VemoObject> ClipperOffsetObject(CQB_VemoObject* object,
                                                    CQB_VemoClipperOptions& options);
void ClipperMergeObjectsToPolygons(const std::vector<CQB_VemoObject*>& objects,
                                   CQB_VemoClipperOptions& options,
                                   tarnix::operations::IntPolygons* closedOut,
                                   tarnix::operations::IntPolygons* openOut);
std::unique_ptr<CQB_VemoObject> ClipperOffsetPolygonsToShape(
    const tarnix::operations::IntPolygons& closedPolygons,
    const tarnix::operations::IntPolygons& openPolylines, const CQB_VemoClipperOptions& options);

// The object model's entry points: the preset record, one call, the record freed.
std::unique_ptr<CQB_VemoObject> MergeObjectsWithClipper(const std::vector<CQB_VemoObject*>& objects,
                                                        bool smooth);
std::unique_ptr<CQB_VemoObject> BooleanTwoObjectsWithClipper(CQB_VemoObject* first,
                                                             CQB_VemoObject* second, int mode,
                                                             bool smooth);
