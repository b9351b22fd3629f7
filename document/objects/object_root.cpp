// The page root: id 0, always visible and unlocked, passing state changes to its children.
#include "document/objects/object_root.h"

#include "document/objects/child_batch.h"

CQB_VemoObjectRoot::CQB_VemoObjectRoot(CQB_VemoPage* owning_page) {
    // The root consumed an id like every object, but is always 0.
    kind = kKindRoot;
    id = 0;
    page = owning_page;
}

CQB_VemoObjectRoot::~CQB_VemoObjectRoot() = default;

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectRoot::NewInstance() const {
    return std::make_unique<CQB_VemoObjectRoot>();
}

void CQB_VemoObjectRoot::SetVisible(bool visible_now) {
    for (const auto& child : children) {
        child->SetVisible(visible_now);
    }
}

void CQB_VemoObjectRoot::ToggleVisible() {
    for (const auto& child : children) {
        child->ToggleVisible();
    }
}

void CQB_VemoObjectRoot::SetLocked(bool locked_now) {
    for (const auto& child : children) {
        child->SetLocked(locked_now);
    }
}

void CQB_VemoObjectRoot::ToggleLocked() {
    for (const auto& child : children) {
        child->ToggleLocked();
    }
}

void CQB_VemoObjectRoot::TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) {
    // The page's bounds once, not once a child: a page read from a file of many objects is
    // transformed whole.
    tarnix::document::BoundsBatch once;
    for (const auto& child : children) {
        child->TransformPaths(m, flags);
    }
}

bool CQB_VemoObjectRoot::IsContainer() const {
    return true;
}

bool CQB_VemoObjectRoot::IsSelected() const {
    return false;
}

void CQB_VemoObjectRoot::CollectCuttable(ObjectList& out) {
    for (const auto& child : children) {
        child->CollectCuttable(out);
    }
}

void CQB_VemoObjectRoot::CollectPrintable(ObjectList& out) {
    for (const auto& child : children) {
        child->CollectPrintable(out);
    }
}

void CQB_VemoObjectRoot::CollectStroked(ObjectList& out) {
    for (const auto& child : children) {
        child->CollectStroked(out);
    }
}

void CQB_VemoObjectRoot::CollectFilled(ObjectList& out) {
    for (const auto& child : children) {
        child->CollectFilled(out);
    }
}

void CQB_VemoObjectRoot::CollectVisibleImages(ObjectList& out) {
    for (const auto& child : children) {
        child->CollectVisibleImages(out);
    }
}

void CQB_VemoObjectRoot::CollectVisibleNonImages(ObjectList& out, std::uint32_t flags) {
    for (const auto& child : children) {
        child->CollectVisibleNonImages(out, flags);
    }
}

void CQB_VemoObjectRoot::CollectVisible(ObjectList& out) {
    for (const auto& child : children) {
        child->CollectVisible(out);
    }
}

bool CQB_VemoObjectRoot::Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
                              const CQB_Color* given2) {
    bool all = true;
    for (const auto& child : children) {
        all = child->Draw(ctx, flags, given, given2) && all;
    }
    return all;
}

void CQB_VemoObjectRoot::ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) {
    ApplyMatrixToChildren(m, flags);
}
