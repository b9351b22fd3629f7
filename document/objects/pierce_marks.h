// CQB_VemoObjectPierce: rows of pierce points spaced evenly along another object's outlines.
#pragma once

#include <cstdint>

#include "document/objects/shape_object.h"

class CQB_VemoObjectPierce : public CQB_VemoObjectShape {
public:
    // Bounds the points of one object so that a tiny spacing cannot exhaust memory.
    static constexpr std::int64_t kMaxPointsPerOutline = 100000;

    CQB_VemoObjectPierce();

    std::unique_ptr<CQB_VemoObject> NewInstance() const override;
    std::unique_ptr<CQB_VemoObject> Duplicate(std::uint32_t copy_flags,
                                              std::uint32_t attribute_flags) const override;
    bool Draw(CQB_DrawContext& ctx, std::uint32_t flags, const CQB_Color* given,
              const CQB_Color* given2) override;

    // Lays the points out along `outline`'s effective paths, `spacing` in inches. Each outline
    // gets its own spacing L / n with n the nearest whole count (at least 1), so the row ends
    // on the outline's end.
    bool Build(CQB_VemoObject* outline, double spacing);
    // Scales by whichever factor differs more from 1, in both directions.
    void ResizeUniformly(double sx, double sy);

    double mark_spacing = 0.05;
    CQB_VemoObject* pierced_outline = nullptr;
};

namespace tarnix::document {
// The spacing (internal units) used along an outline of length `length` for a wanted spacing.
double pierce_spacing_for(double length, double spacing);
}  // namespace tarnix::document
