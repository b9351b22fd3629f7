// CQB_VemoObjectRoot: the root of a page's object tree, holding its layers and top-level objects.
#pragma once

#include "document/objects/object.h"

class CQB_VemoObjectRoot : public CQB_VemoObject {
public:
    explicit CQB_VemoObjectRoot(CQB_VemoPage* owning_page = nullptr);
    ~CQB_VemoObjectRoot() override;

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;

    // The root itself stays visible and unlocked; only its children change.
    void SetVisible(bool visible_now) override;
    void ToggleVisible() override;
    void SetLocked(bool locked_now) override;
    void ToggleLocked() override;
    // Passed to every child; the root has no geometry of its own.
    void TransformPaths(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    bool IsContainer() const override;
    bool IsSelected() const override;
    // Like a group: the product with the root's matrix goes to every child.
    void ApplyMatrix(const CQB_Matrix3x3& m, std::uint32_t flags) override;
    // Draws the layers and top-level objects in order, like a layer.
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;

    void CollectCuttable(ObjectList& out) override;
    void CollectPrintable(ObjectList& out) override;
    void CollectStroked(ObjectList& out) override;
    void CollectFilled(ObjectList& out) override;
    void CollectVisibleImages(ObjectList& out) override;
    void CollectVisibleNonImages(ObjectList& out, std::uint32_t flags) override;
    void CollectVisible(ObjectList& out) override;
};
