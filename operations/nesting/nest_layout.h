// The result of one nesting pass on polygons (which part stands where, turned by how much), its
// comparison with other passes and its overlap check with Clipper.
#pragma once

#include <cstdint>
#include <vector>

#include "operations/nesting/outline_polygon.h"

struct CQB_VemoNestPlacedPart {
    std::int32_t index = 0;  // the part's index in the pass's part list
    double offsetX = 0;      // internal units, after the turn about the origin
    double offsetY = 0;
    std::int32_t rotation = 0;  // whole degrees
};

struct CQB_VemoNestLayout {
    std::vector<CQB_VemoNestPlacedPart> placed;  // in the order the parts were placed
    std::vector<std::int32_t> unplaced;          // part indices, ascending
    std::int32_t partCount = 0;
    std::int32_t pass = 0;  // 1-based number of the pass in its run; 0 for no pass
    // Bounds of the placed parts' polygons and the placement score 2 x width + height.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double score = 0;
    double placedArea = 0;  // absolute area of the placed polygons
    std::int32_t verificationFailures = 0;
    bool stopped = false;  // the pass was cut short
    bool refused = false;  // the settings were refused; nothing was placed

    double Width() const { return placed.empty() ? 0 : x2 - x1; }
    // Placed area over the material height times the used length; 0 when nothing is placed.
    double Density(double materialHeight) const;
};

// Whether `a` beats `b`: more parts placed, then the shorter used length (the denser layout),
// then a lower score, then the earlier pass.
bool IsBetterNestLayout(const CQB_VemoNestLayout& a, const CQB_VemoNestLayout& b);

// The polygon of a part as placed: turned about the origin, then moved.
ClipperLib::Path PlacedNestPath(const CQB_VemoObjectUtilsNest_ObjectClipper& part,
                                const CQB_VemoNestPlacedPart& placement);

// The region a placed path covers, the form in which placed parts are compared.
ClipperLib::Paths NestPathRegion(const ClipperLib::Path& path);
// Whether two placed regions share any area; touching edges share none (true when Clipper
// refuses: callers then count the pair as meeting).
bool NestPathsMeet(const ClipperLib::Paths& a, const ClipperLib::Paths& b);

// Whether a placed region lies inside the material paths (false when Clipper refuses).
bool NestPathsInside(const ClipperLib::Paths& part, const ClipperLib::Paths& material);

// Checks every placement of the layout in order: the part's polygon as placed must share no area
// with any part kept before it and must lie inside the material polygon.
// A part that fails leaves the layout and joins the unplaced list. Recomputes the bounds, score
// and area of the layout and returns the number of failures (also added to the layout's count).
// `parts` holds the unturned part polygons by index.
int VerifyNestLayout(const CQB_VemoObjectUtilsNest_ObjectClipper& material,
                     const std::vector<const CQB_VemoObjectUtilsNest_ObjectClipper*>& parts,
                     CQB_VemoNestLayout* layout);
