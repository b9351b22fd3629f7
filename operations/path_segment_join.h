// Path segment join: open sub-paths whose ends meet become longer ones, across objects; and
// the unjoin operation, which only collects.
#pragma once

#include "operations/object_utils_base.h"

class CQB_VemoNodeSelection;
class CQB_VemoPathNode;

class CQB_VemoObjectUtilsPathSegmentJoin : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsPathSegmentJoin() override;

    // Joins passes over the leaf descendants until nothing meets, then deletes the objects
    // reduced to a single sub-path of fewer than two nodes. Returns 0.
    int JoinSegments();
    // One pass; the number of joins. Objects emptied by the pass leave `list` and are deleted.
    int JoinPass(ObjectList& list);
    // Joins the sub-paths of the two selected end nodes with a straight segment. Only the
    // second sub-path leaves its object, which is deleted once it holds no sub-path. False,
    // nothing changed, unless exactly two nodes on different sub-paths are selected and both
    // are end nodes of open sub-paths.
    bool JoinSelectedEndNodes(CQB_VemoNodeSelection* selection);

    // The import's rule in place of the command's: ends meet only when they coincide within
    // `tolerance` (both distances at most it, which is at most kJoinMeetDistance), and a join
    // moves no end: both nodes stay, a straight segment between them when they differ.
    void KeepEnds(double tolerance);

private:
    bool meet(const CQB_VemoPathNode* a, const CQB_VemoPathNode* b) const;
    // Where the nodes of the partner start being copied: past its shared end unless ends are
    // kept and the two differ.
    long skip_shared(const CQB_VemoPathNode* end, const CQB_VemoPathNode* partner_end) const;

    double tolerance_ = -1;
};

class CQB_VemoObjectUtilsPathSegmentUnjoin : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsPathSegmentUnjoin() override;
};

namespace tarnix::operations {

// Two end points meet when both distances are below this, in internal units.
inline constexpr double kJoinMeetDistance = 0.8;

}  // namespace tarnix::operations
