// What lies under the pointer: the object for the selection and text tools, and the node or
// segment for the node tool. Points are in display units (inches).
#pragma once

#include <cstdint>

#include "geometry/path/path_hit.h"

class CQB_VemoObject;
class CQB_VemoPage;
struct CQB_VemoPathNode;

// The answer of a path hit test. `details` holds what the segment search found; `segment`
// points at this record's own details when a segment was hit, and a copy re-aims it at the
// copy's details.
struct CQB_VemoPathHitRecord {
    CQB_VemoPathHitRecord() = default;
    CQB_VemoPathHitRecord(const CQB_VemoPathHitRecord& other);
    CQB_VemoPathHitRecord& operator=(const CQB_VemoPathHitRecord& other);
    ~CQB_VemoPathHitRecord() = default;

    // Frees the work buffer the segment search may leave and forgets the hit.
    void Clear();

    // Internal units from the point.
    double distance = 0;
    CQB_VemoPathNode* node = nullptr;
    CQB_VemoPathHit* segment = nullptr;
    CQB_VemoObject* object = nullptr;
    CQB_VemoPathHit details;
};

namespace tarnix::operations {

// Flags of HitTestObjectTree; other bits are ignored.
enum HitTreeFlag : std::uint32_t {
    kHitOutline = 0x4,
    kHitWideOutline = 0x80,
    kHitUnfilledNearOutline = 0x200,
};

// Distances of the path hit test, internal units.
inline constexpr double kNodeAtOnce = 3.0;
inline constexpr double kNodePreferred = 4.0;
inline constexpr double kSegmentTolerance = 4.0;
// Node kinds of the search: shown handles, and with the blackout styles outer outlines only.
inline constexpr int kNodeKinds = 8;
inline constexpr int kNodeKindsOuterOnly = 24;
// The tolerance (internal units) of the page search when no selected object is hit.
inline constexpr double kPageSearchTolerance = 7.0;

}  // namespace tarnix::operations

// The object under the point: hidden or locked objects and layers answer null; a layer (and the
// page root) asks its children from the front; anything else is tested as a whole, by its box
// widened by one unit and, with kHitOutline, by its outline.
CQB_VemoObject* HitTestObjectTree(double x, double y, CQB_VemoObject* object, std::uint32_t flags);

// The node or segment under the point, first among the page's selected objects (the nearest
// wins, the earlier on equal distances), then on the page's object under the point.
bool HitTestSelectedPaths(double x, double y, CQB_VemoPage* page, CQB_VemoPathHitRecord* hit);

// The node or segment of one object under the point; a locked object is never hit.
bool HitTestObjectPath(double x, double y, CQB_VemoObject* object, CQB_VemoPathHitRecord* hit);
