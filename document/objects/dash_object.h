// CQB_VemoObjectDash: the dashed copy of another object's outline, walked along its dash style.
#pragma once

#include <array>
#include <cstdint>

#include "document/objects/shape_object.h"

class CQB_VemoObjectDash : public CQB_VemoObjectShape {
public:
    CQB_VemoObjectDash();

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    bool IsSelected() const override;

    // Rebuilds the paths from the source's outline and dash style. False for a null source, a
    // source without a dash style, or a style whose lengths are not all positive and finite
    // (the walk would never advance over such an element).
    bool BuildFromObject(CQB_VemoObject* from);

    // Fills `pattern`/`element_count` from a style; false when the style cannot be walked.
    // Lengths shorter than the shortest dash are taken at that length.
    bool TakePattern(const CQB_VemoLineStyle& style);

    CQB_VemoObject* source = nullptr;
    std::int32_t element_index = 0;
    std::int32_t element_count = 0;
    std::array<double, 32> pattern{};
    double remaining = 0;
    std::uint8_t pen_down = 1;

private:
    void dash_sub_path(const CQB_VemoSubPath& sub_path);
    void next_element();

    int pieces = 0;
};
