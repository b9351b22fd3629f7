// CQB_VemoObjectHiliteBox: a rectangle whose four corner nodes stay known after any transform.
#pragma once

#include "document/objects/object.h"

class CQB_VemoObjectHiliteBox : public CQB_VemoObject {
public:
    CQB_VemoObjectHiliteBox();
    ~CQB_VemoObjectHiliteBox() override;

    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    void ResetGlyphSizeFactor() override;
    // Folds the box's layout matrix in, as a glyph does: to = from x transform_d.
    void CopyMatrix(const CQB_Matrix3x3& from, CQB_Matrix3x3& to) override;

    // One closed sub-path (0, 0), (width, 0), (width, height), (0, height), in internal units.
    void SetBox(double width, double height);
    // Binds the corners to the first four nodes of the last outline that has four; a box read
    // from a file calls it.
    void BindCorners();

    // Not owned: nodes of the own path list.
    CQB_VemoPathNode* top_left = nullptr;
    CQB_VemoPathNode* top_right = nullptr;
    CQB_VemoPathNode* bottom_left = nullptr;
    CQB_VemoPathNode* bottom_right = nullptr;
};
