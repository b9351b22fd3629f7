// A run of child inserts and removals on one container with its bounds computed once.
#pragma once

class CQB_VemoObject;

namespace tarnix::document {

// While one lives, children inserted into or removed from `container` leave the bounds as they
// are; when the last one on that container ends they are computed once. Adding n children one
// by one would otherwise recompute the container's whole subtree n times.
class ChildBatch {
public:
    explicit ChildBatch(CQB_VemoObject& container);
    ~ChildBatch();
    ChildBatch(const ChildBatch&) = delete;
    ChildBatch& operator=(const ChildBatch&) = delete;

private:
    CQB_VemoObject& container_;
};

}  // namespace tarnix::document
