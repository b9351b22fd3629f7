// A run of child inserts and removals on one container with its bounds computed once.
#pragma once

class CQB_VemoObject;

namespace tarnix::document {

// While one lives, children inserted into or removed from `container`, and children whose own
// bounds change, leave the container's bounds as they are; when the last one on that container
// ends they are computed once. Adding or moving n children one by one would otherwise recompute
// the container's bounds n times over all of its children.
class ChildBatch {
public:
    explicit ChildBatch(CQB_VemoObject& container);
    ~ChildBatch();
    ChildBatch(const ChildBatch&) = delete;
    ChildBatch& operator=(const ChildBatch&) = delete;

private:
    CQB_VemoObject& container_;
};

// True when `container` has an open batch, which then owes it the bounds update the caller
// would have made.
bool DeferBoundsOf(CQB_VemoObject& container);

}  // namespace tarnix::document
