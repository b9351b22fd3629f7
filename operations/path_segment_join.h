// Path segment join: open sub-paths whose ends meet become longer ones, across objects; and
// the unjoin operation, which only collects.
#pragma once

#include "operations/object_utils_base.h"

class CQB_VemoNodeSelection;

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
};

class CQB_VemoObjectUtilsPathSegmentUnjoin : public CQB_VemoObjectUtilsBase {
public:
    ~CQB_VemoObjectUtilsPathSegmentUnjoin() override;
};

namespace tarnix::operations {

// Two end points meet when both distances are below this, in internal units.
inline constexpr double kJoinMeetDistance = 0.8;

}  // namespace tarnix::operations
