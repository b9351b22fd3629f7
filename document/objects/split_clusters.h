// Splitting a shape at its selected nodes or into segments, and clustering objects whose
// bounds overlap (the objects a weld joins).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/kit/box.h"

class CQB_VemoObject;
struct CQB_VemoPathNode;

struct CQB_VemoSplitResult {
    std::vector<std::unique_ptr<CQB_VemoObject>> pieces;
    std::unique_ptr<CQB_VemoObject> part_outer;
    std::unique_ptr<CQB_VemoObject> part_between;
    std::unique_ptr<CQB_VemoObject> part_rest;
};

// Answers of SplitShape.
enum SplitAnswer : int {
    kSplitDone = 0,
    kSplitIncompleteCubic = 1,
    kSplitTooManySelected = 2,
    kSplitPartTooShort = 4,
};

struct CQB_VemoOverlapCluster {
    std::vector<CQB_VemoObject*> objects;
    tarnix::geometry::Box bounds;  // x min/max and y min/max as x1, x2, y1, y2
};
using CQB_VemoOverlapClusterList = std::vector<std::unique_ptr<CQB_VemoOverlapCluster>>;

namespace tarnix::document {

int SplitShape(CQB_VemoSplitResult& result, CQB_VemoObject& object, std::uint32_t flags);
bool HasSplitPoints(CQB_VemoObject& object);
void SplitIntoSegments(CQB_VemoSplitResult& result, CQB_VemoObject& object);
// Starts a new sub-path of `target` with the nodes (leading control nodes skipped).
void AppendNodesAsSubPath(const std::vector<const CQB_VemoPathNode*>& nodes,
                          CQB_VemoObject& target);

// Groups the objects whose boxes overlap, directly or through a chain of others; touching boxes
// overlap. Clusters are merged until no two overlap.
void BuildOverlapClusters(CQB_VemoOverlapClusterList& clusters,
                          const std::vector<CQB_VemoObject*>& objects);
void AddToCluster(CQB_VemoOverlapCluster& cluster, CQB_VemoObject* object);
void MergeCluster(CQB_VemoOverlapCluster& into, CQB_VemoOverlapCluster& from);
void AddCluster(CQB_VemoOverlapClusterList& clusters,
                std::unique_ptr<CQB_VemoOverlapCluster> cluster);
void MergeOverlappingClusters(CQB_VemoOverlapClusterList& clusters);
void FreeClusterList(CQB_VemoOverlapClusterList& clusters);

}  // namespace tarnix::document
