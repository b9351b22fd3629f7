// The knife: outlines crossing a drawn segment are split into the open pieces on either side.
// The mirror's cut reuses the side polygon, the splitting and the distribution of pieces.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/kit/box.h"
#include "geometry/kit/point.h"
#include "operations/object_utils_base.h"

struct CQB_VemoSubPath;

class CQB_VemoObjectUtilsKnife : public CQB_VemoObjectUtilsBase {
public:
    using Pt = CQB_Point<double>;

    // Kind of the node where a sub-path crosses the cut; an on-curve point otherwise.
    static constexpr std::int32_t kCrossingNode = 15;

    ~CQB_VemoObjectUtilsKnife() override;

    // p1, p2 in display units. The number of sub-paths cut (0: nothing changed).
    int Cut(const Pt& p1, const Pt& p2);
    // P1, P2 in internal units. The number of sub-paths cut in the object's tree; with probe set
    // it stops at the first cut, changes nothing and answers 1.
    int CutObject(CQB_VemoObject* object, const Pt& P1, const Pt& P2, bool probe);

    // Builds sidePolygonB for the segment P1–P2 (internal units) over the given bounds: the
    // segment extended downward from its lower end, and upward (cuts running down to the left)
    // or to the left (down to the right) from its upper end.
    void BuildSidePolygons(const Pt& P1, const Pt& P2, const tarnix::geometry::Box& bounds);
    // A copy of the sub-path with a crossing node (kind 15) at every crossing with the drawn
    // segment; cubics are split there. A crossing at a node marks that node; the ends of an
    // open sub-path are never crossings.
    static std::unique_ptr<CQB_VemoSubPath> SplitSubPathAtCut(const CQB_VemoSubPath& subPath,
                                                             const Pt& P1, const Pt& P2);
    // Appends the pieces of a sub-path made by SplitSubPathAtCut to sideShapeA / sideShapeB,
    // creating them on first use; a piece goes to the side of the middle of its first segment.
    // A sub-path without crossing goes whole to the side of its first node. True when the
    // sub-path had a crossing.
    bool DistributeSubPath(const CQB_VemoSubPath& subPath);
    // Whether a point is on side B of the cut.
    bool IsOnSideB(const Pt& point) const;
    // Hands over a side shape (null when nothing went to that side).
    std::unique_ptr<CQB_VemoObject> TakeSideShape(bool sideB);
    void DropSideShapes();

    // Closed; a point inside it (even-odd) is on side B, any other on side A.
    std::unique_ptr<CQB_VemoSubPath> sidePolygonB;
    std::unique_ptr<CQB_VemoObject> sideShapeA;
    std::unique_ptr<CQB_VemoObject> sideShapeB;
    std::int32_t pieceCount = 0;
    std::int32_t totalCount = 0;
};

namespace tarnix::operations {

// A piece whose two ends are this close is closed again.
inline constexpr double kKnifeCloseDistance = 0.5;
// How far the side polygon reaches past the objects' bounds, in internal units.
inline constexpr double kKnifeMargin = 100.0;

}  // namespace tarnix::operations
