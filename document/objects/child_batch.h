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

// While one lives, every container anywhere whose bounds a changed, added or removed child
// would recompute is only noted; when the outermost one ends each noted container is
// recomputed once, deepest first, and the change climbs to the root. For edits that touch many
// children of the same containers (undo and redo of an action, a drag step, pasting): changing k
// children of a container of n costs O(n + k) instead of O(n k). Nothing inside may read a
// container's bounds and expect them current.
class BoundsBatch {
public:
    BoundsBatch();
    ~BoundsBatch();
    BoundsBatch(const BoundsBatch&) = delete;
    BoundsBatch& operator=(const BoundsBatch&) = delete;
};

// True when `container` has an open batch, which then owes it the bounds update the caller
// would have made.
bool DeferBoundsOf(CQB_VemoObject& container);

// As DeferBoundsOf, for a container that gained a child: the batch owes it the whole subtree's
// bounds, as an unbatched insert computes them.
bool DeferInsertBoundsOf(CQB_VemoObject& container);

// An object going away is no longer owed anything.
void ForgetDeferredBounds(CQB_VemoObject& object);

// Off, every batch computes at once as if it were not there (the reference the batched results
// are checked against). On by default.
void SetBoundsBatching(bool on);

// The container's two boxes become the union of its children's (all zero without any that
// count); nothing above it changes.
void UniteChildBounds(CQB_VemoObject& container);

}  // namespace tarnix::document
